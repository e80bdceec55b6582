/*
 * Terminal form of Mensagens: mostra writes each message line to the output file prefixed by its
 * severity and counts errors, and pergunta prints the question and reads an s/n answer from the
 * input, answering no when there is no terminal to ask.
 */
#include "cli/MensagensCli.h"

#include <QStringList>
#include <QTextStream>

#include <unistd.h>

namespace quelta::cli {

namespace {

// Error gets "erro: ", warning and exclamation get "aviso: ", and any other icon gets no prefix.
QString prefixo(Mensagens::Icone icone)
{
    switch (icone) {
    case Mensagens::Icone::Erro:
        return QStringLiteral("erro: ");
    case Mensagens::Icone::Aviso:
    case Mensagens::Icone::Exclamacao:
        return QStringLiteral("aviso: ");
    default:
        return QString();
    }
}

// Messages built for a dialog end lines with CR (the error report does);
// on a terminal each becomes a line of its own.
QStringList linhas(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Trailing line ends are dropped so no empty line is printed: "x\r\ny\r" becomes "x\ny\n",
    // then "x\ny", and splits into "x" and "y".
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

} // namespace

MensagensCli::MensagensCli(FILE* saida, FILE* entrada) : m_saida(saida), m_entrada(entrada) {}

void MensagensCli::mostra(const QString& texto, Icone icone, const QString& titulo)
{
    // Errors are counted on every call with the error icon, whatever the text.
    if (icone == Icone::Erro)
        ++m_erros;
    QTextStream out(m_saida);
    const QString p = prefixo(icone);
    if (!titulo.isEmpty())
        out << p << titulo << "\n";
    for (const QString& l : linhas(texto))
        out << p << l << "\n";
    out.flush();
}

bool MensagensCli::pergunta(const QString& texto, const QString& titulo)
{
    QTextStream out(m_saida);
    if (!titulo.isEmpty())
        out << titulo << "\n";
    for (const QString& l : linhas(texto))
        out << l << "\n";
    // With no input, or input from a pipe or file, the answer is no without reading, so a script
    // never waits for a reply.
    if (!m_entrada || !isatty(fileno(m_entrada))) {
        out << "(sem terminal: resposta Não)\n";
        return false;
    }
    out << "(s/n) ";
    out.flush();
    char buffer[64] = {};
    // End of input or a read failure also counts as no.
    if (!fgets(buffer, sizeof buffer, m_entrada))
        return false;
    // Only "s" or "sim", after trimming and lowering the case, mean yes: "S\n" is yes, while "y"
    // or "não" is no.
    const QString resposta = QString::fromLocal8Bit(buffer).trimmed().toLower();
    return resposta == QLatin1String("s") || resposta == QLatin1String("sim");
}

} // namespace quelta::cli
