#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quelta::ColunasConfig {

// The columns of the single `config` row, described once: the schema, the
// new installation's row, the loaded layout, the layout window's save steps
// and the PABX configuration packages all read this table, so a new column
// is one entry here (and its binding to the layout in capture/CamposConfig).
struct Coluna
{
    const char* nome;   // as stored
    char tipo;          // 'I' whole number, 'T' text (as in the schema)
    const char* padrao; // what a new installation's row holds
    // Save step of the layout window (1-4; each step is written on its own,
    // and a PABX package is loaded in the same steps); 0: other windows
    // (caller-ID settings, equipment switch) write it.
    int passo;
    const char* pacote; // its column in a PABX configuration package, or null
    const char* significado;
};

const QList<Coluna>& colunas();
// The column of that name (any letter case), or null.
const Coluna* coluna(const QString& nome);

// "NAME TYPE, ..." in stored order, as the schema declares a table.
QString declaracao();
// The default as the value to store (a number for 'I').
QVariant padrao(const Coluna& c);

} // namespace quelta::ColunasConfig
