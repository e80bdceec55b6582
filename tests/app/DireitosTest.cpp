#include "app/Direitos.h"

#include <gtest/gtest.h>

namespace quelta {
namespace {

using namespace Entrada;

struct CasoDireitos
{
    int nivel;
    bool visualiza;
    QStringList habilitadas;
};

// The levels of each entry, written out per level so a wrong bit in the table
// shows as a named entry.
const QStringList Nivel0Sem = {
    FecharColeta,   ReproduzirColeta, Impressora, AbrirPorta,         ConfigurarPorta, Internos,          Agenda,
    Setores,        Linhas,     Usuarios,           Externos,        Prefixos,          Prestadora,
    Taxas,          Monitores,  BancoDados,         Reparar,         Importar,          Backup,
    Recalcular,     GerarArea,  Configuracoes,      ConfPabx,        ConfIdentificador, ConfIntegracao,
    Equipamento,    EquipPabx,  EquipIdentificador, BtnProperties,   BtnAgenda,         BtnCadUsuario,
    BtnCadChamadas, BtnCadSetor};
const QStringList Nivel1Sem = {
    FecharColeta,  ReproduzirColeta, Impressora,    AbrirPorta,     ConfigurarPorta, Internos,   Agenda,
    Setores,       Linhas,        Externos,       Prefixos,        Prestadora, Taxas,
    Monitores,     Configuracoes, ConfIntegracao, Equipamento,     EquipPabx,  EquipIdentificador,
    BtnProperties, BtnAgenda,     BtnCadChamadas, BtnCadSetor};
const QStringList Nivel2Sem = {Internos, Agenda, Externos, Prefixos, Monitores, BtnAgenda, BtnCadChamadas};
const QStringList DoVisualizador = {RelCadastros, RelChamadas,  RelDetalhado, RelResumido,   RelAcessos,
                                    Graficos,     BtnRelatorio, BtnGrafico,   BtnExtrato,    BtnRefresh,
                                    RelCadastro,  RelChaDet,    RelChaRed,    RelAcessosFone};

class DireitosTest : public ::testing::TestWithParam<CasoDireitos>
{
};

TEST_P(DireitosTest, HabilitaOQueONivelEOVisualizadorPermitem)
{
    const CasoDireitos& c = GetParam();
    const QSet<QString> obtido = Direitos::habilitadas(c.nivel, c.visualiza);
    const QSet<QString> esperado(c.habilitadas.begin(), c.habilitadas.end());
    for (const QString& e : esperado - obtido)
        ADD_FAILURE() << "faltou " << e.toStdString();
    for (const QString& e : obtido - esperado)
        ADD_FAILURE() << "sobrou " << e.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Niveis, DireitosTest,
    ::testing::Values(CasoDireitos{0, false, Nivel0Sem}, CasoDireitos{0, true, Nivel0Sem + DoVisualizador},
                      CasoDireitos{1, false, Nivel1Sem}, CasoDireitos{1, true, Nivel1Sem + DoVisualizador},
                      // Phone book, external registries and call maintenance, no reports.
                      CasoDireitos{2, false, Nivel2Sem}, CasoDireitos{2, true, Nivel2Sem + DoVisualizador},
                      CasoDireitos{3, false, {}},
                      // Only the viewer's entries besides those never disabled.
                      CasoDireitos{3, true, DoVisualizador}, CasoDireitos{4, true, {}},
                      CasoDireitos{-1, true, {}}));

TEST(Direitos, SoDecideSobreAsEntradasQueOLoginDesabilita)
{
    const QStringList controladas = Direitos::controladas();
    for (const QString& livre : {Sair, Janelas, AjudaQuelta, Sobre, BtnSair, BtnCalcula, BtnEmail, BtnHelp})
        EXPECT_FALSE(controladas.contains(livre)) << livre.toStdString();
    // The capture log may be reopened by nobody after login.
    EXPECT_TRUE(controladas.contains(AbrirColeta));
    for (int nivel = 0; nivel <= 3; ++nivel)
        EXPECT_FALSE(Direitos::habilitadas(nivel, true).contains(AbrirColeta));
}

} // namespace
} // namespace quelta

#include "app/MenuPrincipal.h"

namespace quelta {
namespace {

// The menu tree is one table: names unique, every menu declared before what it
// holds, every protected entry and every menu entry of the rights table in it.
TEST(MenuPrincipal, TheTreeHoldsEveryEntryOnce)
{
    QSet<QString> nomes, menus;
    for (const MenuPrincipal::Item& i : MenuPrincipal::arvore()) {
        EXPECT_TRUE(i.pai.isEmpty() || menus.contains(i.pai)) << i.nome.toStdString();
        if (i.tipo == MenuPrincipal::Tipo::Separador)
            continue;
        EXPECT_FALSE(nomes.contains(i.nome)) << i.nome.toStdString();
        nomes.insert(i.nome);
        if (i.tipo == MenuPrincipal::Tipo::Menu)
            menus.insert(i.nome);
    }
    for (const QString& p : MenuPrincipal::protegidas())
        EXPECT_TRUE(nomes.contains(p)) << p.toStdString();
    for (const QString& c : Direitos::controladas()) {
        if (c.startsWith(QLatin1String("mnu_"))) {
            EXPECT_TRUE(nomes.contains(c)) << c.toStdString();
        }
    }
}

} // namespace
} // namespace quelta
