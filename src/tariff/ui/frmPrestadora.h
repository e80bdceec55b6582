#pragma once

#include "tariff/ManutPrestadora.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <array>

class QGroupBox;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quelta {

class Banco;
class OrdemGrade;
class RelatorErros;

// "Manutenção de Prestadoras": the tree of carriers and their services on
// the left, the frame of the chosen node on the right. What a node shows,
// the checks, the saves and the band rows are ManutPrestadora's; this class
// builds the controls, hands their texts over by control name and shows what
// comes back.
class frmPrestadora : public QWidget
{
    Q_OBJECT
public:
    frmPrestadora(Banco& banco, RelatorErros& erros, OrdemGrade& ordem, QWidget* pai = nullptr);

    // Room for the widest frame (international rates) without scrolling.
    QSize sizeHint() const override { return {1080, 680}; }

    tarifa::ManutPrestadora& logica() { return m_logica; }
    // The frame on show (Nenhum while every frame is hidden).
    tarifa::Quadro quadro() const { return m_quadro; }
    // The text of every box and list, by control name.
    tarifa::Caixas caixas() const;

    // Toolbar actions, reachable by tests: "update" of tbrManutencao and the
    // band toolbars' "insert", "update" and "delete".
    void alteraPrestadora();
    void manutencaoFaixa(tarifa::Grade grade, tarifa::ManutPrestadora::Modo modo);

private:
    void montaTela();
    QWidget* montaQuadroPrestadora();
    QWidget* montaQuadroLocal();
    QWidget* montaQuadroCelular();
    QWidget* montaQuadroDDD();
    QWidget* montaQuadroDDI();
    QWidget* montaFaixas(tarifa::Grade grade, const QString& nomeBarra, const QString& nomeGrade,
                         const QString& titulo);
    QToolBar* barraFaixas(tarifa::Grade grade, const QString& nome);
    void montaArvore();
    void atualizaNoPrestadora(int indice);

    void clicaNo(QTreeWidgetItem* item);
    void mostra(const tarifa::Selecao& selecao);
    void mostraCaixas(const tarifa::Caixas& caixas);
    void preencheGrade(tarifa::Grade grade);
    void clicaLinha(tarifa::Grade grade, int linha);
    void focaCaixa(const QString& nome);
    void preencheNomesTaxa();

    tarifa::ManutPrestadora m_logica;
    RelatorErros& m_erros;
    OrdemGrade& m_ordem;
    tarifa::Quadro m_quadro = tarifa::Quadro::Nenhum;
    bool m_noAcabouDeMudar = false;

    QTreeWidget* m_arvore = nullptr;
    QList<QTreeWidgetItem*> m_nosPrestadora; // parallel to logica().prestadoras()
    QStackedWidget* m_quadros = nullptr;
    QWidget* m_vazio = nullptr;
    QGroupBox* m_fraPrestadora = nullptr;
    QGroupBox* m_fraPrestadorai = nullptr;
    QGroupBox* m_fraAviso = nullptr;
    QGroupBox* m_fraLocal = nullptr;
    QGroupBox* m_fraCelular = nullptr;
    QGroupBox* m_fraDDD = nullptr;
    QGroupBox* m_fraDDI = nullptr;
    QWidget* m_celC = nullptr;
    QWidget* m_celN = nullptr;
    QWidget* m_dddC = nullptr;
    QWidget* m_dddN = nullptr;
    std::array<QTableWidget*, 4> m_grades{};
    QHash<QString, QWidget*> m_caixas; // boxes and lists by control name
};

} // namespace quelta
