/*
 * Text helpers for cutting records: filtering digits, taking fields by 1-based position and
 * length, a lenient integer parser and matching lines against eliminated texts. Only ASCII "0"-"9"
 * count as digits, which keeps every helper consistent.
 */
#include "capture/TextoBilhete.h"

#include <limits>

namespace quelta {

namespace {
bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString SoDigitos(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto)
        if (ehDigito(c))
            s += c;
    return s;
}

QString DigitosIniciais(const QString& texto)
{
    qsizetype n = 0;
    while (n < texto.size() && ehDigito(texto.at(n)))
        ++n;
    return texto.left(n);
}

QString CortaCampoBruto(const QString& linha, const CampoBilhete& campo)
{
    // Positions are 1-based: pos 3 and tam 4 on "ABCDEFGH" give "CDEF". A field that runs past the
    // end is shortened by mid, and pos equal to the line length gives its last character.
    if (campo.pos <= 0 || campo.tam <= 0 || campo.pos > linha.size())
        return QString();
    return linha.mid(campo.pos - 1, campo.tam);
}

QString CortaCampo(const QString& linha, const CampoBilhete& campo)
{
    return CortaCampoBruto(linha, campo).trimmed();
}

qint64 ValorNumerico(const QString& texto, bool* ok)
{
    if (ok)
        *ok = true;
    qsizetype i = 0;
    // Blanks are skipped only before the sign here, but the loop below also skips blanks between
    // digits: " -1 234x" gives -1234.
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) {
        negativo = texto.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char(' '))
            continue;
        if (!ehDigito(c))
            break;
        v = v * 10 + (c.unicode() - '0');
        // The check comes after each digit, so v never gets far past the 32-bit limit. The
        // magnitude is limited too, so "-2147483648" gives 0 with ok false.
        if (v > std::numeric_limits<qint32>::max()) {
            if (ok)
                *ok = false;
            return 0;
        }
    }
    return negativo ? -v : v;
}

bool SoTemDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!ehDigito(c))
            return false;
    return true;
}

bool LinhaEliminada(const QString& linha, const std::array<QString, 5>& eliminados)
{
    for (const QString& texto : eliminados) {
        // An unused slot would otherwise be "contained" in every line.
        if (texto.trimmed().isEmpty())
            continue;
        if (linha.contains(texto, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace quelta
