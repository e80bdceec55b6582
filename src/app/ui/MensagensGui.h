#pragma once

#include "data/Mensagens.h"

class QWidget;

namespace quelta {

// Message boxes for the desktop program: the core's messages shown with the
// matching QMessageBox icon over the active window.
class MensagensGui : public Mensagens
{
public:
    MensagensGui() = default;
    ~MensagensGui() override;

    void mostra(const QString& texto, Icone icone, const QString& titulo = QString()) override;
    bool pergunta(const QString& texto, const QString& titulo = QString()) override;
    // Hourglass pointer; nested calls collapse into one.
    void ocupado(bool ligado) override;

    static QString tituloPadrao() { return QStringLiteral("Quelta"); }

private:
    bool m_ocupado = false;
};

} // namespace quelta
