/*
 * Serves the report engine in the desktop program: it opens previews, asks for file names and
 * hands PDF saving to Pintor. visualiza builds a preview from a finished run and drops it if it is
 * not ready. Otherwise it opens the preview maximized inside the main window's area, or on its own
 * when there is none, and shows page one. m_ultima keeps a guarded pointer to the last preview
 * opened.
 */
#include "reports/ui/ApresentacaoJanelas.h"

#include "reports/desenho/Pintor.h"
#include "reports/ui/frmVisualizacao.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelta::relatorios {

ApresentacaoJanelas::ApresentacaoJanelas(Ambiente& ambiente, QMdiArea* area, QPrinter* impressora, QWidget* dono)
    : m_ambiente(ambiente), m_area(area), m_impressora(impressora), m_dono(dono)
{
}

frmVisualizacao* ApresentacaoJanelas::ultima() const
{
    return m_ultima;
}

void ApresentacaoJanelas::visualiza(std::unique_ptr<Execucao> execucao)
{
    auto* janela = new frmVisualizacao(m_ambiente, *this, std::move(execucao), m_impressora);
    // A preview that could not be set up is deleted at once, so ultima still returns the previous
    // window.
    if (!janela->pronto()) {
        delete janela;
        return;
    }
    m_ultima = janela;
    if (m_area) {
        QMdiSubWindow* sub = m_area->addSubWindow(janela);
        // The frame is deleted with the preview inside it when closed, and the QPointer in
        // m_ultima then turns null.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
    } else {
        janela->showMaximized();
    }
    janela->mostraPagina(1);
    janela->setFocus();
}

QString ApresentacaoJanelas::escolheArquivo(const QString& titulo, const QString& filtro, const QString& extensao)
{
    QString arquivo = QFileDialog::getSaveFileName(m_dono, titulo, QString(), filtro, nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
    // Only a name with no suffix gets one: "relatorio" becomes "relatorio.pdf" for extensao "pdf",
    // and "a.txt" stays as it is.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1Char('.') + extensao;
    return arquivo;
}

bool ApresentacaoJanelas::gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro)
{
    return Pintor::gravaPdf(execucao, arquivo, erro);
}

} // namespace quelta::relatorios
