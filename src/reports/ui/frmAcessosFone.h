#pragma once

#include "reports/ConsultasRelatorio.h"
#include "reports/ui/Comum.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace quelta::relatorios {

// "Telefones mais Acessados": the numbers called (or calling) most, in a
// ranking grid with its totals row, and the printed ranking.
class frmAcessosFone : public QWidget
{
    Q_OBJECT
public:
    explicit frmAcessosFone(ContextoJanela contexto, QWidget* pai = nullptr);

    Acessos::Pesquisa pesquisaAtual() const;
    void pesquisa();
    bool imprime();

    QTableWidget* grade() const { return m_grade; }
    QCheckBox* tipo(int i) const { return m_tipos[i]; }

protected:

private:
    ContextoJanela m_c;
    QRadioButton* m_saida;
    QRadioButton* m_entrada;
    QCheckBox* m_porRamal;
    QCheckBox* m_sigilo;
    QLineEdit* m_ramal;
    QLineEdit* m_dtIni;
    QLineEdit* m_dtFim;
    QCheckBox* m_tipos[Acessos::Tipos];
    QTableWidget* m_grade;
};

} // namespace quelta::relatorios
