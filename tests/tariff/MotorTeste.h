#pragma once

#include "support/BancoTeste.h"
#include "data/Valores.h"
#include "tariff/MotorTarifa.h"

#include <QFile>

#include <memory>

namespace quelta::teste {

// Dates of the cases: a Monday, a Saturday, a Sunday and a Wednesday Christmas.
inline const QString Segunda = QStringLiteral("16/12/2024");
inline const QString Sabado = QStringLiteral("14/12/2024");
inline const QString Domingo = QStringLiteral("15/12/2024");
inline const QString Natal = QStringLiteral("25/12/2024");

// A fresh database holding the small reference fixture, with an engine on it.
class MotorTeste : public BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/tariff_referencia.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ErroBanco e = banco.executaScript(QString::fromUtf8(f.readAll()));
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        motor = std::make_unique<MotorTarifa>(banco);
        ASSERT_TRUE(motor->preparaEntradas().ok());
    }

    // Prices one call, its date and time read as the edges read them.
    ResultadoTarifa tarifa(const QString& numero, const QString& data, const QString& hora, qint64 duracao)
    {
        ResultadoTarifa r;
        const std::optional<Horario> h = Horario::deHHMM(hora);
        EXPECT_TRUE(h.has_value()) << hora.toStdString();
        const ErroBanco e = motor->TarifaChamada(numero, DataDeTexto(data), h.value_or(Horario{}), duracao, &r);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return r;
    }

    std::unique_ptr<MotorTarifa> motor;
};

} // namespace quelta::teste
