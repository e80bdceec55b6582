/*
 * Holds the six call groups in one list built on first use, in the same order as the Id enum, so a
 * lookup by id indexes the list directly and a lookup by command-line word scans it.
 */
#include "tools/GruposChamada.h"

namespace quelta {

const QList<GrupoChamada>& gruposChamada()
{
    // Each entry must sit at the position of its own id, because grupoChamada indexes the list by
    // int(id); class "3" is listed under both Local and Regional.
    static const QList<GrupoChamada> grupos = {
        {GrupoChamada::Local, QStringLiteral("Local"), QStringLiteral("local"),
         {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("4"), QStringLiteral("3")}},
        {GrupoChamada::Regional, QStringLiteral("Regional"), QStringLiteral("regional"), {QStringLiteral("3")}},
        {GrupoChamada::Celular, QStringLiteral("Celular"), QStringLiteral("celular"),
         {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8")}},
        {GrupoChamada::Ddd, QStringLiteral("DDD"), QStringLiteral("ddd"),
         {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("6")}},
        {GrupoChamada::Ddi, QStringLiteral("DDI"), QStringLiteral("ddi"),
         {QStringLiteral("I"), QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("T")}},
        {GrupoChamada::Especial, QStringLiteral("Especial"), QStringLiteral("especial"), {QStringLiteral("P")}},
    };
    return grupos;
}

const GrupoChamada& grupoChamada(GrupoChamada::Id id)
{
    // Quantidade counts the groups and lies past the last entry, so it is not a group id to pass
    // here.
    return gruposChamada().at(int(id));
}

const GrupoChamada* grupoPorChave(const QString& chave)
{
    // The word is trimmed and compared ignoring case, so " DDD " finds the Ddd group; the returned
    // pointer refers to the static list and stays valid.
    for (const GrupoChamada& g : gruposChamada())
        if (g.chave.compare(chave.trimmed(), Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

} // namespace quelta
