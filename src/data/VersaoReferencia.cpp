#include "data/VersaoReferencia.h"

#include "data/Banco.h"
#include "data/Dialeto.h"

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
    // All or nothing: a trigger half in place would hide changes.
    Transacao t(banco);
    for (const QString& sql : banco.dialeto().criaMarcas(tabelas()))
        if (ErroBanco e = banco.executa(sql))
            return e;
    return t.iniciada() ? t.confirma() : ErroBanco{};
}

ErroBanco presentes(const Banco& banco, bool* saida)
{
    *saida = false;
    QVariant v;
    if (ErroBanco e = banco.escalar(banco.dialeto().marcasPresentes(tabelas()), {}, &v))
        return e;
    *saida = v.toBool();
    return {};
}

QString consulta(const Banco& banco)
{
    // One text column: a result column costs more to a driver than the text does.
    static const QString sqlite = Dialeto(Dialeto::Tipo::Sqlite).consultaMarcas(tabelas());
    static const QString postgres = Dialeto(Dialeto::Tipo::Postgres).consultaMarcas(tabelas());
    return banco.dialeto().postgres() ? postgres : sqlite;
}

QString consulta()
{
    static const QString sqlite = Dialeto(Dialeto::Tipo::Sqlite).consultaMarcas(tabelas());
    return sqlite;
}

} // namespace quelta::VersaoReferencia
