#pragma once

#include "data/Banco.h"
#include "support/BaseTeste.h"

namespace quelta::teste {

// Another program holding the database for writing, as a long recalculation
// or a backup on another workstation does: SQLite's write lock on a file; on
// a server, a transaction holding the call and extension tables, which others
// may still read.
class TravaEscrita
{
public:
    explicit TravaEscrita(const QString& endereco)
    {
        if (!m_banco.abre(endereco).ok())
            return;
        if (BaseTeste::postgres())
            m_ok = m_banco.executa(QStringLiteral("BEGIN")).ok() &&
                   m_banco.executa(QStringLiteral("LOCK TABLE chamsai, chament, tarrams IN EXCLUSIVE MODE")).ok();
        else
            m_ok = m_banco.executa(QStringLiteral("BEGIN IMMEDIATE")).ok();
    }
    ~TravaEscrita() { solta(); }

    bool ok() const { return m_ok; }
    void solta()
    {
        if (m_ok)
            m_banco.executa(QStringLiteral("ROLLBACK"));
        m_ok = false;
        m_banco.fecha();
    }

private:
    Banco m_banco;
    bool m_ok = false;
};

} // namespace quelta::teste
