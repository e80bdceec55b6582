#include "capture/PacotePabx.h"

#include "data/VerificaPacote.h"

#include <QFileInfo>

namespace quelta {

namespace {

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

int inteiro(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Positions are small; a negative or absurd value means "no field".
    return ok && d > 0 && d < 100000 ? int(d) : 0;
}

} // namespace

QList<CampoDbase> ColunasPacotePabx()
{
    QList<CampoDbase> r;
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
    auto v = [&](const char* nome) { return t.valor(0, QString::fromLatin1(nome)); };
    auto n = [&](const char* nome) { return inteiro(v(nome)); };
    auto texto = [&](const char* nome) {
        const QVariant x = v(nome);
        return x.isNull() ? QString() : x.toString();
    };
    PacotePabx p = PacoteDeColunas(n, texto);
    const QVariant df = v("DURFORM");
    p.duracaoFormatada = df.typeId() == QMetaType::Bool ? df.toBool() : df.toDouble() != 0;
    *saida = std::move(p);
    return LeituraPacote::Ok;
}

PacotePabx PacoteDeColunas(const std::function<int(const char*)>& n,
                           const std::function<QString(const char*)>& texto)
{
    auto campo = [&](const char* pos, const char* tam) { return CampoBilhete{n(pos), n(tam)}; };
    PacotePabx p;
    p.arquivo = n("ARQNUM");
    p.fabricante = texto("FABRIC");
    p.modelo = texto("MODELO");
    p.fonte = texto("FONTE");
    p.observacao = texto("OBS");
    p.ramal = campo("POS_RAMAL", "TAM_RAMAL");
    p.tronco = campo("POS_TRONCO", "TAM_TRONCO");
    p.fone = campo("POS_FONE", "TAM_FONE");
    p.idEntrada = campo("ID_ENT_P", "ID_ENT_T");
    p.idEntradaTexto = texto("ID_TEXTO");
    p.senha = campo("SENHA_P", "SENHA_T");
    p.hora = campo("POS_HORA", "TAM_HORA");
    p.minuto = campo("POS_MIN", "TAM_MIN");
    p.ampm = campo("AMPMCOL", "AMPMTAM");
    p.dia = campo("POS_DIA", "TAM_DIA");
    p.mes = campo("POS_MES", "TAM_MES");
    p.ano = campo("POS_ANO", "TAM_ANO");
    p.ramalTrf = campo("POS_RMLT", "TAM_RMLT");
    p.dfHora = campo("DF_HORA_PO", "DF_HORA_TA");
    p.dfMinuto = campo("DF_MIN_POS", "DF_MIN_TAM");
    p.dfSegundo = campo("DF_SEG_POS", "DF_SEG_TAM");
    p.dsSegundos = campo("DS_SEG_POS", "DS_SEG_TAM");
    static const char* const cabec[5] = {"CABEC1", "CABEC2", "CABEC3", "CABEC4", "CABEC5"};
    for (int i = 0; i < 5; ++i)
        p.eliminados[size_t(i)] = texto(cabec[i]);
    p.duracaoFormatada = n("DURFORM") != 0;
    return p;
}

ErroBanco EscrevePacotePabx(const QString& caminho, const PacotePabx& p)
{
    TabelaDbase t;
    if (ErroBanco e = TabelaDbase::cria(caminho, ColunasPacotePabx(), &t))
        return e;
    auto par = [](const CampoBilhete& c) { return QVariantList{c.pos, c.tam}; };
    QVariantList v;
    v << p.arquivo << p.fabricante << p.modelo << p.fonte << p.observacao;
    v << par(p.ramal) << par(p.tronco) << par(p.fone) << par(p.idEntrada) << p.idEntradaTexto << par(p.senha);
    v << par(p.hora) << par(p.minuto) << par(p.ampm) << par(p.dia) << par(p.mes) << par(p.ano)
      << par(p.ramalTrf);
    v << par(p.dfHora) << par(p.dfMinuto) << par(p.dfSegundo) << par(p.dsSegundos);
    for (const QString& c : p.eliminados)
        v << c;
    v << (p.duracaoFormatada ? -1 : 0);
    if (ErroBanco e = t.acrescenta(v))
        return e;
    t.defineDataAlteracao(2026, 1, 1);
    t.fecha();
    return {};
}

} // namespace quelta

namespace quelta {

void AplicaModelo(const PacotePabx& m, Layout* l)
{
    l->fabricante = m.fabricante;
    l->modelo = m.modelo;
    l->ramal = m.ramal;
    l->tronco = m.tronco;
    l->fone = m.fone;
    l->hora = m.hora;
    l->minuto = m.minuto;
    l->ampm = m.ampm;
    l->dia = m.dia;
    l->mes = m.mes;
    l->ano = m.ano;
    l->ramalTrf = m.ramalTrf;
    l->dfHora = m.dfHora;
    l->dfMinuto = m.dfMinuto;
    l->dfSegundo = m.dfSegundo;
    l->horaIni = l->minIni = l->segIni = CampoBilhete{};
    l->horaFim = l->minFim = l->segFim = CampoBilhete{};
    l->dsSegundos = m.dsSegundos;
    l->eliminados = m.eliminados;
    l->duracaoFormatada = m.duracaoFormatada;
}

} // namespace quelta
