#pragma once

#include <QString>

namespace quelta::captura {

// The three panels of the main window's status bar as the capture sees them:
// 1 "Status: ", 2 the port state (and the replay marker), 3 the date.
class BarraStatus
{
public:
    virtual ~BarraStatus() = default;
    virtual QString texto(int painel) const = 0;
    virtual void defineTexto(int painel, const QString& texto) = 0;
};

// For the headless collector and tests.
class BarraStatusMemoria : public BarraStatus
{
public:
    QString texto(int painel) const override
    {
        return painel >= 1 && painel <= 3 ? m_textos[painel - 1] : QString();
    }
    void defineTexto(int painel, const QString& texto) override
    {
        if (painel >= 1 && painel <= 3)
            m_textos[painel - 1] = texto;
    }

private:
    QString m_textos[3];
};

} // namespace quelta::captura
