#pragma once

#include "utilities/LayoutIntegracao.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace quelta {

class Mensagens;
class RelatorErros;

// "Altera layout do arquivo de Integração": the integration fields moved
// from their current order (left) into a new one (right) and saved.
class frmLayoutIntegr : public QWidget
{
    Q_OBJECT
public:
    frmLayoutIntegr(const Banco& banco, Mensagens& mensagens, RelatorErros& erros, QWidget* pai = nullptr);

    QListWidget* lstAtual() const { return m_atual; }
    QListWidget* lstNovo() const { return m_novo; }
    QPushButton* botao(const QString& texto) const;

public slots:
    void adiciona();
    void retira();
    void adicionaTodos();
    void retiraTodos();
    void grava();

private:
    void mostra(); // both lists from the logic
    void recusa(const QString& mensagem);
    void seleciona(QListWidget* lista, int linha);

    LayoutIntegracao m_logica;
    Mensagens& m_mensagens;
    RelatorErros& m_erros;
    QListWidget* m_atual = nullptr;
    QListWidget* m_novo = nullptr;
    QList<QPushButton*> m_botoes;
};

} // namespace quelta
