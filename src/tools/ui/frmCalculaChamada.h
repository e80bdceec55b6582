#pragma once

#include "tools/CalculaChamada.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QRadioButton;
class QTableWidget;

namespace quelta {

class Ambiente;

// "Calcular Chamada": which carrier is cheapest for a minute to a city or a
// country, on one hour band or all 24, bound to the simulator's logic. Each
// time it becomes the active child window it picks today's day type, the
// current band and the company's city as the origin.
class frmCalculaChamada : public QWidget
{
    Q_OBJECT
public:
    explicit frmCalculaChamada(Ambiente& ambiente, QWidget* pai = nullptr);

    CalculaChamada& logica() { return m_logica; }
    QRadioButton* optTipoFone(int i) const { return m_tipoFone[i]; }
    QComboBox* cmbDiaSemana() const { return m_dia; }
    QComboBox* cmbHorario() const { return m_horario; }
    QCheckBox* chkTodosHorarios() const { return m_todos; }
    QComboBox* cmbUfOrigem() const { return m_ufOrigem; }
    QComboBox* cmbCidOrigem() const { return m_cidOrigem; }
    QRadioButton* optDestino(int i) const { return m_destino[i]; }
    QComboBox* cmbUfDestino() const { return m_ufDestino; }
    QComboBox* cmbCidDestino() const { return m_cidDestino; }
    QComboBox* cmbPais(int i) const { return m_pais[i]; }
    QTableWidget* grdDados() const { return m_grade; }
    QLabel* lblLEgenda(int i) const { return m_legenda[i]; }
    QAction* botao(const QString& chave) const; // "back", "calcular"

    // What activation does: day type, band and origin.
    void ativa();
    void calcular();

    static const QColor CorMelhor; // light green, RGB 192, 255, 192

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void preencheCidades(QComboBox* combo, const QString& uf);
    void montaGradeUmaFaixa();
    void mostraResultado();
    void leControles();

    CalculaChamada m_logica;
    QRadioButton* m_tipoFone[2];
    QComboBox* m_dia;
    QComboBox* m_horario;
    QCheckBox* m_todos;
    QComboBox* m_ufOrigem;
    QComboBox* m_cidOrigem;
    QRadioButton* m_destino[2];
    QGroupBox* m_nacional;
    QGroupBox* m_internacional;
    QComboBox* m_ufDestino;
    QComboBox* m_cidDestino;
    QComboBox* m_pais[2];
    QTableWidget* m_grade;
    QLabel* m_legenda[2];
    QAction* m_voltar = nullptr;
    QAction* m_calcular = nullptr;
    QPointer<QMdiSubWindow> m_moldura;
    QMdiSubWindow* m_ultimaAtiva = nullptr;
    bool m_ativada = false;
};

} // namespace quelta
