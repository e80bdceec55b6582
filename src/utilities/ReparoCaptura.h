#pragma once

#include "utilities/Reparo.h"

namespace quelta::captura {
class SessaoCaptura;
}

namespace quelta {

// The capture session (serial port or network source) as the repair pauses it.
class ReparoCaptura : public CapturaPausavel
{
public:
    explicit ReparoCaptura(captura::SessaoCaptura& sessao) : m_sessao(sessao) {}

    bool aberta() const override;
    QString fecha() override;
    QString abre() override;
    QString textoStatus() const override;

private:
    captura::SessaoCaptura& m_sessao;
};

} // namespace quelta
