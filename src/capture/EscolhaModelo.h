#pragma once

#include "capture/Layout.h"

#include <QString>
#include <QStringList>

namespace quelta {

class Mensagens;

// The PABX models a program folder offers to the layout window: the *.dbf
// files beside the program, one of which fills the record fields of a layout
// being edited.
enum class EscolhaModelo
{
    Aplicado,
    Recusado,   // not a PABX configuration: the window stays as it was
    FechaJanela // a configuration without rows: the window closes
};

// The model files (*.dbf) of `pasta`, in directory order.
QStringList ModelosDaPasta(const QString& pasta);

// Fills `layout` from the first row of the model `arquivo` (nothing is
// written); a refusal is told through `mensagens`.
EscolhaModelo EscolheModelo(const QString& pasta, const QString& arquivo, Mensagens& mensagens,
                            Layout* layout);

} // namespace quelta
