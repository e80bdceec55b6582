/*
 * Converts between what users type or see in the entry boxes and stored values: numbers with a
 * decimal comma, codes, durations, dates in dd/mm/yyyy and ISO form, and JSON string text. No
 * state is kept apart from two compiled regular expressions built on first use. ValidaData builds
 * a dd/mm/yy(yy) text and hands it to DataDeTexto, which uses AnoCompleto for two-digit years.
 * LimpaNumero falls back on ConverteNumero when the text is not plainly numeric.
 */
#include "data/Valores.h"

#include <QLocale>
#include <QRegularExpression>

namespace quelta {

namespace {

bool ehNumeroTexto(const QString& texto)
{
    // What a user would call a number: optional sign, digits with "." or ","
    // separators, an optional decimal part.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d[\\d.,]*|[.,]\\d+)\\s*$"));
    // Matches "1.234,56", "-12" and ",5" but not "12a" or an empty text; the text may begin with a
    // separator only when digits follow it.
    return re.match(texto).hasMatch();
}

} // namespace

double ConverteNumero(const QString& texto)
{
    QString s = texto;
    // Done first so both separators count as the one decimal point: "12,5abc" becomes "12.5abc"
    // and reads as 12.5.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    QString numero;
    bool ponto = false;
    bool digito = false;
    // Blanks are skipped anywhere, not only at the ends, so "1 2" reads as 12; a sign counts only
    // before anything else is kept, and a second point ends the number, so "1.2.3" reads as 1.2.
    for (const QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        if (numero.isEmpty() && !digito && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            numero += c;
            continue;
        }
        // The code-point test keeps out non-ASCII digits that isDigit accepts, so they end the
        // number.
        if (c.isDigit() && c.unicode() < 128) {
            numero += c;
            digito = true;
            continue;
        }
        if (c == QLatin1Char('.') && !ponto) {
            numero += c;
            ponto = true;
            continue;
        }
        break;
    }
    // A text with only a sign or a point, such as "-" or ".", has no digit and gives 0.
    if (!digito)
        return 0.0;
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0.0;
}

QVariant ValorPadrao(const QVariant& valor, const QVariant& padrao)
{
    // Invalid and null are both treated as missing.
    if (!valor.isValid() || valor.isNull())
        return padrao;
    const int tipo = valor.typeId();
    if (tipo == QMetaType::QString || tipo == QMetaType::QByteArray) {
        const QString texto = valor.toString();
        // Empty text, from a string or a byte array, counts as missing too; non-empty text is
        // returned unchanged.
        if (texto.isEmpty())
            return padrao;
        return valor;
    }
    // A decimal value is already a number: passing it through text would lose
    // exponents ("1e-05") and digits.
    if (tipo == QMetaType::Double || tipo == QMetaType::Float)
        return QVariant(valor.toDouble());
    return valor;
}

QString FormataDuracao(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    // Worked: 3725 seconds give 62 minutes, so "01:02:05"; the width 2 is only a minimum, so
    // 360000 seconds give "100:00:00", and negative input shows "00:00:00".
    const qint64 minutos = segundos / 60;
    return QStringLiteral("%1:%2:%3")
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString AlinhaCodigo(const QString& texto, int largura, const QString& preenche)
{
    QString limpo;
    // Lower-case letters and punctuation are dropped, not converted: " ab-12 " keeps only "12".
    for (const QChar c : texto.trimmed())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            limpo += c;
    if (largura < 0)
        largura = 0;
    // With `largura` 0, or negative and clamped to 0, the result is empty.
    if (limpo.size() >= largura)
        return limpo.left(largura);
    const QChar fill = preenche.isEmpty() ? QLatin1Char('0') : preenche.at(0);
    // "12" at width 5 with the default fill gives "00012"; only the first character of `preenche`
    // is used.
    return QString(largura - limpo.size(), fill) + limpo;
}

QString LimpaNumero(const QString& texto)
{
    if (ehNumeroTexto(texto)) {
        QString s = texto;
        // Every point goes and the comma stays: "1.234,5" becomes "1234,5".
        s.remove(QLatin1Char('.'));
        return s;
    }
    // Reached for text such as "12abc": ConverteNumero gives 12 and the box keeps "12"; a zero
    // value ("0abc") or no number at all empties the text.
    const double v = ConverteNumero(texto);
    if (v != 0.0) {
        // The number the text begins with, written as a user types it here:
        // never in exponent form, a decimal comma.
        QString numero = QString::number(v, 'f', QLocale::FloatingPointShortest);
        numero.replace(QLatin1Char('.'), QLatin1Char(','));
        return numero;
    }
    return QString();
}

int FiltraTeclaValor(int tecla, const QString& textoAtual)
{
    if (tecla == 8)
        return tecla;
    if (tecla >= '0' && tecla <= '9')
        return tecla;
    if (tecla == 44) {
        // Refused as the first character and as a second comma: after "12" it is accepted, after
        // "12,5" it is not.
        if (textoAtual.isEmpty() || textoAtual.contains(QLatin1Char(',')))
            return 0;
        return tecla;
    }
    // Every other key, letters, points and minus included, is refused.
    return 0;
}

QString Maiusculas(const QString& texto)
{
    return texto.toUpper();
}

QString TextoValor(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        // Brazilian decimal comma whatever the machine's locale.
        QString t = QString::number(valor.toDouble(), 'f', 4);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // Any other type uses QVariant's own text conversion.
    return valor.toString();
}

QString Minusculas(const QString& texto)
{
    return texto.toLower();
}

int AnoCompleto(int ano)
{
    if (ano >= 100)
        return ano;
    // 29 gives 2029 and 30 gives 1930; values of 100 and above pass through, so a four-digit year
    // is unchanged.
    return ano < 30 ? 2000 + ano : 1900 + ano;
}

QDate DataDeTexto(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return QDate();
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano = AnoCompleto(ano);
    // A day or month out of range gives an invalid QDate, so "31/02/24" yields no date rather than
    // a rolled-over one.
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

std::optional<QString> ValidaData(const QString& textoOriginal, const QDate& hoje)
{
    QString texto = textoOriginal.trimmed();
    // This length test comes before the slashes are removed, so only a bare "05" or "0503" is
    // completed here.
    if (texto.size() == 2)
        texto += QStringLiteral("%1%2")
                     .arg(hoje.month(), 2, 10, QLatin1Char('0'))
                     .arg(hoje.year(), 4, 10, QLatin1Char('0'));
    else if (texto.size() == 4)
        texto += QStringLiteral("%1").arg(hoje.year(), 4, 10, QLatin1Char('0'));
    texto.remove(QLatin1Char('/'));
    // "05/03" is day and month as surely as "0503" is.
    if (texto.size() == 4)
        texto += QStringLiteral("%1").arg(hoje.year(), 4, 10, QLatin1Char('0'));
    // Fewer than five characters left cannot hold day, month and year, as with "5" or an empty
    // box.
    if (texto.size() < 5)
        return std::nullopt;
    const QString montado =
        texto.left(2) + QLatin1Char('/') + texto.mid(2, 2) + QLatin1Char('/') + texto.mid(4);
    const QDate data = DataDeTexto(montado);
    if (!data.isValid())
        return std::nullopt;
    // Written back with zero-padded day and month and a four-digit year.
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DataParaBanco(const QDate& data)
{
    // An invalid date is stored as empty text.
    return data.isValid() ? data.toString(Qt::ISODate) : QString();
}

QDate DataDoBanco(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QDate();
    // Date and date-time values are taken as they are; only text is parsed.
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString texto = valor.toString().trimmed();
    // Only the first ten characters are tried as ISO, so "yyyy-MM-dd hh:mm:ss" still yields its
    // date; otherwise the text is tried as dd/mm/yyyy.
    QDate d = QDate::fromString(texto.left(10), Qt::ISODate);
    if (!d.isValid())
        d = DataDeTexto(texto);
    return d;
}

QString TextoJson(const QString& texto)
{
    QString r = QStringLiteral("\"");
    for (QChar c : texto) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r + QLatin1Char('"');
}

} // namespace quelta
