#pragma once

#include "reports/GrfPeriodo.h"

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolBar;
QT_END_NAMESPACE

namespace quelta {

class Ambiente;
class OrdemGrade;
class Progresso;
class mdiPrincipal;

// "Gráfico por Período": the stored calls of a period totalled by extension,
// department, carrier or call class, drawn as bars, pies or lines, shown as a
// table, printed in landscape or exported to a spreadsheet. The logic is
// graficos::GrfPeriodo; this window binds its controls to it.
class frmGrfPeriodo : public QWidget
{
    Q_OBJECT
public:
    frmGrfPeriodo(Ambiente& ambiente, OrdemGrade& ordem, QWidget* pai = nullptr);
    ~frmGrfPeriodo() override;

    // The menu entry "&Gráficos" and the tool bar button open it.
    static void registra(mdiPrincipal& principal);

    // What the main window lends it; each may be left unset (tests, no main window).
    Progresso* progresso = nullptr;
    QPrinter* impressora = nullptr;
    std::function<void(const QString&)> defineStatus; // status bar panel 2
    std::function<QString()> lePainel;                // its text before the export
    std::function<QString()> escolheArquivo;          // where the spreadsheet goes; empty to give up
    std::function<void(const QString&)> abreArquivo;  // the desktop's default application

    // Opening: lists, "Saída", both dates today, "Setor", and a chart at once.
    void carrega();

    // The tool bar keys.
    void gera();
    bool imprime();
    bool exportaExcel();

    const graficos::GrfPeriodo& logica() const { return m_logica; }
    QChart* grafico() const;
    QChartView* grfPeriodo() const { return m_vista; }
    QRadioButton* optSaida() const { return m_saida; }
    QRadioButton* optEntrada() const { return m_entrada; }
    QComboBox* cmbChamada() const { return m_chamada; }
    QLineEdit* txtDtIni() const { return m_dtIni; }
    QLineEdit* txtDtFim() const { return m_dtFim; }
    QComboBox* cmbAssunto() const { return m_assunto; }
    QComboBox* cmbTipo() const { return m_tipo; }
    QComboBox* combograf1() const { return m_estilo; }
    QLineEdit* txtRamalini() const { return m_ramalIni; }
    QLineEdit* txtRamalfim() const { return m_ramalFim; }
    QLineEdit* txtSetorini() const { return m_setorIni; }
    QLineEdit* txtSetorfim() const { return m_setorFim; }
    QComboBox* cmbPrestadora() const { return m_prestadora; }
    QCheckBox* chkSumariza() const { return m_sumariza; }
    QCheckBox* chkLegenda() const { return m_legenda; }
    QCheckBox* chkDados() const { return m_dados; }
    QLabel* lblDetalhe() const { return m_detalhe; }
    QTableWidget* grdDados() const { return m_grade; }
    QToolBar* tbGRAF() const { return m_barra; }
    QAction* acao(const QString& chave) const; // "back", "gerar", "print", "excel"
    QLabel* lblRamal() const { return m_lblRamal; }
    QLabel* lblSetor() const { return m_lblSetor; }

    // The target of a lookup of extensions or departments: the start box
    // while it reads as zero, else the end box.
    QLineEdit* alvoConsulta(bool ramal) const;
    // The blue "Ramal:" and "Setor:" captions: the lookup window fills the target box.
    void consulta(bool ramal);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montaControles();
    void escolheSentido(bool entrada);
    void preencheChamada();
    void leControles();
    void desenha();
    void mostraValores(bool visiveis);
    void mostraLegenda(bool visivel);
    void preencheGrade();

    Ambiente& m_ambiente;
    OrdemGrade& m_ordem;
    graficos::GrfPeriodo m_logica;
    bool m_posicionada = false;
    bool m_carregando = false;

    QRadioButton* m_saida;
    QRadioButton* m_entrada;
    QComboBox* m_chamada;
    QLineEdit* m_dtIni;
    QLineEdit* m_dtFim;
    QComboBox* m_assunto;
    QComboBox* m_tipo;
    QComboBox* m_estilo;
    QLineEdit* m_ramalIni;
    QLineEdit* m_ramalFim;
    QLineEdit* m_setorIni;
    QLineEdit* m_setorFim;
    QComboBox* m_prestadora;
    QCheckBox* m_sumariza;
    QCheckBox* m_legenda;
    QCheckBox* m_dados;
    QLabel* m_detalhe;
    QLabel* m_lblRamal;
    QLabel* m_lblSetor;
    QStackedWidget* m_pilha;
    QChartView* m_vista;
    QTableWidget* m_grade;
    QToolBar* m_barra;
    QWidget* m_rodape;
};

} // namespace quelta
