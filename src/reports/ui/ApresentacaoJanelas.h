#pragma once

#include "reports/MotorRelatorio.h"

#include <QPointer>

#include <functional>

class QMdiArea;
class QPrinter;
class QWidget;

namespace quelta {
class Ambiente;
}

namespace quelta::relatorios {

class frmVisualizacao;

// The engine's front end in the desktop program: the preview as a child
// window of the main window, the save dialog, the PDF painter.
class ApresentacaoJanelas : public ApresentacaoRelatorio
{
public:
    // `area` may be null: the preview then opens as a window of its own.
    ApresentacaoJanelas(Ambiente& ambiente, QMdiArea* area, QPrinter* impressora, QWidget* dono);

    void visualiza(std::unique_ptr<Execucao> execucao) override;
    // No question when an existing file is chosen; the extension is added when missing.
    QString escolheArquivo(const QString& titulo, const QString& filtro, const QString& extensao) override;
    bool gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro) override;
    bool podeConfigurarEmail() const override { return !m_podeConfigurar || m_podeConfigurar(); }
    void definePodeConfigurarEmail(std::function<bool()> regra) { m_podeConfigurar = std::move(regra); }

    // The last preview opened, while it is open.
    frmVisualizacao* ultima() const;

private:
    Ambiente& m_ambiente;
    QMdiArea* m_area;
    QPrinter* m_impressora;
    QWidget* m_dono;
    QPointer<frmVisualizacao> m_ultima;
    std::function<bool()> m_podeConfigurar;
};

} // namespace quelta::relatorios
