#pragma once

#include "reports/Documento.h"
#include "reports/MotorRelatorio.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace quelta {
class Ambiente;
}

namespace quelta::relatorios {

// The preview of a report: one page at a time at the chosen zoom, paging,
// printing, and the report saved as PDF, RTF or CSV or sent by e-mail. The
// pages are counted when it opens; each one shown is laid out again from
// its mark, so the window holds a few page images, never the report.
class frmVisualizacao : public QWidget
{
    Q_OBJECT
public:
    frmVisualizacao(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao, std::unique_ptr<Execucao> execucao,
                    QPrinter* impressora = nullptr, QWidget* pai = nullptr);
    ~frmVisualizacao() override;

    // False when counting the pages failed (the user was told).
    bool pronto() const { return m_pronto; }
    int pagina() const { return m_pagina; }
    int paginas() const;
    void mostraPagina(int numero);
    // "Página inteira", "Largura da página" or a percentage such as "100%".
    void defineZoom(const QString& zoom);
    QString zoom() const;

    void imprime();
    void salva(MotorRelatorio::Destino destino);
    void enviaEmail();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    double dpiAtual() const;
    void desenha();
    void atualizaControles();

    Ambiente& m_ambiente;
    ApresentacaoRelatorio& m_apresentacao;
    std::unique_ptr<Execucao> m_execucao;
    std::unique_ptr<Documento> m_documento;
    QPrinter* m_impressora;
    bool m_pronto = false;
    int m_pagina = 1;
    QHash<int, QImage> m_imagens; // pages drawn at the current zoom
    double m_dpiImagens = 0;
    bool m_redesenhoPendente = false;

    QScrollArea* m_area;
    QLabel* m_folha;
    QSpinBox* m_numero;
    QLabel* m_total;
    QComboBox* m_zoom;
};

} // namespace quelta::relatorios
