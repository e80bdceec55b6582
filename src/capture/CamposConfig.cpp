/*
 * Maps config-table column names, in any case, to pairs of a reader and a writer on DadosConfPabx
 * fields. A stored row can then be loaded into the settings struct and written back. leLinha
 * pushes each known column's value through poe. gravaPasso saves the columns of one of four steps
 * through an editable set on the config table. gravaPassos runs steps 1 to 4 and stops at the
 * first one that fails.
 */
#include "capture/CamposConfig.h"

#include "data/Banco.h"
#include "data/ColunasConfig.h"
#include "data/ConjuntoEditavel.h"
#include "data/TrataErro.h"
#include "data/Valores.h"

#include <QHash>

#include <functional>

namespace quelta::CamposConfig {

namespace {

// Positions are small numbers; anything unreadable, null or negative is "no field".
int inteiro(const QVariant& v)
{
    // Invalid and null both give 0, the "no field" value.
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) {
        // Text that is not an integer goes through ConverteNumero. Only results strictly between 0
        // and a billion are kept, truncated, so a value read as 3.7 becomes 3.
        const double d = ConverteNumero(v.toString());
        return d > 0 && d < 1e9 ? int(d) : 0;
    }
    if (n < 0)
        return 0;
    // Large values are clamped rather than overflowing int. For example, 5000000000 becomes
    // 1000000000.
    return n > 1000000000 ? 1000000000 : int(n);
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

bool verdade(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QString s = v.toString().trimmed().toUpper();
    // The letters T, S and Y and the word TRUE count as true in any case. Any other text falls to
    // the numeric test.
    if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") ||
        s == QLatin1String("Y"))
        return true;
    // Non-numeric text converts to 0 and so reads as false. Any non-zero number, such as -1, is
    // true.
    return v.toLongLong() != 0;
}

// le turns a field into the value to store, and poe parses a stored value back into the field.
struct Ligacao
{
    std::function<QVariant(const DadosConfPabx&)> le;
    std::function<void(DadosConfPabx&, const QVariant&)> poe;
};

using Campo = CampoBilhete Layout::*;

// Campo points to one CampoBilhete in Layout. posicao and tamanho reach its pos and tam parts.
Ligacao posicao(Campo campo)
{
    return {[campo](const DadosConfPabx& d) { return QVariant((d.layout.*campo).pos); },
            [campo](DadosConfPabx& d, const QVariant& v) { (d.layout.*campo).pos = inteiro(v); }};
}

Ligacao tamanho(Campo campo)
{
    return {[campo](const DadosConfPabx& d) { return QVariant((d.layout.*campo).tam); },
            [campo](DadosConfPabx& d, const QVariant& v) { (d.layout.*campo).tam = inteiro(v); }};
}

template <typename T>
Ligacao numero(T DadosConfPabx::*membro)
{
    // The setter parses through inteiro whatever the member's type, so stored text or negatives
    // become 0.
    return {[membro](const DadosConfPabx& d) { return QVariant(d.*membro); },
            [membro](DadosConfPabx& d, const QVariant& v) { d.*membro = inteiro(v); }};
}

Ligacao numero(int Layout::*membro)
{
    return {[membro](const DadosConfPabx& d) { return QVariant(d.layout.*membro); },
            [membro](DadosConfPabx& d, const QVariant& v) { d.layout.*membro = inteiro(v); }};
}

Ligacao textoDe(QString Layout::*membro)
{
    return {[membro](const DadosConfPabx& d) { return QVariant(d.layout.*membro); },
            [membro](DadosConfPabx& d, const QVariant& v) { d.layout.*membro = texto(v); }};
}

Ligacao eliminado(size_t i)
{
    // CABEC1 to CABEC5 map to eliminados indices 0 to 4.
    return {[i](const DadosConfPabx& d) { return QVariant(d.layout.eliminados[i]); },
            [i](DadosConfPabx& d, const QVariant& v) { d.layout.eliminados[i] = texto(v); }};
}

// A flag stored as `sim` or 0.
Ligacao marca(bool Layout::*membro, int sim)
{
    // Writing stores the flag's own "true" number, which is -1 for durform and 1 for fimsem.
    // Reading accepts anything verdade accepts.
    return {[membro, sim](const DadosConfPabx& d) { return QVariant(d.layout.*membro ? sim : 0); },
            [membro](DadosConfPabx& d, const QVariant& v) { d.layout.*membro = verdade(v); }};
}

const QHash<QString, Ligacao>& ligacoes()
{
    // Built once, on the first call, and shared after that.
    static const QHash<QString, Ligacao> h = [] {
        QHash<QString, Ligacao> l;
        // Both names are upper-cased on insert, and lookups upper-case the column, so mixed-case
        // names such as senha_pos still match.
        auto par = [&](const char* pos, const char* tam, Campo c) {
            l.insert(QString::fromLatin1(pos).toUpper(), posicao(c));
            l.insert(QString::fromLatin1(tam).toUpper(), tamanho(c));
        };
        auto um = [&](const char* nome, Ligacao lig) { l.insert(QString::fromLatin1(nome).toUpper(), lig); };
        um("FABRIC", textoDe(&Layout::fabricante));
        um("MODELO", textoDe(&Layout::modelo));
        par("POS_RAMAL", "TAM_RAMAL", &Layout::ramal);
        par("POS_TRONCO", "TAM_TRONCO", &Layout::tronco);
        par("POS_FONE", "TAM_FONE", &Layout::fone);
        par("POS_HORA", "TAM_HORA", &Layout::hora);
        par("POS_MIN", "TAM_MIN", &Layout::minuto);
        par("AMPMCOL", "AMPMTAM", &Layout::ampm);
        par("POS_DIA", "TAM_DIA", &Layout::dia);
        par("POS_MES", "TAM_MES", &Layout::mes);
        par("POS_ANO", "TAM_ANO", &Layout::ano);
        par("POS_RMLT", "TAM_RMLT", &Layout::ramalTrf);
        par("DF_HORA_PO", "DF_HORA_TA", &Layout::dfHora);
        par("DF_MIN_POS", "DF_MIN_TAM", &Layout::dfMinuto);
        par("DF_SEG_POS", "DF_SEG_TAM", &Layout::dfSegundo);
        par("DS_SEG_POS", "DS_SEG_TAM", &Layout::dsSegundos);
        um("durform", marca(&Layout::duracaoFormatada, -1));
        for (size_t i = 0; i < 5; ++i)
            l.insert(QStringLiteral("CABEC%1").arg(i + 1), eliminado(i));
        par("ID_ENTRADA_POS", "ID_ENTRADA_TAM", &Layout::idEntrada);
        um("ID_ENTRADA_TEXTO", textoDe(&Layout::idEntradaTexto));
        par("senha_pos", "senha_tam", &Layout::senha);
        um("TAMDEL", numero(&Layout::deslocamentoFone));
        par("HORA_INI_POS", "HORA_INI_TAM", &Layout::horaIni);
        par("MIN_INI_POS", "MIN_INI_TAM", &Layout::minIni);
        par("SEG_INI_POS", "SEG_INI_TAM", &Layout::segIni);
        par("HORA_FIM_POS", "HORA_FIM_TAM", &Layout::horaFim);
        par("MIN_FIM_POS", "MIN_FIM_TAM", &Layout::minFim);
        par("SEG_FIM_POS", "SEG_FIM_TAM", &Layout::segFim);
        um("fimsem", marca(&Layout::horaNoFim, 1));
        um("SADB", {[](const DadosConfPabx& d) { return QVariant(QString(d.layout.rotaFixa)); },
                    [](DadosConfPabx& d, const QVariant& v) { d.layout.rotaFixa = NormalizaRotaFixa(texto(v)); }});
        um("COMANDO", textoDe(&Layout::emailAlarme));
        // Stored 1 or 0; only 1 turns the file on.
        um("gera_integr", {[](const DadosConfPabx& d) { return QVariant(d.geraIntegracao ? 1 : 0); },
                           [](DadosConfPabx& d, const QVariant& v) { d.geraIntegracao = v.toInt() == 1; }});
        um("char_final_1", numero(&DadosConfPabx::caracterFinal1));
        um("char_final_2", numero(&DadosConfPabx::caracterFinal2));
        um("alarme_min", numero(&Layout::alarmeMinutos));
        um("AREADDD", {[](const DadosConfPabx& d) { return QVariant(d.layout.areaDdd); },
                       [](DadosConfPabx& d, const QVariant& v) { d.layout.areaDdd = texto(v).trimmed(); }});
        um("MINTMP", numero(&Layout::minTmp));
        um("DDDLOCAL", numero(&Layout::dddLocal));
        um("nlidc", numero(&Layout::linhasIdc));
        // The equipment is stored as a letter and converted back to its value by equipamentoDe.
        um("EQUIP", {[](const DadosConfPabx& d) { return QVariant(captura::letraEquipamento(d.layout.equipamento)); },
                     [](DadosConfPabx& d, const QVariant& v) { d.layout.equipamento = captura::equipamentoDe(v); }});
        return l;
    }();
    return h;
}

} // namespace

bool poe(DadosConfPabx* dados, const QString& coluna, const QVariant& armazenado)
{
    // An unknown column returns false and leaves dados untouched.
    const auto i = ligacoes().constFind(coluna.toUpper());
    if (i == ligacoes().constEnd())
        return false;
    i->poe(*dados, armazenado);
    return true;
}

QVariant valor(const DadosConfPabx& dados, const QString& coluna)
{
    const auto i = ligacoes().constFind(coluna.toUpper());
    // An unknown column yields an invalid QVariant.
    return i == ligacoes().constEnd() ? QVariant() : i->le(dados);
}

void leLinha(const Registros& linha, DadosConfPabx* dados)
{
    // Only columns listed in ColunasConfig are read, each from row 0. Names with no binding are
    // skipped by poe.
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
        const QString nome = QString::fromLatin1(c.nome);
        poe(dados, nome, linha.valor(0, nome));
    }
}

Gravacao gravaPasso(Banco& banco, int passo, const DadosConfPabx& dados, bool soPacote, ErroBanco* erro)
{
    QStringList nomes;
    // With soPacote set, only the package columns of this step are written.
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
        if (c.passo == passo && (!soPacote || c.pacote))
            nomes << QString::fromLatin1(c.nome);
    ConjuntoEditavel conjunto;
    if (ErroBanco e = banco.abreEditavel(QStringLiteral("config"), QString(), {}, &conjunto, nomes)) {
        if (erro)
            *erro = e;
        return Gravacao::ErroAbrir;
    }
    // An open that succeeds but finds no row is a separate outcome from an open error.
    if (conjunto.vazio())
        return Gravacao::SemRegistro;
    // Every selected column of row 0 is overwritten with the struct's current value before the
    // single grava.
    for (const QString& n : nomes)
        conjunto.define(0, n, valor(dados, n));
    if (ErroBanco e = conjunto.grava()) {
        if (erro)
            *erro = e;
        return Gravacao::Recusado;
    }
    return Gravacao::Gravado;
}

Parada gravaPassos(Banco& banco, const DadosConfPabx& dados, bool soPacote, RelatorErros& erros,
                   const QString& rotulo)
{
    Mensagens& msg = erros.mensagens();
    // Steps run in order, 1 to 4. A step that fails reports its own message and ends the loop, so
    // later steps are not written.
    for (int passo = 1; passo <= 4; ++passo) {
        ErroBanco e;
        const Gravacao g = gravaPasso(banco, passo, dados, soPacote, &e);
        switch (g) {
        case Gravacao::Gravado:
            continue;
        case Gravacao::ErroAbrir:
            erros.TrataErro(rotulo, e);
            break;
        case Gravacao::SemRegistro:
            msg.mostra(QStringLiteral("O registro não mais existe. Verifique !"), Mensagens::Icone::Erro);
            break;
        case Gravacao::Recusado:
            msg.mostra(QStringLiteral("Erro ao atualizar dados do Bilhete."), Mensagens::Icone::Exclamacao);
            break;
        }
        // Returns the failed step and its outcome. For example, a refusal at step 3 gives {3,
        // Recusado}.
        return {passo, g};
    }
    // A default-built result means all four steps were saved.
    return {};
}

} // namespace quelta::CamposConfig
