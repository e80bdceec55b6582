#pragma once

#include "capture/PainelLigacoes.h"
#include "data/Twips.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QToolBar;

namespace quelta::captura {

// The call panel ("Painel de Ligações"): five lists of calls in their frames,
// newest at the bottom. A borderless child at the top left of the main
// window, laid out large or small by the main window's width.
class QueltaIDCMAIN : public QWidget
{
    Q_OBJECT
public:
    explicit QueltaIDCMAIN(PainelLigacoes& painel, QWidget* pai = nullptr);

    QListWidget* lista(ListaPainel l) const { return m_listas.at(size_t(l)); }
    QGroupBox* moldura(ListaPainel l) const { return m_molduras.at(size_t(l)); }
    bool layoutGrande() const { return m_grande; }
    // The "Recebidas" frame's keys "search" and "insert" (phone book).
    QToolBar* tbrRecebidas() const { return m_tbrRecebidas; }
    // The selected line of the incoming list; empty when none.
    QString linhaSelecionada() const;

    // Lays the panel out for a main window of this width (pixels).
    void adaptaLargura(int larguraPrincipal);

    // Main-window width above which the large layout is used.
    static constexpr int LimiteGrande = 12120;

signals:
    // The phone-book keys, with the selected line of the incoming list.
    void pesquisaAgenda(const QString& linha);
    void insereAgenda(const QString& linha);

private:
    void acrescenta(ListaPainel l, const QString& linha);
    void limpa();
    void redesenha();

    PainelLigacoes& m_painel;
    std::array<QGroupBox*, NumeroListas> m_molduras{};
    std::array<QListWidget*, NumeroListas> m_listas{};
    QLabel* m_figura = nullptr;
    QToolBar* m_tbrRecebidas = nullptr;
    bool m_grande = false;
    int m_larguraAplicada = -1;
};

} // namespace quelta::captura
