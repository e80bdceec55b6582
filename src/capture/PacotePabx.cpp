/*
 * Defines the columns of a PABX configuration file and moves packages between such dBase files,
 * column lookups and layouts. The Colunas table fixes each column's name, type and width, and
 * marks the ones a model must carry. PacoteDeColunas maps package columns onto a layout through
 * ColunasConfig and CamposConfig, whatever source supplies the values. LePacotePabx checks the
 * file and its required columns before reading row 0, and EscrevePacotePabx writes a row back
 * through the same mapping. AplicaModelo copies a model's mapped fields into an edited layout and
 * keeps the installer's own settings.
 */
#include "capture/PacotePabx.h"

#include "capture/CamposConfig.h"
#include "data/ColunasConfig.h"
#include "data/VerificaPacote.h"

#include <QFileInfo>

namespace quelta {

namespace {

// A column as dBase declares it: type 'N' is numeric and 'C' is character, with its width.
struct Coluna
{
    const char* nome;
    char tipo;
    int largura;
    bool modelo; // carried by every model (the window reads it)
};

// Names are those of the configuration package; the order keeps ARQNUM first
// and POS_RAMAL sixth, which is how such a file is recognised.
const Coluna Colunas[] = {
    {"ARQNUM", 'N', 4, false},    {"FABRIC", 'C', 30, true},    {"MODELO", 'C', 40, true},
    {"FONTE", 'C', 250, false},   {"OBS", 'C', 250, false},     {"POS_RAMAL", 'N', 3, true},
    {"TAM_RAMAL", 'N', 3, true},  {"POS_TRONCO", 'N', 3, true}, {"TAM_TRONCO", 'N', 3, true},
    {"POS_FONE", 'N', 3, true},   {"TAM_FONE", 'N', 3, true},   {"ID_ENT_P", 'N', 3, false},
    {"ID_ENT_T", 'N', 3, false},  {"ID_TEXTO", 'C', 20, false}, {"SENHA_P", 'N', 3, false},
    {"SENHA_T", 'N', 3, false},   {"POS_HORA", 'N', 3, true},   {"TAM_HORA", 'N', 3, true},
    {"POS_MIN", 'N', 3, true},    {"TAM_MIN", 'N', 3, true},    {"AMPMCOL", 'N', 3, true},
    {"AMPMTAM", 'N', 3, true},    {"POS_DIA", 'N', 3, true},    {"TAM_DIA", 'N', 3, true},
    {"POS_MES", 'N', 3, true},    {"TAM_MES", 'N', 3, true},    {"POS_ANO", 'N', 3, true},
    {"TAM_ANO", 'N', 3, true},    {"POS_RMLT", 'N', 3, true},   {"TAM_RMLT", 'N', 3, true},
    {"DF_HORA_PO", 'N', 3, true}, {"DF_HORA_TA", 'N', 3, true}, {"DF_MIN_POS", 'N', 3, true},
    {"DF_MIN_TAM", 'N', 3, true}, {"DF_SEG_POS", 'N', 3, true}, {"DF_SEG_TAM", 'N', 3, true},
    {"DS_SEG_POS", 'N', 3, true}, {"DS_SEG_TAM", 'N', 3, true}, {"CABEC1", 'C', 30, true},
    {"CABEC2", 'C', 30, true},    {"CABEC3", 'C', 30, true},    {"CABEC4", 'C', 30, true},
    {"CABEC5", 'C', 30, true},    {"DURFORM", 'N', 2, true},
};

// The config column a package column fills.
QString colunaConfig(const QByteArray& pacote)
{
    // Linear search for the ColunasConfig entry whose package name matches; entries without one
    // are skipped, and no match gives an empty string.
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
        if (c.pacote && pacote == c.pacote)
            return QString::fromLatin1(c.nome);
    return {};
}

int inteiro(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    // The value is read as a double, so 12.0 gives 12 and 7.9 truncates to 7, while -3 or 250000
    // give 0.
    const double d = v.toDouble(&ok);
    // Positions are small; a negative or absurd value means "no field".
    return ok && d > 0 && d < 100000 ? int(d) : 0;
}

} // namespace

QList<CampoDbase> ColunasPacotePabx()
{
    QList<CampoDbase> r;
    // Keeps the table's order, which EscrevePacotePabx relies on when it lines values up with the
    // columns.
    for (const Coluna& c : Colunas)
        r.append({QString::fromLatin1(c.nome), c.tipo, c.largura, 0});
    return r;
}

LeituraPacote LePacotePabx(const QString& pasta, const QString& arquivo, bool comEntradaESenha,
                           PacotePabx* saida, QString* detalhe)
{
    auto diz = [&](const QString& t) {
        if (detalhe)
            *detalhe = t;
    };
    // The checks run in order (package kind, opening, required columns, row count), so detalhe
    // names the first problem found.
    if (!VerificaPacote(arquivo, QStringLiteral("PABX"), pasta)) {
        diz(QStringLiteral("O arquivo %1 não é de configuração de PABX.").arg(arquivo));
        return LeituraPacote::Invalido;
    }
    TabelaDbase t;
    if (ErroBanco e = TabelaDbase::abre(pasta, arquivo, &t)) {
        diz(e.descricao);
        return LeituraPacote::Invalido;
    }
    for (const Coluna& c : Colunas) {
        // Model columns are always required; the ID_ and SENHA_ columns (ID_TEXTO included) only
        // with comEntradaESenha. ARQNUM, FONTE and OBS are never required here.
        const bool precisa = c.modelo || (comEntradaESenha && QByteArray(c.nome).startsWith("ID_")) ||
                             (comEntradaESenha && QByteArray(c.nome).startsWith("SENHA_"));
        if (precisa && t.indice(QString::fromLatin1(c.nome)) < 0) {
            diz(QStringLiteral("Falta a coluna %1 em %2.").arg(QString::fromLatin1(c.nome), arquivo));
            return LeituraPacote::ColunaAusente;
        }
    }
    if (t.linhas() == 0) {
        diz(QStringLiteral("O arquivo %1 não tem linhas.").arg(arquivo));
        return LeituraPacote::SemLinhas;
    }
    // Only row 0 is read; any further rows are ignored.
    auto v = [&](const char* nome) { return t.valor(0, QString::fromLatin1(nome)); };
    auto n = [&](const char* nome) { return inteiro(v(nome)); };
    auto texto = [&](const char* nome) {
        const QVariant x = v(nome);
        // A null text column gives a null QString rather than whatever toString would make of it.
        return x.isNull() ? QString() : x.toString();
    };
    PacotePabx p = PacoteDeColunas(n, texto);
    const QVariant df = v("DURFORM");
    // DURFORM is set here, after PacoteDeColunas, so it overrides what the mapping left. A logical
    // column counts as its truth value; any other counts as nonzero.
    p.layout.duracaoFormatada = df.typeId() == QMetaType::Bool ? df.toBool() : df.toDouble() != 0;
    *saida = std::move(p);
    return LeituraPacote::Ok;
}

PacotePabx PacoteDeColunas(const std::function<int(const char*)>& n,
                           const std::function<QString(const char*)>& texto)
{
    PacotePabx p;
    // ARQNUM, FONTE and OBS are read directly. Every ColunasConfig entry that names a package
    // column is read through n when its type is 'I' and through texto otherwise. It is then stored
    // with CamposConfig::poe under its config name, and only the layout part is kept.
    p.arquivo = n("ARQNUM");
    p.fonte = texto("FONTE");
    p.observacao = texto("OBS");
    DadosConfPabx d;
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
        if (c.pacote)
            CamposConfig::poe(&d, QString::fromLatin1(c.nome),
                              c.tipo == 'I' ? QVariant(n(c.pacote)) : QVariant(texto(c.pacote)));
    p.layout = std::move(d.layout);
    return p;
}

ErroBanco EscrevePacotePabx(const QString& caminho, const PacotePabx& p)
{
    TabelaDbase t;
    if (ErroBanco e = TabelaDbase::cria(caminho, ColunasPacotePabx(), &t))
        return e;
    DadosConfPabx d;
    d.layout = p.layout;
    QVariantList v;
    // Values go in Colunas order to match the columns created above. The three package fields come
    // from p; every other column is taken from the layout through its config column.
    for (const Coluna& coluna : Colunas) {
        const QByteArray nome(coluna.nome);
        if (nome == "ARQNUM")
            v << p.arquivo;
        else if (nome == "FONTE")
            v << p.fonte;
        else if (nome == "OBS")
            v << p.observacao;
        else
            v << CamposConfig::valor(d, colunaConfig(nome));
    }
    if (ErroBanco e = t.acrescenta(v))
        return e;
    // A fixed modification date, so a generated file's header does not depend on the day it is
    // written.
    t.defineDataAlteracao(2026, 1, 1);
    t.fecha();
    return {};
}

} // namespace quelta

namespace quelta {

void AplicaModelo(const PacotePabx& m, Layout* l)
{
    // The incoming marker and the account code are the installer's, not the model's.
    const CampoBilhete idEntrada = l->idEntrada, senha = l->senha;
    const QString idEntradaTexto = l->idEntradaTexto;
    const DadosConfPabx modelo{m.layout};
    DadosConfPabx d{*l};
    // Only config columns tied to a package column take the model's value; every other field of d
    // keeps the edited layout's value.
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
        const QString nome = QString::fromLatin1(c.nome);
        if (c.pacote)
            CamposConfig::poe(&d, nome, CamposConfig::valor(modelo, nome));
    }
    *l = std::move(d.layout);
    l->idEntrada = idEntrada;
    l->idEntradaTexto = idEntradaTexto;
    l->senha = senha;
    // The six start and end time fields are cleared whatever the model held.
    l->horaIni = l->minIni = l->segIni = CampoBilhete{};
    l->horaFim = l->minFim = l->segFim = CampoBilhete{};
}

} // namespace quelta
