#pragma once

#include "data/ConsultaGenerica.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace quelta {

class Ambiente;
class OrdemGrade;

// The lookup window: a modal pick-list over any query that fills one or two
// text boxes of the window that opened it.
//
// Use:
//     PedidoConsulta p = Consultas::Locais(objectName(), "txtCodLocal", "txtDescLocal");
//     FrmConsGenerica::consulta(p, ambiente, ordem, this);
//
// The boxes are found by object name (case ignored) inside the window named
// `p.chamador`; setting their text fires their usual change signals.
class FrmConsGenerica : public QDialog
{
    Q_OBJECT
public:
    // Opens the lookup modally. True when a double-click filled the caller's
    // boxes (the request is then cleared); false when the user went back (the
    // request is left as it was) or when the query failed or found nothing
    // (the user was told and no window opened).
    static bool consulta(PedidoConsulta& pedido, Ambiente& ambiente, OrdemGrade& ordem,
                         QWidget* pai = nullptr);

    FrmConsGenerica(PedidoConsulta& pedido, Ambiente& ambiente, OrdemGrade& ordem, QWidget* pai = nullptr);

    // False when the query failed or found nothing: the window must not open.
    bool carregou() const { return m_carregou; }

    // "Pesquisar": selects the first matching row.
    void pesquisa();
    // Double-click on the current row: fills the caller's boxes and closes.
    bool seleciona();

    QTableWidget* grdDados() const { return m_grade; }
    QLineEdit* txtString() const { return m_texto; }
    QComboBox* cboColuna() const { return m_coluna; }
    QComboBox* cboOrdenado() const { return m_ordenado; }
    QComboBox* cboClass() const { return m_classe; }
    QRadioButton* optModo(ConsultaGenerica::Modo modo) const;
    QCheckBox* chkProxima() const { return m_proxima; }

private:
    void ordena();
    ConsultaGenerica::Modo modo() const;
    static QWidget* procuraJanela(const QString& nome, QWidget* preferida);

    PedidoConsulta& m_pedido;
    ConsultaGenerica m_logica;
    OrdemGrade& m_ordem;
    bool m_carregou = false;

    QTableWidget* m_grade;
    QLineEdit* m_texto;
    QComboBox* m_coluna;
    QComboBox* m_ordenado;
    QComboBox* m_classe;
    QRadioButton* m_modos[3];
    QCheckBox* m_proxima;
};

} // namespace quelta
