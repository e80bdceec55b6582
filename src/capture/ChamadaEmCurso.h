#pragma once

#include "tariff/Horario.h"

#include <QDate>
#include <QString>

namespace quelta {

// The fields cut from one call record, handed whole to the next stage. Every
// field is set for every record: nothing is carried over from the one before.
struct ChamadaEmCurso
{
    QString ramal = QStringLiteral("9999"); // extension digits, "9999" when unknown
    QString tronco;                         // trunk as cut (empty when the layout has none)
    QString telefone = QStringLiteral("0"); // normalised number; "0" when none
    // The number field as printed (trimmed, no incoming displacement, before any
    // normalisation): the panel decides its list from it.
    QString telefoneBruto;
    QString data;                          // as built from the record: dd/mm/yy or dd/mm/yyyy
    QDate dataValor;                       // `data` read as a date (always valid for a handed-on call)
    QString hora;                          // start time "HHMM"
    Horario horario;                       // `hora` read as a time of day
    int duracao = 0;                       // seconds, never negative
    QString sentido = QStringLiteral("S"); // "S" outgoing, "E" incoming
    QString senha;                         // account code, empty when the layout has none
    QString linha;                         // the record line the call was cut from
    quint64 numeroSpool = 0;               // its entry in the recorder's spool, 0 when none

    bool entrada() const { return sentido == QLatin1String("E"); }
};

// The stage after the assembler (the recorder). Tests put a recorder of their own here.
class DestinoChamada
{
public:
    virtual ~DestinoChamada() = default;
    virtual void chamadaCompleta(const ChamadaEmCurso& chamada) = 0;
};

} // namespace quelta
