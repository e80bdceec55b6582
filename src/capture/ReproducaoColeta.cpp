/*
 * Replays a collection file into the shared assembler, one line per passo call, optionally
 * rewriting the line's date fields to today first.
 */
#include "capture/ReproducaoColeta.h"

#include <QFileInfo>

namespace quelta::captura {

ReproducaoColeta::Passo ReproducaoColeta::passo()
{
    // The file opens lazily on the first passo after inicia. While it is missing, each call
    // returns SemArquivo and the replay stays active.
    if (!m_leitura.isOpen()) {
        if (!QFileInfo(m_arquivo).isFile())
            return Passo::SemArquivo;
        m_leitura.setFileName(m_arquivo);
        if (!m_leitura.open(QIODevice::ReadOnly))
            return Passo::SemArquivo;
    }
    QByteArray linha = m_leitura.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    // readLine also returns an empty array at the end of the file, so both the end and a blank
    // line finish the replay and close it.
    if (linha.isEmpty()) {
        fecha();
        return Passo::Terminou;
    }
    if (m_dataDeHoje)
        linha = comData(linha, m_config.layout, m_relogio.hoje());
    // The assembler's header mark is cleared before each line, so a previous header does not carry
    // over.
    m_montador.limpaCabecalho();
    for (const char c : linha)
        m_montador.RecebeCaracter(c);
    m_montador.RecebeCaracter(char(m_config.caracterFinal1));
    // When both end codes are equal, the code is sent only once.
    if (m_config.caracterFinal2 != m_config.caracterFinal1)
        m_montador.RecebeCaracter(char(m_config.caracterFinal2));
    return Passo::Alimentou;
}

void ReproducaoColeta::inicia(const QString& arquivo, bool dataDeHoje)
{
    fecha();
    m_arquivo = arquivo.isEmpty() ? m_padrao : arquivo;
    m_dataDeHoje = dataDeHoje;
    m_ativa = true;
}

void ReproducaoColeta::para()
{
    fecha();
    m_ativa = false;
}

QByteArray ReproducaoColeta::comData(QByteArray linha, const Layout& layout, const QDate& hoje)
{
    auto poe = [&](const CampoBilhete& c, const QString& formato4, const QString& formato2) {
        // A field that is absent, has no size or reaches past the line's end is skipped. A blank
        // field or one holding a non-digit is also left alone.
        if (!c.presente() || c.tam <= 0 || qsizetype(c.pos) - 1 + c.tam > linha.size())
            return;
        const QByteArray atual = linha.mid(c.pos - 1, c.tam).trimmed();
        for (char ch : atual)
            if (ch < '0' || ch > '9')
                return;
        if (atual.isEmpty())
            return;
        QByteArray novo = hoje.toString(c.tam >= 4 ? formato4 : formato2).toLatin1().right(c.tam);
        // Example: a 6-wide year field gets the 4-digit year padded with two leading spaces, and a
        // 2-wide one gets the year's last two digits.
        novo = novo.rightJustified(c.tam, ' ');
        linha.replace(c.pos - 1, c.tam, novo);
    };
    poe(layout.dia, QStringLiteral("dd"), QStringLiteral("dd"));
    poe(layout.mes, QStringLiteral("MM"), QStringLiteral("MM"));
    poe(layout.ano, QStringLiteral("yyyy"), QStringLiteral("yy"));
    return linha;
}

} // namespace quelta::captura
