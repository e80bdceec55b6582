#pragma once

#include "data/Banco.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace quelta {

// An updatable row set: rows are edited, added and removed in memory, and
// `grava` writes every pending change in one transaction (all or nothing).
class ConjuntoEditavel
{
public:
    ConjuntoEditavel() = default;

    bool vazio() const { return m_linhas.isEmpty(); }
    int contagem() const { return int(m_linhas.size()); }
    const QStringList& campos() const { return m_campos; }
    const QString& tabela() const { return m_tabela; }
    int indice(const QString& campo) const;

    QVariant valor(int linha, const QString& campo) const;
    // Unknown columns are an error reported by `grava`, so a typo cannot pass silently.
    void define(int linha, const QString& campo, const QVariant& valor);
    // Appends a new row (all columns null) and returns its index.
    int adiciona();
    void remove(int linha);
    bool pendente() const;

    // Writes all pending changes in one transaction.
    ErroBanco grava();

private:
    friend class Banco;
    enum class Estado
    {
        Intacta,
        Alterada,
        Nova,
        Removida
    };
    struct Linha
    {
        qint64 rowid = 0;
        QVariantList valores;
        QList<bool> alterados;
        Estado estado = Estado::Intacta;
    };

    const Banco* m_banco = nullptr;
    Banco::Conexao m_conexao = Banco::Conexao::Principal;
    QString m_tabela;
    QStringList m_campos;
    QList<Linha> m_linhas;
    QString m_erroCampo;
};

} // namespace quelta
