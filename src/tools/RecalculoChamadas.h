#pragma once

#include "data/ErroBanco.h"
#include "data/Money.h"
#include "tools/GruposChamada.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

namespace quelta {

class Banco;
class MotorTarifa;
class Progresso;

// Which stored outgoing calls a repricing run takes.
struct FiltroRecalculo
{
    QDate inicio, fim;           // both included
    QString horaInicio, horaFim; // HHMM, both included; empty for no bound
    int prestadora = 0;          // CD_OPERADORA; 0 for every carrier
    QList<GrupoChamada::Id> grupos;
};

// The price total of each group over the selection, in the order of
// gruposChamada(). A total is empty when the selection holds no call at all.
using TotaisRecalculo = std::array<std::optional<Money>, GrupoChamada::Quantidade>;

// Batch repricing of stored outgoing calls: every selected call of chamsai is
// priced again by the engine by its stored class, and only its CUSTO changes
// (class, destination and carrier stay as recorded). The price is stored as
// the engine gives it, four places, with no department surcharge.
//
// The rows are read a few days at a time (about `lote` calls) and each group's
// new prices are committed in one short transaction, so memory stays flat
// however many calls the period holds, and the recorder can store a live call
// between two groups (the GUI lets pending events run there; another process
// only waits for the current group). A call is updated by the six columns
// that identify it (carrier, extension, number, date, time, duration): rows
// alike in all six get the same price.
class RecalculoChamadas
{
public:
    struct Resultado
    {
        qint64 lidas = 0;       // calls priced
        qint64 atualizadas = 0; // rows whose CUSTO was written
    };

    RecalculoChamadas(Banco& banco, MotorTarifa& motor);

    // Calls per committed group (at least 1; a single day is never split).
    void defineLote(int chamadas) { m_lote = std::max(1, chamadas); }
    int lote() const { return m_lote; }

    ErroBanco totais(const FiltroRecalculo& filtro, TotaisRecalculo* saida) const;

    // Reprices the selection. `progresso` (may be null) goes from 0 to 100 and
    // is advanced between groups, outside any transaction. An error stops the
    // run at the call that failed: the calls before it keep their new price.
    ErroBanco recalcula(const FiltroRecalculo& filtro, Progresso* progresso, Resultado* resultado = nullptr);

    static const QString RotuloProgresso; // "Recalculando, aguarde... "

private:
    Banco& m_banco;
    MotorTarifa& m_motor;
    int m_lote = 5000;
};

// "HHMM" from what a time box holds ("0800", "08:00", "8:00"); nothing when
// it is not a valid time.
std::optional<QString> horaHHMM(const QString& texto);

} // namespace quelta
