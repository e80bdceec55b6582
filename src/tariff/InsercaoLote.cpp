/*
 * Appends rows to a target table by staging them in the temporary table carga_lote and then moving
 * them over in one ordered INSERT ... SELECT. acrescenta queues each row behind its number, and
 * once a full group is queued descarrega writes it in one multi-row statement. conclui writes any
 * partial group, moves everything into the target and drops the temporary table. The carga_linha
 * column carries each row's number, so the move keeps the given order and a refused row can be
 * named. Each step runs under a savepoint, so a failure can be retried row by row inside the
 * caller's transaction.
 */
#include "tariff/InsercaoLote.h"

#include "data/Banco.h"
#include "data/ConsultaPreparada.h"

#include <utility>

namespace quelta {

const QString InsercaoEmLote::Temporaria = QStringLiteral("carga_lote");

namespace {

// Values bound per statement into the temporary table: the driver looks each
// placeholder up by name, so a statement costs the square of its values; a
// few hundred spare the per-statement work without paying that.
constexpr int ValoresPorComando = 250;

} // namespace

// Rows per statement keep the bound values near 250. With 4 columns each row binds 5 values,
// giving 50 rows and 250 values. With 250 or more columns the division gives 0, so the result is
// raised to 1 row.
InsercaoEmLote::InsercaoEmLote(Banco& banco, QString tabela, QStringList colunas)
    : m_banco(banco), m_tabela(std::move(tabela)), m_colunas(std::move(colunas)),
      m_porComando(std::max(1, ValoresPorComando / int(m_colunas.size() + 1))),
      m_insereTemporaria(insercaoVarias(m_porComando))
{
}

// One "(?,...)" group per row, with carga_linha first: 2 rows of columns a,b give "INSERT INTO
// carga_lote (carga_linha, a, b) VALUES (?,?,?),(?,?,?)".
QString InsercaoEmLote::insercaoVarias(int linhas) const
{
    QStringList colunas = m_colunas;
    colunas.prepend(QStringLiteral("carga_linha"));
    const QString uma = QLatin1Char('(') +
                        QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(Temporaria, colunas.join(QStringLiteral(", ")), QStringList(linhas, uma).join(QLatin1Char(',')));
}

QString InsercaoEmLote::insercaoNoDestino() const
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(m_tabela, m_colunas.join(QStringLiteral(", ")),
             QStringList(m_colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

ErroBanco InsercaoEmLote::acrescenta(const QVariantList& valores, int numero)
{
    // Made on the first row, after dropping any table of that name left from an earlier load.
    if (!m_criada) {
        // Same columns and types as the target, no index, no trigger.
        if (ErroBanco e = m_banco.executa(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Temporaria)))
            return e;
        if (ErroBanco e =
                m_banco.executa(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT 0 AS carga_linha, %2 "
                                               "FROM %3 WHERE 1 = 0")
                                    .arg(Temporaria, m_colunas.join(QStringLiteral(", ")), m_tabela)))
            return e;
        m_criada = true;
    }
    // A row shorter than the column list is padded with null values by value(c).
    m_pendentes << numero;
    for (int c = 0; c < m_colunas.size(); ++c)
        m_pendentes << valores.value(c);
    // Writes only once a full group of m_porComando rows is queued.
    if (m_pendentes.size() < m_porComando * (m_colunas.size() + 1))
        return {};
    return descarrega();
}

ErroBanco InsercaoEmLote::descarrega()
{
    if (m_pendentes.isEmpty())
        return {};
    const int linhas = int(m_pendentes.size()) / int(m_colunas.size() + 1);
    // A server checks the types already here, and a failed statement spoils
    // the whole transaction there: kept apart so the refused row can be named.
    if (ErroBanco e = m_banco.executa(QStringLiteral("SAVEPOINT insercao_grupo")))
        return e;
    ErroBanco erro;
    // A full group reuses the statement text built once in the constructor; a partial group, which
    // only conclui can leave, builds its own.
    if (linhas == m_porComando) {
        ConsultaPreparada q = ConsultaPreparada::prepara(m_banco, m_insereTemporaria);
        if (!q.valida())
            return q.erro();
        for (const QVariant& v : std::as_const(m_pendentes))
            q.liga(v);
        if (!q.executa())
            erro = q.erro();
    } else {
        erro = m_banco.executa(insercaoVarias(linhas), m_pendentes);
    }
    if (erro.ok()) {
        m_pendentes.clear();
        m_linhas += linhas;
        return m_banco.executa(QStringLiteral("RELEASE SAVEPOINT insercao_grupo"));
    }
    if (ErroBanco e = m_banco.executa(QStringLiteral("ROLLBACK TO SAVEPOINT insercao_grupo")))
        return e;
    // After the rollback the group's rows are retried one per statement, and the first one refused
    // is named with its error.
    const QList<QVariant> pendentes = std::exchange(m_pendentes, {});
    const int largura = int(m_colunas.size() + 1);
    for (int i = 0; i < linhas; ++i) {
        const QVariantList l = pendentes.mid(i * largura, largura);
        if (ErroBanco e = m_banco.executa(insercaoVarias(1), l)) {
            m_recusada = l.at(0).toInt();
            return e;
        }
    }
    // Every row passed alone, so the group's first row is named with the group's error.
    m_recusada = pendentes.value(0).toInt();
    return erro;
}

// Does nothing when no row was added. On success the temporary table is dropped and m_criada
// cleared, so a later acrescenta creates the table again.
ErroBanco InsercaoEmLote::conclui()
{
    if (!m_criada)
        return {};
    if (ErroBanco e = descarrega())
        return e;
    const QString colunas = m_colunas.join(QStringLiteral(", "));
    if (ErroBanco e = m_banco.executa(QStringLiteral("SAVEPOINT insercao_lote")))
        return e;
    const ErroBanco erro =
        m_banco.executa(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY carga_linha")
                            .arg(m_tabela, colunas, Temporaria));
    if (erro.ok()) {
        m_gravadas += m_linhas;
        if (ErroBanco e = m_banco.executa(QStringLiteral("RELEASE SAVEPOINT insercao_lote")))
            return e;
        m_criada = false;
        return m_banco.executa(QStringLiteral("DROP TABLE %1").arg(Temporaria));
    }

    // Which row was it? Undone, the rows go in one at a time.
    if (ErroBanco e = m_banco.executa(QStringLiteral("ROLLBACK TO SAVEPOINT insercao_lote")))
        return e;
    Registros linhas;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT carga_linha, %1 FROM %2 ORDER BY carga_linha").arg(colunas, Temporaria),
            {}, &linhas))
        return e;
    // The staged rows are read back with their numbers and inserted into the target one at a time,
    // and the first refused one is named.
    const QString uma = insercaoNoDestino();
    for (const QVariantList& l : linhas.linhas()) {
        if (ErroBanco e = m_banco.executa(uma, l.mid(1))) {
            m_recusada = l.at(0).toInt();
            return e;
        }
    }
    // Refused together but not one by one: name the first row.
    m_recusada = linhas.vazio() ? -1 : linhas.valor(0, 0).toInt();
    return erro;
}

} // namespace quelta
