#pragma once

#include "reports/FiltroChamadas.h"
#include "reports/ui/Comum.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quelta::relatorios {

// The detailed and summary call report windows: the same filters, one
// report file chosen from them, printed to the preview or saved as RTF.
class frmRelChamadas : public QWidget
{
    Q_OBJECT
public:
    frmRelChamadas(ContextoJanela contexto, bool resumido, QWidget* pai = nullptr);

    // What the boxes hold now.
    CamposChamadas campos() const;
    // "Imprimir", "Salvar", "Iniciar".
    bool imprime();
    bool salva();
    void inicia();

    // "Saída"/"Entrada": the period of that table and its type list.
    void escolheDirecao(bool saida);

    QLineEdit* caixa(const char* nome) const;

protected:

private:
    void completaDatas();
    void consulta(const QString& titulo, QLineEdit* inicio, QLineEdit* fim);
    void carregaPrestadoras();
    bool roda(MotorRelatorio::Destino destino);

    ContextoJanela m_c;
    bool m_resumido;
    QRadioButton* m_saida;
    QRadioButton* m_entrada;
    QComboBox* m_tipo;
    QComboBox* m_prestadora;
    QCheckBox* m_porMes = nullptr;
    QCheckBox* m_sigilo = nullptr;
    QRadioButton* m_porRamal = nullptr;
    QRadioButton* m_porSetor = nullptr;
    QRadioButton* m_porTronco = nullptr;
};

// "Relatório Detalhado"
class impdet : public frmRelChamadas
{
    Q_OBJECT
public:
    explicit impdet(ContextoJanela contexto, QWidget* pai = nullptr);
};

// "Relatório Resumido"
class IMPRESUM : public frmRelChamadas
{
    Q_OBJECT
public:
    explicit IMPRESUM(ContextoJanela contexto, QWidget* pai = nullptr);
};

} // namespace quelta::relatorios
