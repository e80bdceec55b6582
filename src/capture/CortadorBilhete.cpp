/*
 * Turns one record line into a ChamadaEmCurso using the field positions of the active layout.
 * corta runs the steps in a fixed order: duration, direction, account code and extension, date,
 * time, number, then trunk. It stops at the first date that does not parse, time that is not a
 * valid HHMM, or outgoing number that fails the plausibility table, and returns the reason
 * together with the partly filled call. Fields the layout lacks fall back to the Relogio for date
 * and time. Account codes are resolved against tarrams through the optional Banco.
 */
#include "capture/CortadorBilhete.h"

#include "capture/TextoBilhete.h"
#include "data/Banco.h"
#include "data/Valores.h"

#include <limits>

namespace quelta {

namespace {

// Used to carry a call back from an end time to its start time and to unwrap a negative duration
// across midnight.
constexpr int SegundosDoDia = 86400;
// Stands for any extension that cannot be resolved: a failed lookup, a bad account code, or a cut
// that is not all digits.
const QString RamalDesconhecido = QStringLiteral("9999");

// A part of a start or end time: position 0 counts as 0; otherwise digits only.
bool parteDeHorario(const QString& linha, const CampoBilhete& campo, int limite, int* saida)
{
    if (!campo.presente()) {
        *saida = 0;
        return true;
    }
    const QString t = CortaCampo(linha, campo);
    // At most four digits. A sign, space or letter rejects the whole time, so the caller's
    // duration keeps its earlier value.
    if (!SoTemDigitos(t) || t.size() > 4)
        return false;
    *saida = t.toInt();
    // The limit is exclusive: an hour of 24 or a minute of 60 fails.
    return *saida < limite;
}

// Adds the three parts into seconds since midnight; for example, 13, 05 and 20 give 46800 + 300 +
// 20 = 47120.
bool horario(const QString& linha, const CampoBilhete& h, const CampoBilhete& m, const CampoBilhete& s,
             int* segundos)
{
    int hh = 0, mm = 0, ss = 0;
    if (!parteDeHorario(linha, h, 24, &hh) || !parteDeHorario(linha, m, 60, &mm) ||
        !parteDeHorario(linha, s, 60, &ss))
        return false;
    *segundos = hh * 3600 + mm * 60 + ss;
    return true;
}

// Accepts only four digits with hour below 24 and minute below 60, so "2360" and "2400" are
// refused.
bool horaValida(const QString& hora)
{
    return hora.size() == 4 && SoTemDigitos(hora) && hora.left(2).toInt() < 24 && hora.mid(2, 2).toInt() < 60;
}

} // namespace

CortadorBilhete::CortadorBilhete(const ConfigAtiva& config, const Banco* banco, const Relogio& relogio)
    : m_config(config), m_banco(banco), m_relogio(relogio)
{
}

// With an unformatted duration it reads the seconds field, drops non-digits, and uses 0 when
// nothing parses. With a formatted duration it sums hour, minute and second fields, but only when
// the minute field exists. Start and end times, when both parse, then replace that sum.
int CortadorBilhete::duracao(const QString& linha) const
{
    const Layout& l = m_config.layout;
    if (!l.duracaoFormatada) {
        bool ok = false;
        const qint64 s = ValorNumerico(SoDigitos(CortaCampo(linha, l.dsSegundos)), &ok);
        return ok ? int(s) : 0;
    }
    qint64 total = 0;
    if (l.dfMinuto.presente()) {
        auto parte = [&](const CampoBilhete& c) -> qint64 {
            if (!c.presente())
                return 0;
            bool ok = false;
            const qint64 v = ValorNumerico(CortaCampo(linha, c), &ok);
            // A part that fails to parse, or is negative, adds nothing.
            return ok && v > 0 ? v : 0;
        };
        total = parte(l.dfHora) * 3600 + parte(l.dfMinuto) * 60 + parte(l.dfSegundo);
        // A sum too large for an int gives 0, so the int cast on return cannot wrap.
        if (total > std::numeric_limits<qint32>::max())
            total = 0;
    }
    if (l.horaIni.presente()) {
        int inicio = 0, fim = 0;
        if (horario(linha, l.horaIni, l.minIni, l.segIni, &inicio) &&
            horario(linha, l.horaFim, l.minFim, l.segFim, &fim)) {
            // For example, a start of 23:59:00 (86340) and an end of 00:01:00 (60) give -86280;
            // adding 86400 makes 120 seconds.
            total = fim - inicio;
            // An end before the start is a call that went past midnight.
            if (total < 0)
                total += SegundosDoDia;
        }
    }
    return int(total);
}

// Outgoing "S" is the default, used when the layout has no marker field or no marker text.
QString CortadorBilhete::sentido(const QString& linha) const
{
    const Layout& l = m_config.layout;
    if (!l.idEntrada.presente() || l.idEntradaTexto.isEmpty())
        return QStringLiteral("S");
    // The raw cut must appear somewhere inside idEntradaTexto, so one configured text can hold
    // several markers.
    const QString campo = CortaCampoBruto(linha, l.idEntrada);
    // A line that ends before the marker counts as marked.
    if (campo.isEmpty() || l.idEntradaTexto.contains(campo, Qt::CaseSensitive))
        return QStringLiteral("E");
    return QStringLiteral("S");
}

// Resolves an account code to an extension through tarrams.ram_apto. A database error on either
// query gives RamalDesconhecido.
QString CortadorBilhete::ramalDoCodigo(const QString& senha) const
{
    if (!m_banco)
        return senha;
    QVariant algum;
    if (m_banco->escalar(QStringLiteral("SELECT RAMAL FROM tarrams WHERE ram_apto <> 0"), {}, &algum))
        return RamalDesconhecido;
    // Nobody uses account codes on extensions: the code is the extension itself.
    if (!algum.isValid())
        return senha;
    // At most 18 digits, so toLongLong cannot overflow.
    if (!SoTemDigitos(senha) || senha.size() > 18)
        return RamalDesconhecido;
    QVariant ramal;
    if (m_banco->escalar(QStringLiteral("SELECT RAMAL FROM tarrams WHERE ram_apto = ? AND ram_apto <> 0"),
                         {senha.toLongLong()}, &ramal) ||
        !ramal.isValid() || ramal.isNull())
        return RamalDesconhecido;
    return ramal.toString();
}

// Each of day, month and year comes from the line, or from today's date when the layout has no
// such field. The text is joined as day/month/year and validated later by the caller through
// DataDeTexto.
QString CortadorBilhete::data(const QString& linha) const
{
    const Layout& l = m_config.layout;
    const QDate hoje = m_relogio.hoje();
    const QString dia = l.dia.presente() ? CortaCampo(linha, l.dia) : hoje.toString(QStringLiteral("dd"));
    const QString mes = l.mes.presente() ? CortaCampo(linha, l.mes) : hoje.toString(QStringLiteral("MM"));
    const QString ano = l.ano.presente() ? CortaCampo(linha, l.ano) : hoje.toString(QStringLiteral("yy"));
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

// With no hour field, the current clock time is used and the minute field is ignored.
QString CortadorBilhete::hora(const QString& linha) const
{
    const Layout& l = m_config.layout;
    if (!l.hora.presente())
        return m_relogio.agora().time().toString(QStringLiteral("HHmm"));
    QString h = CortaCampo(linha, l.hora);
    const QString m = CortaCampo(linha, l.minuto);
    // The 12-hour conversion runs only with a marker field and an all-digit hour: "03" PM becomes
    // 15, 12 PM stays 12, 12 AM becomes "00". Any other marker text leaves the hour as cut.
    if (l.ampm.pos >= 1 && SoTemDigitos(h)) {
        const QString marca = CortaCampo(linha, l.ampm);
        const int valor = h.toInt();
        if (marca == QLatin1String("PM"))
            h = QString::number(valor == 12 ? 12 : valor + 12);
        else if (marca == QLatin1String("AM") && valor == 12)
            h = QStringLiteral("00"); // 12 AM is the first hour of the day
    }
    QString r = (h + m).trimmed();
    // Only one zero is prepended: "9" and "05" give "905", then "0905". A shorter result stays
    // short and fails horaValida.
    if (r.size() < 4)
        r.prepend(QLatin1Char('0'));
    return r;
}

// Works on HHMM only, so seconds of the end time are dropped. For example, "0010" with 1200 s
// gives 600 - 1200 = -600, which becomes 85800 one day back: "2350", with the date moved one day
// earlier.
void CortadorBilhete::horaDoInicio(QString* hora, QString* data, int duracao)
{
    qint64 segundos = qint64(hora->left(2).toInt()) * 3600 + hora->mid(2, 2).toInt() * 60 - duracao;
    int diasAtras = 0;
    while (segundos < 0) {
        segundos += SegundosDoDia;
        ++diasAtras;
    }
    if (diasAtras > 0) {
        const QDate d = DataDeTexto(*data);
        // An unparsable date is left as is while the hour still moves. A moved date is rewritten
        // with a four-digit year.
        if (d.isValid())
            *data = d.addDays(-diasAtras).toString(QStringLiteral("dd/MM/yyyy"));
    }
    *hora = QStringLiteral("%1%2")
                .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
                .arg((segundos % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// Drops one leading 0. Longer numbers either lose the local area code, up to twice, or gain "0"
// plus the national carrier. For example, with area code 11, "01133334444" becomes "1133334444"
// and then "33334444". A foreign code on more than 9 digits gets the carrier prefix.
QString CortadorBilhete::normalizaEntrada(QString n) const
{
    if (n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    if (n.size() > 6) {
        const int ddd = m_config.layout.dddLocal;
        if (ValorNumerico(n.left(2)) != ddd) {
            if (n.size() > 9)
                n = QLatin1Char('0') + m_config.prestadoraNacional + n;
        } else {
            n.remove(0, 2);
            if (ValorNumerico(n.left(2)) == ddd)
                n.remove(0, 2);
        }
    }
    return n;
}

QString CortadorBilhete::normalizaSaida(QString n, bool* plausivel) const
{
    // On a fixed route the national carrier is inserted after "00" or "0", except for the 0800,
    // 0900 and 0300 services.
    if (m_config.layout.rotaFixaSaida()) {
        const QString& p = m_config.prestadoraNacional;
        if (n.startsWith(QLatin1String("00")))
            n = QStringLiteral("00") + p + n.mid(2);
        else if (n.startsWith(QLatin1Char('0')) && !n.startsWith(QLatin1String("0800")) &&
                 !n.startsWith(QLatin1String("0900")) && !n.startsWith(QLatin1String("0300")))
            n = QLatin1Char('0') + p + n.mid(1);
    }
    // The length checks below therefore include any carrier just inserted.
    n = n.trimmed();
    const qsizetype t = n.size();
    bool ok = true;
    // Minimum length by prefix: "000" and "1" always pass, "00" needs 11, the special services 10,
    // other "0" 12, "90" 11, and anything else 7. For example, "345678" has 6 characters and
    // fails.
    if (n.startsWith(QLatin1String("000")))
        ok = true;
    else if (n.startsWith(QLatin1String("00")))
        ok = t >= 11;
    else if (n.startsWith(QLatin1String("0300")) || n.startsWith(QLatin1String("0800")) ||
             n.startsWith(QLatin1String("0900")))
        ok = t >= 10;
    else if (n.startsWith(QLatin1Char('0')))
        ok = t >= 12;
    else if (n.startsWith(QLatin1String("90")))
        ok = t >= 11;
    else if (n.startsWith(QLatin1Char('1')))
        ok = true;
    else
        ok = t >= 7;
    *plausivel = ok;
    return ok ? n : QString();
}

Descarte CortadorBilhete::corta(const QString& linha, ChamadaEmCurso* saida) const
{
    const Layout& l = m_config.layout;
    ChamadaEmCurso c;
    c.linha = linha;
    c.duracao = duracao(linha);
    c.sentido = sentido(linha);

    // A non-empty account code replaces the extension field entirely: the extension is looked up
    // from the code.
    if (l.senha.presente())
        c.senha = CortaCampo(linha, l.senha);
    const QString ramal = c.senha.isEmpty() ? CortaCampo(linha, l.ramal) : ramalDoCodigo(c.senha);
    c.ramal = SoTemDigitos(ramal) ? ramal : RamalDesconhecido;

    c.data = data(linha);
    c.dataValor = DataDeTexto(c.data);
    // The call is handed back with what was cut so far, so the caller can show or log the
    // discarded line.
    if (!c.dataValor.isValid()) {
        *saida = c;
        return Descarte::DataInvalida;
    }
    c.hora = hora(linha);
    if (!horaValida(c.hora)) {
        *saida = c;
        return Descarte::HoraInvalida;
    }
    // horaDoInicio may move the date back, so the date value is parsed again.
    if (l.horaNoFim) {
        horaDoInicio(&c.hora, &c.data, c.duracao);
        c.dataValor = DataDeTexto(c.data);
    }
    // A time that passed horaValida but still fails deHHMM falls back to a default Horario.
    c.horario = Horario::deHHMM(c.hora).value_or(Horario{});

    // telefoneBruto always comes from the layout's own position. Only the number used for an
    // incoming call is read at the shifted position.
    CampoBilhete fone = l.fone;
    c.telefoneBruto = CortaCampo(linha, fone);
    if (c.entrada() && l.deslocamentoFone != 0)
        fone.pos += l.deslocamentoFone;
    QString numero = CortaCampo(linha, fone);
    if (numero.isEmpty())
        numero = QStringLiteral("0");
    if (c.entrada()) {
        numero = DigitosIniciais(normalizaEntrada(numero));
        // An incoming number with no leading digits is stored as "0".
        c.telefone = numero.isEmpty() ? QStringLiteral("0") : numero;
    } else {
        bool plausivel = true;
        numero = normalizaSaida(numero, &plausivel);
        if (!plausivel) {
            // normalizaSaida returns empty here, so the discarded call carries an empty number.
            c.telefone = numero;
            *saida = c;
            return Descarte::NumeroImplausivel;
        }
        // A masked or text number leaves no digits: the call still happened and is kept.
        c.telefone = DigitosIniciais(numero);
    }
    c.tronco = CortaCampo(linha, l.tronco);
    *saida = std::move(c);
    return Descarte::Nenhum;
}

} // namespace quelta
