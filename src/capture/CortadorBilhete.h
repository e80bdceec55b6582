#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/ConfigAtiva.h"
#include "data/Relogio.h"

#include <QString>

namespace quelta {

class Banco;

// Why a complete line did not become a call.
enum class Descarte
{
    Nenhum,            // the line became a call
    LinhaCurta,        // 29 characters or fewer
    LinhaLonga,        // longer than any column the layout reads
    Cabecalho,         // an eliminated text, or the header flag still up
    NumeroImplausivel, // an outgoing number too short for its kind
    DataInvalida,      // the date fields do not make a date
    HoraInvalida       // the time fields do not make a time of day
};

// Cuts one record line with the active layout into a call in progress: duration,
// direction, account code and extension, date, time, number, trunk. Pure apart
// from the account-code lookups on tarRams and the clock.
class CortadorBilhete
{
public:
    // `banco` may be null: then an account code is always taken as the extension.
    CortadorBilhete(const ConfigAtiva& config, const Banco* banco, const Relogio& relogio);

    // Fills `saida` from scratch; returns Descarte::Nenhum when it is a call.
    Descarte corta(const QString& linha, ChamadaEmCurso* saida) const;

    // The single steps, public so each can be checked by itself.
    int duracao(const QString& linha) const;
    QString sentido(const QString& linha) const;
    QString ramalDoCodigo(const QString& senha) const;
    QString data(const QString& linha) const;
    QString hora(const QString& linha) const;
    // End time to start time: moves `hora` and `data` back by `duracao`.
    static void horaDoInicio(QString* hora, QString* data, int duracao);
    QString normalizaEntrada(QString numero) const;
    // Empty when the number fails the plausibility table.
    QString normalizaSaida(QString numero, bool* plausivel) const;

private:
    const ConfigAtiva& m_config;
    const Banco* m_banco;
    const Relogio& m_relogio;
};

} // namespace quelta
