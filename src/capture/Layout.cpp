#include "capture/Layout.h"

#include "data/Banco.h"
#include "data/Registros.h"
#include "data/Valores.h"

#include <algorithm>

namespace quelta {

namespace {

// Positions are small numbers; anything unreadable, null or negative is "no field".
int inteiro(const Registros& r, const char* coluna)
{
    const QVariant v = r.valor(0, QString::fromLatin1(coluna));
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) {
        const double d = ConverteNumero(v.toString());
        return d > 0 && d < 1e9 ? int(d) : 0;
    }
    if (n < 0)
        return 0;
    return n > 1000000000 ? 1000000000 : int(n);
}

CampoBilhete campo(const Registros& r, const char* pos, const char* tam)
{
    return {inteiro(r, pos), inteiro(r, tam)};
}

QString texto(const Registros& r, const char* coluna)
{
    const QVariant v = r.valor(0, QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

bool verdade(const Registros& r, const char* coluna)
{
    const QVariant v = r.valor(0, QString::fromLatin1(coluna));
    if (!v.isValid() || v.isNull())
        return false;
    const QString s = v.toString().trimmed().toUpper();
    if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") ||
        s == QLatin1String("Y"))
        return true;
    return v.toLongLong() != 0;
}

} // namespace

int alcanceLayout(const Layout& l)
{
    qint64 fim = 0;
    auto ve = [&](const CampoBilhete& c, int deslocamento = 0) {
        if (c.presente())
            fim = std::max<qint64>(fim, qint64(c.pos) + std::max(c.tam, 1) - 1 + std::max(deslocamento, 0));
    };
    for (const CampoBilhete* c : {&l.ramal, &l.tronco, &l.hora, &l.minuto, &l.ampm, &l.dia, &l.mes, &l.ano,
                                  &l.ramalTrf, &l.idEntrada, &l.senha, &l.dfHora, &l.dfMinuto, &l.dfSegundo,
                                  &l.horaIni, &l.minIni, &l.segIni, &l.horaFim, &l.minFim, &l.segFim,
                                  &l.dsSegundos})
        ve(*c);
    ve(l.fone, l.deslocamentoFone);
    return int(std::min<qint64>(fim, 1 << 20));
}

QChar NormalizaRotaFixa(const QString& valor)
{
    const QString s = valor.trimmed().toUpper();
    if (s == QLatin1String("S") || s == QLatin1String("E") || s == QLatin1String("A"))
        return s.at(0);
    return QLatin1Char('N');
}

QChar LetraRotaFixa(bool saida, bool entrada)
{
    if (saida && entrada)
        return QLatin1Char('A');
    if (saida)
        return QLatin1Char('S');
    if (entrada)
        return QLatin1Char('E');
    return QLatin1Char('N');
}

ErroBanco CarregaConfig(const Banco& banco, Layout* saida)
{
    Registros r;
    if (ErroBanco e = banco.consulta(QStringLiteral("SELECT * FROM config"), {}, &r))
        return e;
    if (r.vazio())
        return ErroBanco::generico(QStringLiteral("Não há dados de configuração do Pabx."));
    Layout l;
    l.fabricante = texto(r, "FABRIC");
    l.modelo = texto(r, "MODELO");
    l.ramal = campo(r, "POS_RAMAL", "TAM_RAMAL");
    l.tronco = campo(r, "POS_TRONCO", "TAM_TRONCO");
    l.fone = campo(r, "POS_FONE", "TAM_FONE");
    l.hora = campo(r, "POS_HORA", "TAM_HORA");
    l.minuto = campo(r, "POS_MIN", "TAM_MIN");
    l.ampm = campo(r, "AMPMCOL", "AMPMTAM");
    l.dia = campo(r, "POS_DIA", "TAM_DIA");
    l.mes = campo(r, "POS_MES", "TAM_MES");
    l.ano = campo(r, "POS_ANO", "TAM_ANO");
    l.ramalTrf = campo(r, "POS_RMLT", "TAM_RMLT");
    l.idEntrada = campo(r, "ID_ENTRADA_POS", "ID_ENTRADA_TAM");
    l.idEntradaTexto = texto(r, "ID_ENTRADA_TEXTO");
    l.senha = campo(r, "senha_pos", "senha_tam");
    l.deslocamentoFone = inteiro(r, "TAMDEL");
    l.duracaoFormatada = verdade(r, "durform");
    l.dfHora = campo(r, "DF_HORA_PO", "DF_HORA_TA");
    l.dfMinuto = campo(r, "DF_MIN_POS", "DF_MIN_TAM");
    l.dfSegundo = campo(r, "DF_SEG_POS", "DF_SEG_TAM");
    l.horaIni = campo(r, "HORA_INI_POS", "HORA_INI_TAM");
    l.minIni = campo(r, "MIN_INI_POS", "MIN_INI_TAM");
    l.segIni = campo(r, "SEG_INI_POS", "SEG_INI_TAM");
    l.horaFim = campo(r, "HORA_FIM_POS", "HORA_FIM_TAM");
    l.minFim = campo(r, "MIN_FIM_POS", "MIN_FIM_TAM");
    l.segFim = campo(r, "SEG_FIM_POS", "SEG_FIM_TAM");
    l.dsSegundos = campo(r, "DS_SEG_POS", "DS_SEG_TAM");
    l.horaNoFim = verdade(r, "fimsem");
    static const char* const cabec[5] = {"CABEC1", "CABEC2", "CABEC3", "CABEC4", "CABEC5"};
    for (int i = 0; i < 5; ++i)
        l.eliminados[size_t(i)] = texto(r, cabec[i]);
    l.rotaFixa = NormalizaRotaFixa(texto(r, "SADB"));
    l.emailAlarme = texto(r, "COMANDO");
    l.alarmeMinutos = inteiro(r, "alarme_min");
    l.areaDdd = texto(r, "AREADDD").trimmed();
    l.dddLocal = inteiro(r, "DDDLOCAL");
    l.equipamento = captura::equipamentoDe(r.valor(0, QStringLiteral("EQUIP")));
    l.minTmp = inteiro(r, "MINTMP");
    l.linhasIdc = inteiro(r, "nlidc");
    *saida = std::move(l);
    return {};
}

} // namespace quelta
