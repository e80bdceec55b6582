#include "data/VersaoReferencia.h"

#include "data/Banco.h"

namespace quelta::VersaoReferencia {

const QStringList& tabelas()
{
    static const QStringList lista = {
        QStringLiteral("tarprest"), QStringLiteral("tarlocal"), QStringLiteral("tarhora"),
        QStringLiteral("tarddi"),   QStringLiteral("tarcddi"),  QStringLiteral("tarlocs"),
        QStringLiteral("tareslr"),  QStringLiteral("tarespc"),  QStringLiteral("tarnoml"),
        QStringLiteral("tarfer"),   QStringLiteral("tartaxas"), QStringLiteral("empresa")};
    return lista;
}

ErroBanco cria(const Banco& banco)
{
    QStringList colunas;
    for (const QString& t : tabelas())
        colunas << t + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    if (ErroBanco e = banco.executa(QStringLiteral("CREATE TABLE IF NOT EXISTS tarversao (%1) STRICT")
                                        .arg(colunas.join(QStringLiteral(", ")))))
        return e;
    if (ErroBanco e = banco.executa(QStringLiteral(
            "INSERT INTO tarversao (tarprest) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM tarversao)")))
        return e;
    static const char* const Eventos[][2] = {{"i", "INSERT"}, {"u", "UPDATE"}, {"d", "DELETE"}};
    for (const QString& t : tabelas()) {
        for (const auto& ev : Eventos) {
            const QString sql = QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_versao_%2 AFTER %3 ON %1 "
                                               "BEGIN UPDATE tarversao SET %1 = random(); END")
                                    .arg(t, QLatin1String(ev[0]), QLatin1String(ev[1]));
            if (ErroBanco e = banco.executa(sql))
                return e;
        }
    }
    return {};
}

QString consulta()
{
    // One text column: a result column costs more to a driver than the text does.
    static const QString sql = [] {
        QStringList partes;
        for (const QString& t : tabelas())
            partes << QStringLiteral("v.") + t;
        partes << QStringLiteral("s.schema_version");
        return QStringLiteral("SELECT %1 FROM tarversao v, pragma_schema_version s")
            .arg(partes.join(QStringLiteral(" || ',' || ")));
    }();
    return sql;
}

} // namespace quelta::VersaoReferencia
