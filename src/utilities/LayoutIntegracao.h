#pragma once

#include "data/Banco.h"
#include "data/ErroBanco.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {

// The logic of the integration layout window: the fields in their current
// order on the left, the new order built on the right by moving them across,
// and the save that stores the new order once every field has its place.
class LayoutIntegracao
{
public:
    explicit LayoutIntegracao(const Banco& banco) : m_banco(banco) {}

    static const QString SemCamposAdicionar; // "Não existe mais campos para adicionar."
    static const QString SemCamposRetirar;   // "Não existe mais campos para retirar."
    static const QString SelecioneCampo;     // "Selecione um campo para adicionar na lista."
    static const QString FaltamCampos;       // "É necessário definir a nova posição para todos os campos"

    // Both lists emptied, the current order read into the left one.
    ErroBanco carrega();

    const QStringList& atual() const { return m_atual; }
    const QStringList& novo() const { return m_novo; }

    // Outcome of a move: the refusal to show, or the row of the list moved
    // from that gets the selection (-1 when that list is now empty).
    struct Movimento
    {
        QString mensagem;
        int selecao = -1;
    };
    // ">": the selected rows of the left list, in list order, to the end of the right one.
    Movimento adiciona(const QList<int>& selecionadas);
    // "<": the same from right to left.
    Movimento retira(const QList<int>& selecionadas);
    // ">>" and "<<": every field across; the refusal when there is none.
    QString adicionaTodos();
    QString retiraTodos();

    // "Gravar": refused with FaltamCampos while the left list holds fields;
    // otherwise the new order replaces the stored one in one transaction and
    // the lists are read again. A database error leaves the stored order as it was.
    ErroBanco grava(QString* recusa);

private:
    static Movimento move(QStringList& de, QStringList& para, const QList<int>& selecionadas,
                          const QString& vazia);

    const Banco& m_banco;
    QStringList m_atual;
    QStringList m_novo;
};

} // namespace quelta
