#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace quelta {

// Value helpers shared by every window and the capture path. Pure functions:
// the widget bindings in the GUI call them.

// The default when the value is null or empty text; otherwise the value
// itself (a decimal value as a double).
QVariant ValorPadrao(const QVariant& valor, const QVariant& padrao);
// "," becomes "."; the number at the start of the text is read (blanks
// skipped, stops at the first other character); no leading number gives 0.
double ConverteNumero(const QString& texto);
// "HH:MM:SS" from seconds; hours may have more than two digits.
QString FormataDuracao(qint64 segundos);
// Trimmed, reduced to "0"-"9" and "A"-"Z", left-padded with `preenche`
// (empty means "0") to `largura`, or cut to its first `largura` characters.
QString AlinhaCodigo(const QString& texto, int largura, const QString& preenche = QString());

// Text rule of the numeric filter boxes (applied on every change): numeric
// text loses its points (thousands separators); text that begins with a
// non-zero number becomes that number (decimal comma); anything else is emptied.
QString LimpaNumero(const QString& texto);
// Key filter of money and rate boxes: returns the key to accept or 0 to refuse.
// Accepts digits, backspace (8) and one comma (44), never a comma into an empty box.
int FiltraTeclaValor(int tecla, const QString& textoAtual);
QString Maiusculas(const QString& texto);
// A stored value as the program shows it: null as empty text, decimals with
// a comma and at most four places.
QString TextoValor(const QVariant& valor);
QString Minusculas(const QString& texto);
// Date completion of the date boxes: "05" -> 05/current month/current year,
// "0503" -> 05/03/current year, "05032004" -> 05/03/2004. Invalid or empty:
// no value (the box shows "Data Invalida.").
std::optional<QString> ValidaData(const QString& texto, const QDate& hoje);

// Two-digit years: yy < 30 is 20yy, else 19yy.
int AnoCompleto(int ano);
// "dd/mm/yyyy" (or dd/mm/yy) to a date; invalid QDate when it is not one.
QDate DataDeTexto(const QString& texto);
// ISO text stored in the database <-> the date.
QString DataParaBanco(const QDate& data);
QDate DataDoBanco(const QVariant& valor);

// A JSON string literal, quotes included: quote, backslash and control
// characters escaped, everything else (accents too) as it is.
QString TextoJson(const QString& texto);

} // namespace quelta
