#pragma once

#include "data/ErroBanco.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QSqlQuery;

namespace quelta {

class Banco;

// A consistent read of the database for one long job (a report laid out in
// two passes, a preview paged back and forth): its own connection to the same
// database, holding one read transaction, so every query of the job sees the
// same rows while the recorder goes on storing calls on its own connection.
class LeituraConsistente
{
public:
    LeituraConsistente() = default;
    ~LeituraConsistente();
    LeituraConsistente(const LeituraConsistente&) = delete;
    LeituraConsistente& operator=(const LeituraConsistente&) = delete;

    ErroBanco abre(const Banco& banco);
    void fecha();
    bool aberta() const { return m_aberta; }
    QSqlDatabase db() const;

private:
    QString m_nome;
    bool m_aberta = false;
};

// Rows of one query read forward one at a time, never all held: reports of
// a hundred thousand calls go through it in flat memory.
class Cursor
{
public:
    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    ErroBanco abre(const LeituraConsistente& leitura, const QString& sql, const QVariantList& parametros);
    // Moves to the next row; false at the end or on an error (see erro()).
    bool proxima();
    const QVariantList& linha() const { return m_linha; }
    const QStringList& campos() const { return m_campos; }
    ErroBanco erro() const;
    void fecha();

private:
    std::unique_ptr<QSqlQuery> m_q;
    QStringList m_campos;
    QVariantList m_linha;
};

} // namespace quelta
