#include "capture/Gravador.h"

namespace quelta::captura {

void PrecificadorMotor::TarifaChamada(const QString& numero, const QString& data, const QString& hora,
                                      qint64 duracao)
{
    m_motor.TarifaChamada(numero, data, hora, duracao);
}

QString PrecificadorMotor::NomeDestino(int numl, const QString& tipo, const QString& numero,
                                       const QString& sentido, bool tarifada)
{
    // One look at the reference tables' change marks per call.
    return tarifada ? m_motor.NomeDestinoDaChamada(numl, tipo, numero, sentido)
                    : m_motor.NomeDestino(numl, tipo, numero, sentido);
}

} // namespace quelta::captura
