#pragma once

#include "tools/CalcChamadas.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace quelta {

class Ambiente;
class frmProgress;

// "Calcula Chamadas": batch repricing of stored outgoing calls over a period,
// bound to the repricing logic. The main window's progress window follows
// the run, a little lower than usual so the totals stay visible.
class frmCalcChamadas : public QWidget
{
    Q_OBJECT
public:
    frmCalcChamadas(Ambiente& ambiente, frmProgress* progresso = nullptr, QWidget* pai = nullptr);
    ~frmCalcChamadas() override;

    CalcChamadas& logica() { return m_logica; }
    QLineEdit* txtDtIni() const { return m_dtIni; }
    QLineEdit* txtDtFim() const { return m_dtFim; }
    QLineEdit* txtHoraIni() const { return m_horaIni; }
    QLineEdit* txtHorafim() const { return m_horaFim; }
    QComboBox* cmbPrestadora() const { return m_prestadora; }
    QCheckBox* chkGrupo(GrupoChamada::Id id) const { return m_grupos[id]; }
    QTableWidget* grdValores() const { return m_grade; }
    QAction* botao(const QString& chave) const; // "back", "calcular"

    void calcular();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class ProgressoAbaixo;
    void mostraValores();
    void leControles();

    CalcChamadas m_logica;
    Ambiente& m_ambiente;
    std::unique_ptr<ProgressoAbaixo> m_progresso;
    QLineEdit* m_dtIni;
    QLineEdit* m_dtFim;
    QLineEdit* m_horaIni;
    QLineEdit* m_horaFim;
    QComboBox* m_prestadora;
    std::array<QCheckBox*, GrupoChamada::Quantidade> m_grupos{};
    QTableWidget* m_grade;
    QAction* m_voltar = nullptr;
    QAction* m_calcular = nullptr;
};

} // namespace quelta
