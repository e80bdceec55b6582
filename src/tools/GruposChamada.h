#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {

// The groups of stored call classes that repricing selects and totals. Class
// "3" belongs to both Local and Regional; "C" (collect) and "2" to none.
struct GrupoChamada
{
    enum Id
    {
        Local,
        Regional,
        Celular,
        Ddd,
        Ddi,
        Especial,
        Quantidade
    };
    Id id;
    QString nome;  // as the window shows it: "Local", "DDD"
    QString chave; // as the command line names it: "local", "ddd"
    QStringList tipos;
};

// The six groups in the order the windows list them.
const QList<GrupoChamada>& gruposChamada();
const GrupoChamada& grupoChamada(GrupoChamada::Id id);
// The group a command-line word names, or nullptr.
const GrupoChamada* grupoPorChave(const QString& chave);

} // namespace quelta
