/*
 * Produces the SQL text that differs between SQLite and PostgreSQL; each method tests postgres()
 * and returns one form or the other. criaTabela and criaIndice turn Esquema declarations into DDL,
 * and criaMarcas, marcasPresentes and consultaMarcas build, check and read the tarversao change
 * marks and their triggers, using the same trigger names. Table, column and index names are pasted
 * into the text as given; only contaTabela and colunasDeclaradas take a bound parameter.
 */
#include "data/Dialeto.h"

namespace quelta {

namespace {

// The short code becomes the trigger name's suffix and the word its event, giving names such as
// tarddi_versao_i.
const char* const EventosSqlite[][2] = {{"i", "INSERT"}, {"u", "UPDATE"}, {"d", "DELETE"}};

// Wraps each name in single quotes as it is, for example {"a", "b"} gives "'a', 'b'".
QString lista(const QStringList& nomes)
{
    QStringList partes;
    for (const QString& n : nomes)
        partes << QLatin1Char('\'') + n + QLatin1Char('\'');
    return partes.join(QStringLiteral(", "));
}

} // namespace

QString Dialeto::nome() const
{
    return postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString Dialeto::tipoColuna(Esquema::TipoColuna tipo) const
{
    using T = Esquema::TipoColuna;
    if (postgres()) {
        // Whole numbers as wide as SQLite's, money and rates exact.
        switch (tipo) {
        case T::Inteiro:
            return QStringLiteral("bigint");
        case T::Texto:
            return QStringLiteral("text");
        case T::Decimal:
            return QStringLiteral("numeric");
        case T::Dinheiro:
            return QStringLiteral("numeric(19,4)");
        case T::Data:
            return QStringLiteral("date");
        case T::Contador:
            return QStringLiteral("bigserial");
        }
    }
    switch (tipo) {
    case T::Inteiro:
    case T::Contador:
        return QStringLiteral("INTEGER");
    case T::Decimal:
    case T::Dinheiro:
        return QStringLiteral("REAL");
    case T::Texto:
    case T::Data:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("TEXT");
}

QString Dialeto::criaTabela(const Esquema::Tabela& tabela) const
{
    QStringList colunas;
    for (const Esquema::Coluna& c : tabela.colunas) {
        // Clauses go in this order: type, key or UNIQUE, NOT NULL, then DEFAULT, whose padrao is
        // pasted in as an SQL expression.
        QString def = c.nome + QLatin1Char(' ') + tipoColuna(c.tipo);
        // On PostgreSQL the counter is only UNIQUE because the primary key is the rowid column
        // added below.
        if (c.tipo == Esquema::TipoColuna::Contador)
            // SQLite's counter is the row address itself; AUTOINCREMENT keeps a
            // deleted number from coming back.
            def += postgres() ? QStringLiteral(" UNIQUE") : QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        if (c.obrigatoria)
            def += QStringLiteral(" NOT NULL");
        if (!c.padrao.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.padrao;
        colunas << def;
    }
    if (postgres())
        colunas << colunaLinha() + QStringLiteral(" bigserial PRIMARY KEY");
    // For example, table x with one Inteiro column a on SQLite gives "CREATE TABLE x (\n  a
    // INTEGER\n) STRICT".
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)%3")
        .arg(tabela.nome, colunas.join(QStringLiteral(",\n  ")),
             postgres() ? QString() : QStringLiteral(" STRICT"));
}

QString Dialeto::criaIndice(const QString& tabela, const Esquema::Indice& indice) const
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(indice.unico ? QStringLiteral("UNIQUE ") : QString(), indice.nome, tabela,
             indice.colunas.join(QStringLiteral(", ")));
}

QStringList Dialeto::criaControleVersao() const
{
    // SQLite keeps the version in its file header, so there is nothing to create; PostgreSQL gets
    // a one-row table starting at 0.
    if (!postgres())
        return {};
    return {QStringLiteral("CREATE TABLE esquema_versao (versao integer NOT NULL)"),
            QStringLiteral("INSERT INTO esquema_versao (versao) VALUES (0)")};
}

QString Dialeto::leVersao() const
{
    return postgres() ? QStringLiteral("SELECT versao FROM esquema_versao") : QStringLiteral("PRAGMA user_version");
}

QString Dialeto::gravaVersao(int versao) const
{
    // The UPDATE has no WHERE because esquema_versao holds a single row.
    return postgres() ? QStringLiteral("UPDATE esquema_versao SET versao = %1").arg(versao)
                      : QStringLiteral("PRAGMA user_version = %1").arg(versao);
}

QString Dialeto::contaTabela() const
{
    // Both forms compare lower-cased names, since PostgreSQL stores unquoted names in lower case.
    return postgres() ? QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables"
                                       " WHERE schemaname = current_schema() AND tablename = lower(?)")
                      : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = "
                                       "lower(?)");
}

QString Dialeto::contaObjetos() const
{
    // pg_class counts the tables, indexes, sequences and views of the current schema; pg_proc adds
    // its functions. SQLite leaves out its own internal sqlite objects.
    if (postgres())
        return QStringLiteral(
            "SELECT (SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
            " ON n.oid = c.relnamespace WHERE n.nspname = current_schema())"
            " + (SELECT count(*) FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n"
            " ON n.oid = p.pronamespace WHERE n.nspname = current_schema())");
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite%'");
}

QString Dialeto::colunasDeclaradas() const
{
    // to_regclass gives null for an unknown table, so the query returns no rows instead of
    // failing; attnum > 0 skips system columns. The listed columns include the added rowid.
    if (postgres())
        return QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a"
                              " WHERE a.attrelid = to_regclass(lower(?)) AND a.attnum > 0 AND NOT a.attisdropped"
                              " ORDER BY a.attnum");
    return QStringLiteral("SELECT name, type FROM pragma_table_info(?)");
}

QStringList Dialeto::criaMarcas(const QStringList& tabelas) const
{
    QStringList colunas;
    for (const QString& t : tabelas)
        colunas << t + (postgres() ? QStringLiteral(" bigint NOT NULL DEFAULT 0")
                                   : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
    QStringList sql;
    // IF NOT EXISTS and the guarded INSERT let this run again and still leave exactly one row;
    // tabelas must not be empty, since its first name fills that row.
    sql << QStringLiteral("CREATE TABLE IF NOT EXISTS tarversao (%1)%2")
               .arg(colunas.join(QStringLiteral(", ")), postgres() ? QString() : QStringLiteral(" STRICT"));
    sql << QStringLiteral("INSERT INTO tarversao (%1) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM tarversao)")
               .arg(tabelas.first());
    if (!postgres()) {
        // Random stamps, not a counter: a rolled-back change never looks like a later committed one.
        for (const QString& t : tabelas)
            for (const auto& ev : EventosSqlite)
                sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_versao_%2 AFTER %3 ON %1 "
                                      "BEGIN UPDATE tarversao SET %1 = random(); END")
                           .arg(t, QLatin1String(ev[0]), QLatin1String(ev[1]));
        return sql;
    }
    // A sequence never hands out a number twice, even to a transaction that rolls back.
    // One trigger per statement is enough: the mark only has to move.
    sql << QStringLiteral("CREATE SEQUENCE IF NOT EXISTS tarversao_marca");
    sql << QStringLiteral("CREATE OR REPLACE FUNCTION tarversao_marca() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                          "BEGIN\n"
                          "  EXECUTE format('UPDATE tarversao SET %I = nextval(''tarversao_marca'')', TG_TABLE_NAME);\n"
                          "  RETURN NULL;\n"
                          "END\n"
                          "$$");
    for (const QString& t : tabelas) {
        // The trigger is dropped and re-created so a second run leaves one trigger per table;
        // TRUNCATE is listed because row triggers do not see it.
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1_versao ON %1").arg(t);
        sql << QStringLiteral("CREATE TRIGGER %1_versao AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1"
                              " FOR EACH STATEMENT EXECUTE FUNCTION tarversao_marca()")
                   .arg(t);
    }
    return sql;
}

QString Dialeto::marcasPresentes(const QStringList& tabelas) const
{
    // Builds the same names criaMarcas gives the triggers: one per table on PostgreSQL, three on
    // SQLite, so two SQLite tables expect 6.
    QStringList gatilhos;
    for (const QString& t : tabelas) {
        if (postgres())
            gatilhos << t + QStringLiteral("_versao");
        else
            for (const auto& ev : EventosSqlite)
                gatilhos << t + QStringLiteral("_versao_") + QLatin1String(ev[0]);
    }
    if (postgres())
        return QStringLiteral("SELECT count(*) = %1 AND to_regclass('tarversao') IS NOT NULL"
                              " FROM pg_catalog.pg_trigger g JOIN pg_catalog.pg_class c ON c.oid = g.tgrelid"
                              " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                              " WHERE n.nspname = current_schema() AND g.tgname IN (%2)")
            .arg(gatilhos.size())
            .arg(lista(gatilhos));
    // %1 takes the count and %2 the list: arg fills the lowest-numbered marker first, wherever it
    // sits in the text.
    return QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%2)) = %1"
                          " AND (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tarversao') = 1")
        .arg(gatilhos.size())
        .arg(lista(gatilhos));
}

QString Dialeto::consultaMarcas(const QStringList& tabelas) const
{
    QStringList partes;
    for (const QString& t : tabelas)
        partes << QStringLiteral("v.") + t;
    if (!postgres()) {
        partes << QStringLiteral("s.schema_version");
        return QStringLiteral("SELECT %1 FROM tarversao v, pragma_schema_version s")
            .arg(partes.join(QStringLiteral(" || ',' || ")));
    }
    // A table dropped and created again has a new oid (and has lost its trigger).
    QStringList oids;
    for (const QString& t : tabelas)
        oids << QStringLiteral("to_regclass('%1')::oid::bigint").arg(t);
    // The table oids are summed into one value; a missing table makes to_regclass null, and with
    // it the whole text.
    partes << QLatin1Char('(') + oids.join(QStringLiteral(" + ")) + QLatin1Char(')');
    return QStringLiteral("SELECT %1 FROM tarversao v").arg(partes.join(QStringLiteral(" || ',' || ")));
}

QString Dialeto::espera(int milissegundos) const
{
    // A negative wait is treated as 0.
    const int ms = qMax(0, milissegundos);
    // 0 would mean "wait for ever" on PostgreSQL; SQLite's 0 means "do not wait".
    return postgres() ? QStringLiteral("SET lock_timeout = %1").arg(qMax(1, ms))
                      : QStringLiteral("PRAGMA busy_timeout = %1").arg(ms);
}

QString Dialeto::insercaoComLinha(const QString& insercao) const
{
    // The new row's rowid comes back as the INSERT's only result column.
    return postgres() ? insercao + QStringLiteral(" RETURNING ") + colunaLinha() : insercao;
}

QString Dialeto::ano(const QString& coluna) const
{
    // SQLite keeps dates as "yyyy-mm-dd" text: characters 1 to 4 are the year, 6 and 7 the month,
    // 9 and 10 the day.
    return postgres() ? QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(coluna)
                      : QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(coluna);
}

QString Dialeto::mes(const QString& coluna) const
{
    return postgres() ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(coluna)
                      : QStringLiteral("CAST(substr(%1, 6, 2) AS INTEGER)").arg(coluna);
}

QString Dialeto::dia(const QString& coluna) const
{
    return postgres() ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(coluna)
                      : QStringLiteral("CAST(substr(%1, 9, 2) AS INTEGER)").arg(coluna);
}

QString Dialeto::textoData(const QString& coluna) const
{
    // On SQLite the column already holds the text in this form.
    return postgres() ? QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(coluna) : coluna;
}

} // namespace quelta
