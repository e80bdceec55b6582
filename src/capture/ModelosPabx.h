#pragma once

#include "capture/PacotePabx.h"
#include "data/ErroBanco.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quelta {

// The library of PABX models: a text file of [name.dbf] blocks of "COLUMN = value"
// lines ('#' starts a comment) turned into one-row model files.
struct ModeloPabx
{
    QString arquivo; // file name of the model, e.g. "NEC_SL1100.dbf"
    PacotePabx pacote;
};

ErroBanco LeModelosPabx(const QString& texto, QList<ModeloPabx>* saida);
// Writes every model of `arquivoTexto` into `pastaDestino`.
ErroBanco GeraModelosPabx(const QString& arquivoTexto, const QString& pastaDestino,
                          QStringList* gerados = nullptr);

} // namespace quelta
