#pragma once

#include "data/Mensagens.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace quelta {

// The small modeless progress window shown over the main window during long
// loads; each step lets pending events run.
class frmProgress : public QDialog, public Progresso
{
    Q_OBJECT
public:
    explicit frmProgress(QWidget* pai = nullptr);

    void inicia(const QString& rotulo, const QString& nota, int maximo) override;
    void avanca(int valor) override;
    void termina() override;

    QString rotulo() const;
    QString nota() const;
    int valor() const;

private:
    QLabel* m_rotulo;
    QLabel* m_nota;
    QProgressBar* m_barra;
};

} // namespace quelta
