/*
 * Maps each rights-controlled menu entry and tool bar key to the user levels allowed to use it. It
 * also answers which of those entries a given level and viewer flag enable. Both public functions
 * walk the same Regras table, so a row added there both puts the entry under control and sets its
 * rule.
 */
#include "app/Direitos.h"

#include <array>

namespace quelta::Direitos {

namespace {

// Bits 0-3 are the levels; Visualiza means levels 0-3 and only with the
// viewer flag.
enum : unsigned
{
    N0 = 1u << 0,
    N1 = 1u << 1,
    N2 = 1u << 2,
    N3 = 1u << 3,
    // Visualiza overrides the level bits: a rule carrying it is decided by the viewer flag alone.
    Visualiza = 1u << 4,
    // A rule of Nenhum keeps the entry controlled but never enables it, whatever the level.
    Nenhum = 0u
};

struct Regra
{
    // Binds to the Entrada constant itself rather than holding a copy.
    const QString& entrada;
    unsigned niveis;
};

// A sub-menu is enabled for the union of its children, so a level that may
// use one entry can reach it.
const std::array<Regra, 48> Regras{{
    {Entrada::AbrirColeta, Nenhum},
    {Entrada::FecharColeta, N0 | N1},
    {Entrada::ReproduzirColeta, N0 | N1},
    {Entrada::Impressora, N0 | N1},
    {Entrada::AbrirPorta, N0 | N1},
    {Entrada::ConfigurarPorta, N0 | N1},
    {Entrada::Internos, N0 | N1 | N2},
    {Entrada::Agenda, N0 | N1 | N2},
    {Entrada::Setores, N0 | N1},
    {Entrada::Linhas, N0 | N1},
    {Entrada::Usuarios, N0},
    {Entrada::Externos, N0 | N1 | N2},
    {Entrada::Prefixos, N0 | N1 | N2},
    {Entrada::Prestadora, N0 | N1},
    {Entrada::Taxas, N0 | N1},
    {Entrada::RelCadastros, Visualiza},
    {Entrada::RelChamadas, Visualiza},
    {Entrada::RelDetalhado, Visualiza},
    {Entrada::RelResumido, Visualiza},
    {Entrada::RelAcessos, Visualiza},
    {Entrada::Graficos, Visualiza},
    {Entrada::Monitores, N0 | N1 | N2},
    {Entrada::BancoDados, N0},
    {Entrada::Reparar, N0},
    {Entrada::Importar, N0},
    {Entrada::Backup, N0},
    {Entrada::Recalcular, N0},
    {Entrada::GerarArea, N0},
    {Entrada::Configuracoes, N0 | N1},
    {Entrada::ConfPabx, N0},
    {Entrada::ConfIdentificador, N0},
    {Entrada::ConfIntegracao, N0 | N1},
    {Entrada::Equipamento, N0 | N1},
    {Entrada::EquipPabx, N0 | N1},
    {Entrada::EquipIdentificador, N0 | N1},
    {Entrada::BtnProperties, N0 | N1},
    {Entrada::BtnAgenda, N0 | N1 | N2},
    {Entrada::BtnRelatorio, Visualiza},
    {Entrada::BtnGrafico, Visualiza},
    {Entrada::BtnCadUsuario, N0},
    {Entrada::BtnCadChamadas, N0 | N1 | N2},
    {Entrada::BtnCadSetor, N0 | N1},
    {Entrada::BtnExtrato, Visualiza},
    {Entrada::BtnRefresh, Visualiza},
    {Entrada::RelCadastro, Visualiza},
    {Entrada::RelChaDet, Visualiza},
    {Entrada::RelChaRed, Visualiza},
    {Entrada::RelAcessosFone, Visualiza},
}};

} // namespace

QStringList controladas()
{
    QStringList lista;
    for (const Regra& r : Regras)
        lista << r.entrada;
    return lista;
}

QSet<QString> habilitadas(int nivel, bool visualiza)
{
    QSet<QString> saida;
    // The range check keeps the shift within the four level bits. A -1 from an unreadable direitos
    // value yields an empty set.
    if (nivel < 0 || nivel > 3)
        return saida;
    // Example: level 2 gives bit 4. Internos (N0|N1|N2) is enabled, Setores (N0|N1) is not, and
    // RelCadastros depends only on `visualiza`.
    const unsigned bit = 1u << nivel;
    auto permite = [&](unsigned niveis) {
        if (niveis & Visualiza)
            return visualiza;
        return (niveis & bit) != 0;
    };
    for (const Regra& r : Regras)
        if (permite(r.niveis))
            saida.insert(r.entrada);
    return saida;
}

} // namespace quelta::Direitos
