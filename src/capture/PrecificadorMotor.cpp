#include "capture/Precificador.h"

namespace quelta::captura {

ResultadoTarifa PrecificadorMotor::TarifaChamada(const QString& numero, const QDate& data, Horario hora,
                                                 qint64 duracao)
{
    ResultadoTarifa r;
    // The recorder never stops for a failing step: the call goes on unpriced.
    if (m_motor.TarifaChamada(numero, data, hora, duracao, &r))
        r.ValorChamada = Money();
    return r;
}

Destino PrecificadorMotor::NomeDestino(const ResultadoTarifa& r, const QString& numero, const QString& sentido,
                                       bool tarifada)
{
    // One look at the reference tables' change marks per call.
    return tarifada ? m_motor.NomeDestinoDaChamada(r, numero, sentido)
                    : m_motor.NomeDestino(r.NumlDestino, r.TipoChamada, numero, sentido, r.DescricaoEspecial);
}

} // namespace quelta::captura
