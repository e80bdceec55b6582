#pragma once

#include "data/ErroBanco.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quelta {

class Banco;

// Many rows appended to a reference table inside the caller's transaction.
// The rows first go, a few hundred values per statement, to a bare temporary
// table and then into the target in one INSERT ... SELECT. Inside a transaction every statement keeps an undo
// copy of each page it changes, and with the change-mark triggers of the reference tables one statement per
// row made a 100,000-row package write gigabytes of them; one statement writes each page once. When the
// target refuses a row, the rows are tried one by one to name it; the caller then rolls back.
class InsercaoEmLote
{
public:
    InsercaoEmLote(Banco& banco, QString tabela, QStringList colunas);

    // `numero` names the row in an error report (a line of a package, say).
    ErroBanco acrescenta(const QVariantList& valores, int numero);
    // Moves every row into the table, in the order given.
    ErroBanco conclui();

    int gravadas() const { return m_gravadas; }
    // The row the table refused, or -1.
    int linhaRecusada() const { return m_recusada; }

    static const QString Temporaria; // "carga_lote"

private:
    QString insercaoNoDestino() const;
    QString insercaoVarias(int linhas) const;
    ErroBanco descarrega();

    Banco& m_banco;
    QString m_tabela;
    QStringList m_colunas;
    int m_porComando;
    QString m_insereTemporaria;
    QVariantList m_pendentes;
    bool m_criada = false;
    int m_linhas = 0;
    int m_gravadas = 0;
    int m_recusada = -1;
};

} // namespace quelta
