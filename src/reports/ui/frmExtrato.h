#pragma once

#include "reports/ConsultasRelatorio.h"
#include "reports/ui/Comum.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace quelta::relatorios {

// "Emissão de Extrato": the extensions of a period in a grid, and the
// statement of the one chosen.
class frmExtrato : public QWidget
{
    Q_OBJECT
public:
    explicit frmExtrato(ContextoJanela contexto, QWidget* pai = nullptr);

    void pesquisa();
    bool imprime();
    // Copies the extension and name of grid row `linha` into the boxes.
    void copiaLinha(int linha);

    QTableWidget* grade() const { return m_grade; }
    QLineEdit* txtRamal() const { return m_ramal; }
    QLineEdit* txtNome() const { return m_nome; }
    QLineEdit* txtDtIni() const { return m_dtIni; }
    QLineEdit* txtDtFim() const { return m_dtFim; }

protected:

private:
    ContextoJanela m_c;
    QLineEdit* m_ramal;
    QLineEdit* m_nome;
    QLineEdit* m_dtIni;
    QLineEdit* m_dtFim;
    QCheckBox* m_sigilo;
    QTableWidget* m_grade;
};

} // namespace quelta::relatorios
