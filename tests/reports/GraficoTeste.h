#pragma once

#include "support/BancoTeste.h"

#include <QFile>

namespace quelta::teste {

// A database holding the chart fixture: December 2024, three departments,
// four registered extensions, three carriers.
class GraficoTeste : public BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/graficos.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ErroBanco e = banco.executaScript(QString::fromUtf8(f.readAll()));
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }
};

} // namespace quelta::teste
