#pragma once

#include "tariff/MotorTarifa.h"

#include <QDate>
#include <QString>

namespace quelta::captura {

// What the recorder asks of the tariff engine. The program uses the engine
// itself (PrecificadorMotor); tests of the recorder's own rules give fixed answers.
class Precificador
{
public:
    virtual ~Precificador() = default;
    // The origin the recorder sets before each call.
    virtual EntradasMotor& entradas() = 0;
    // A fresh result for the call; a database error leaves it unpriced.
    virtual ResultadoTarifa TarifaChamada(const QString& numero, const QDate& data, Horario hora,
                                          qint64 duracao) = 0;
    // `tarifada`: TarifaChamada has just priced this same call.
    virtual Destino NomeDestino(const ResultadoTarifa& r, const QString& numero, const QString& sentido,
                                bool tarifada) = 0;
};

class PrecificadorMotor : public Precificador
{
public:
    explicit PrecificadorMotor(MotorTarifa& motor) : m_motor(motor) {}
    EntradasMotor& entradas() override { return m_motor.entradas(); }
    ResultadoTarifa TarifaChamada(const QString& numero, const QDate& data, Horario hora,
                                  qint64 duracao) override;
    Destino NomeDestino(const ResultadoTarifa& r, const QString& numero, const QString& sentido,
                        bool tarifada) override;

private:
    MotorTarifa& m_motor;
};

} // namespace quelta::captura
