/*
 * Turns raw query values into report text with fixed Brazilian conventions that ignore the machine
 * locale. The formatters in the anonymous namespace do the digit grouping, signs and date or time
 * text. The public functions build on them, and `celula` dispatches on the column's `Formato`.
 * Money and percentages arrive as qint64 ten-thousandths, while other formats read the QVariant as
 * the query gave it.
 */
#include "reports/Formatos.h"

#include "data/Money.h"
#include "data/Valores.h"

#include <QDate>

namespace quelta::relatorios::Formatos {

namespace {

// Takes bare digits with no sign and inserts a point every three places from the right. For
// "1234567", i runs 4 then 1, giving "1234.567" and then "1.234.567".
QString comMilhar(QString digitos)
{
    for (int i = int(digitos.size()) - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return digitos;
}

QString inteiroComSinal(qint64 n, bool milhar)
{
    const bool negativo = n < 0;
    // Negating in quint64 keeps the most negative qint64 representable, and the sign is put back
    // as text before the grouped digits.
    const QString d = QString::number(negativo ? -static_cast<quint64>(n) : static_cast<quint64>(n));
    return (negativo ? QStringLiteral("-") : QString()) + (milhar ? comMilhar(d) : d);
}

// Two-place text of a ten-thousandths value, rounded ties to even.
QString duasCasas(qint64 decimilesimos, bool milhar)
{
    // Ten-thousandths are rounded to cents first. For example, -1234 becomes -12 cents, which
    // prints as "-0,12".
    const qint64 centavos = divideArredondandoPar(decimilesimos, 100);
    const bool negativo = centavos < 0;
    const quint64 absoluto = negativo ? -static_cast<quint64>(centavos) : static_cast<quint64>(centavos);
    const QString inteiros = QString::number(absoluto / 100);
    return (negativo ? QStringLiteral("-") : QString()) + (milhar ? comMilhar(inteiros) : inteiros) +
           QLatin1Char(',') + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString textoData(const QVariant& valor)
{
    const QDate d = DataDoBanco(valor);
    // When `DataDoBanco` gives no valid date, the raw value is shown as text instead of an empty
    // cell.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valor.toString();
}

QString textoHora(const QVariant& valor)
{
    const QString t = valor.toString().trimmed();
    // Only a bare four-character time gets a colon, so "0930" becomes "09:30". Any other text is
    // returned trimmed.
    if (t.size() == 4 && !t.contains(QLatin1Char(':')))
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    return t;
}

qint64 inteiroDe(const QVariant& valor)
{
    // A double is rounded to the nearest integer, so 2.6 gives 3.
    if (valor.typeId() == QMetaType::Double)
        return qRound64(valor.toDouble());
    return valor.toLongLong();
}

} // namespace

QString dinheiro(qint64 decimilesimos, bool milhar)
{
    return duasCasas(decimilesimos, milhar);
}

QString quantidade(qint64 n, bool milhar)
{
    return inteiroComSinal(n, milhar);
}

QString classe(const QString& codigo)
{
    const QString c = codigo.trimmed().toUpper();
    // An empty or blank code gives an empty name.
    if (c.isEmpty())
        return QString();
    // Only the first character decides the class, so " x9 " becomes "X9" and then "Local". An
    // unknown first character returns the cleaned code itself.
    switch (c.at(0).unicode()) {
    case '1':
    case 'X':
    case '4':
        return QStringLiteral("Local");
    case '3':
        return QStringLiteral("Regional");
    case '5':
    case '7':
    case '8':
        return QStringLiteral("Celular");
    case 'D':
    case 'L':
    case 'R':
    case '6':
        return QStringLiteral("DDD");
    case 'I':
    case 'N':
    case 'A':
    case 'T':
        return QStringLiteral("DDI");
    case 'C':
        return QStringLiteral("A Cobrar");
    case 'P':
        return QStringLiteral("Especial");
    case 'E':
        return QStringLiteral("Não Identificada");
    default:
        return c;
    }
}

QString mes(const QVariant& valor)
{
    static const char* const nomes[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    QDate d = DataDoBanco(valor);
    // When the value is not a date, its first seven characters are read as an ISO year-month. For
    // example, "2026-12" is parsed as "2026-12-01".
    if (!d.isValid()) {
        const QString t = valor.toString().trimmed();
        d = QDate::fromString(t.left(7) + QStringLiteral("-01"), Qt::ISODate);
    }
    if (!d.isValid())
        return valor.toString();
    // A valid QDate has a month from 1 to 12, so `month() - 1` always indexes inside `nomes`.
    return QString::fromLatin1(nomes[d.month() - 1]) + QLatin1Char('/') + QString::number(d.year());
}

QString nivel(const QVariant& valor)
{
    bool ok = false;
    const int n = valor.toString().trimmed().toInt(&ok);
    if (!ok)
        return valor.toString();
    static const char* const nomes[] = {"Administrador", "Supervisor", "Operador", "Consulta"};
    // A number outside 0..3 is shown bare, so "7" gives "7", while " 2 " gives "2 - Operador".
    if (n < 0 || n > 3)
        return QString::number(n);
    return QString::number(n) + QStringLiteral(" - ") + QString::fromLatin1(nomes[n]);
}

QString celula(const QVariant& valor, Formato formato, bool planilha)
{
    // An invalid or null value gives an empty cell in every format.
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (formato) {
    case Formato::Texto:
        return valor.toString();
    case Formato::Inteiro:
        return QString::number(inteiroDe(valor));
    case Formato::Quantidade:
        // In a spreadsheet (`planilha`), quantities and money drop the thousands points.
        return quantidade(inteiroDe(valor), !planilha);
    case Formato::Dinheiro:
        return dinheiro(valor.toLongLong(), !planilha);
    case Formato::Duracao:
        return FormataDuracao(inteiroDe(valor));
    case Formato::Data:
        return textoData(valor);
    case Formato::Hora:
        return textoHora(valor);
    case Formato::Classe:
        return classe(valor.toString());
    case Formato::SimNao: {
        const QString t = valor.toString().trimmed().toUpper();
        if (t == QLatin1String("S") || t == QLatin1String("1"))
            return QStringLiteral("Sim");
        if (t == QLatin1String("N") || t == QLatin1String("0"))
            return QStringLiteral("Não");
        return t;
    }
    case Formato::Percentual:
        // The value is a percentage in ten-thousandths, so 12345 prints as "1,23%".
        return duasCasas(valor.toLongLong(), false) + QLatin1Char('%');
    case Formato::Mes:
        return mes(valor);
    case Formato::Nivel:
        return nivel(valor);
    case Formato::Decimal: {
        // Decimals never get thousands points: 1234.5 gives "1234,50".
        QString t = QString::number(valor.toDouble(), 'f', 2);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    }
    // Reached only for a `Formato` value the switch does not list.
    return valor.toString();
}

QString mascaraNumero(const QString& numero)
{
    const QString t = numero.trimmed();
    // Text of four characters or fewer leaves just "****". For example, "12345678" gives
    // "****5678".
    return QStringLiteral("****") + t.mid(4);
}

} // namespace quelta::relatorios::Formatos
