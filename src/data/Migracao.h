#pragma once

#include "data/ErroBanco.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quelta {

class Banco;

// Moves a program folder's SQLite database to an empty PostgreSQL database:
// every table copied in one transaction (rows, row addresses and counters as
// they were), each table's row count and the sum of each of its money and
// decimal columns checked on both sides, and only then is bilvora.ini pointed
// at the new database. The old file is kept as it was.
namespace Migracao {

struct Conferencia
{
    QString tabela;
    qint64 linhas = 0;
    // "COLUNA=soma" of each money and decimal column, as both sides gave it.
    QStringList somas;
};

// Copies every table of `origem` (an SQLite database of the current version)
// into `destino` (an empty PostgreSQL database) and checks them; all or
// nothing. `origem` is held for writing meanwhile, so no call stored by a
// collector can slip in after its table was copied.
ErroBanco copia(const Banco& origem, const Banco& destino, QList<Conferencia>* conferencia,
                const std::function<void(const Conferencia&)>& progresso = {});

// The whole move of the folder `pasta` to `endereco`. `arquivoAntigo` receives
// the path of the old database file.
ErroBanco migraPasta(const QString& pasta, const QString& endereco, QList<Conferencia>* conferencia,
                     QString* arquivoAntigo = nullptr,
                     const std::function<void(const Conferencia&)>& progresso = {});

} // namespace Migracao
} // namespace quelta
