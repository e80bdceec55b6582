/*
 * Builds lookup requests over the code tables (places, sectors, extensions, lines, special
 * numbers) and runs them for a search window: abre loads a request's rows into a snapshot, and
 * procura walks a column of it for typed text. Every request pairs alvo1 with result column 0 and
 * alvo2 with column 1. Query errors go to RelatorErros, while an empty result or a failed search
 * is shown as a message and reported as false or -1. m_ultima carries the last matching row from
 * one procura call to the next, so that a "next" search continues after it; abre resets it.
 */
#include "data/ConsultaGenerica.h"

#include "data/Banco.h"
#include "data/TrataErro.h"

namespace quelta {

namespace Consultas {

namespace {

// The SQL is fixed text with no parameters, so the parametros field keeps its default.
PedidoConsulta pedido(QString titulo, QString sql, const QString& chamador, const QString& alvo1,
                      const QString& alvo2)
{
    PedidoConsulta p;
    p.titulo = std::move(titulo);
    p.sql = std::move(sql);
    p.chamador = chamador;
    p.alvo1 = alvo1;
    p.coluna1 = 0;
    p.alvo2 = alvo2;
    p.coluna2 = 1;
    return p;
}

} // namespace

// Column aliases are quoted so they keep their case and accents on every back end.
PedidoConsulta Locais(const QString& chamador, const QString& alvoCodigo, const QString& alvoNome)
{
    // Every row of tarnoml is listed, ordered by code.
    return pedido(QStringLiteral("Locais"),
                  QStringLiteral("SELECT NUML AS \"Codigo\", NOME AS \"Nome da Cidade\", UF AS \"Estado\""
                                 " FROM tarnoml ORDER BY NUML"),
                  chamador, alvoCodigo, alvoNome);
}

PedidoConsulta Setores(const QString& chamador, const QString& alvoCodigo, const QString& alvoNome)
{
    return pedido(QStringLiteral("Setores"),
                  QStringLiteral("SELECT SETOR AS \"Codigo\", NOME AS \"Descrição do Setor\""
                                 " FROM tarsetor ORDER BY SETOR"),
                  chamador, alvoCodigo, alvoNome);
}

PedidoConsulta Ramais(const QString& chamador, const QString& alvoCodigo, const QString& alvoNome)
{
    // The WHERE acts as an inner join: an extension whose SETOR has no row in tarsetor is left out
    // of the list.
    return pedido(QStringLiteral("Ramais"),
                  QStringLiteral("SELECT a.RAMAL AS \"Codigo Ramal\", a.NOME AS \"Descrição do Ramal\","
                                 " a.SETOR AS \"Codigo Setor\", b.NOME AS \"Descrição do Setor\""
                                 " FROM tarrams a, tarsetor b WHERE a.SETOR = b.SETOR ORDER BY a.RAMAL"),
                  chamador, alvoCodigo, alvoNome);
}

PedidoConsulta Linhas(const QString& chamador, const QString& alvo1, const QString& alvo2)
{
    // Columns 0 and 1 here are the subscriber and the line number.
    return pedido(
        QStringLiteral("Linhas"),
        QStringLiteral("SELECT ASSINANTE AS \"Assinante\", LINHA AS \"No Linha\", numidc AS \"No IDC\","
                       " NUMPABX AS \"No PABX\" FROM tarlinha ORDER BY ASSINANTE"),
        chamador, alvo1, alvo2);
}

PedidoConsulta Especiais(const QString& chamador, const QString& alvoTelefone, const QString& alvoDescricao)
{
    // As with Ramais, a special number whose NUML has no place in tarnoml does not appear.
    return pedido(QStringLiteral("Especiais"),
                  QStringLiteral("SELECT a.TELEFONE AS \"Telefone\", a.DESCRICAO AS \"Descrição\","
                                 " a.NUML AS \"Cod Local\", b.NOME AS \"Descrição Local\""
                                 " FROM tarespc a, tarnoml b WHERE a.NUML = b.NUML ORDER BY a.TELEFONE"),
                  chamador, alvoTelefone, alvoDescricao);
}

} // namespace Consultas

const QString ConsultaGenerica::NaoHaRegistros = QStringLiteral("Não há registro(s) para esta pesquisa.");

ConsultaGenerica::ConsultaGenerica(const Banco& banco, RelatorErros& erros) : m_banco(banco), m_erros(erros)
{
}

QString ConsultaGenerica::legenda(const QString& titulo)
{
    // Example: for "Locais" the result is "Demonstrativo da Tabela de -  Locais", with two spaces,
    // because a space is added after the prefix's own trailing space.
    return QStringLiteral("Demonstrativo da Tabela de - ") + QLatin1Char(' ') + titulo;
}

bool ConsultaGenerica::abre(const PedidoConsulta& pedido)
{
    // Cleared first, so that a later "next" search never starts past the end of a new or failed
    // result.
    m_ultima = -1;
    if (const ErroBanco e = m_banco.consulta(pedido.sql, pedido.parametros, &m_registros)) {
        m_erros.TrataErro(pedido.rotuloErro(), e);
        return false;
    }
    if (m_registros.vazio()) {
        m_erros.mensagens().mostra(NaoHaRegistros, Mensagens::Icone::Erro);
        return false;
    }
    return true;
}

namespace {

// "SAO" finds "SÃO PAULO": names are often typed without their accents.
QString semAcentos(const QString& texto)
{
    // NFD splits "Ã" into "A" plus a combining tilde; dropping the non-spacing marks turns "SÃO"
    // into "SAO".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString saida;
    saida.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            saida.append(c);
    return saida;
}

} // namespace

bool ConsultaGenerica::confere(const QString& celula, const QString& texto, Modo modo)
{
    // Both sides are stripped, so a search for "são" also finds a cell holding "SAO".
    const QString c = semAcentos(celula);
    const QString t = semAcentos(texto);
    switch (modo) {
    case Modo::Igual:
        return c.compare(t, Qt::CaseInsensitive) == 0;
    case Modo::Inicio:
        return c.startsWith(t, Qt::CaseInsensitive);
    case Modo::QualquerParte:
        return c.contains(t, Qt::CaseInsensitive);
    }
    // Reached only for a value outside the three modes.
    return false;
}

int ConsultaGenerica::procura(int linhas, const std::function<QString(int)>& celula, const QString& texto,
                              Modo modo, bool proxima, const QString& nomeColuna)
{
    // Example: after a match on row 3, a "next" search starts at row 4; with m_ultima at -1 it
    // starts at row 0.
    const int inicio = proxima ? m_ultima + 1 : 0;
    for (int l = std::max(0, inicio); l < linhas; ++l) {
        if (confere(celula(l), texto, modo)) {
            m_ultima = l;
            return l;
        }
    }
    // After a miss the position is cleared, so the next "next" search starts again from the first
    // row.
    m_ultima = -1;
    m_erros.mensagens().mostra(QStringLiteral("Texto não encontrado em ") + nomeColuna,
                               Mensagens::Icone::Erro);
    return -1;
}

} // namespace quelta
