/*
 * Holds a query's column names and copied rows. Lookup by name goes through indice, a
 * case-insensitive linear search, and any row or column out of range yields a shared null
 * QVariant.
 */
#include "data/Registros.h"

namespace quelta {

Registros::Registros(QStringList campos, QList<QVariantList> linhas)
    : m_campos(std::move(campos)), m_linhas(std::move(linhas))
{
}

int Registros::indice(const QString& campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant& Registros::valor(int linha, int coluna) const
{
    // A function-level static, so the returned reference stays valid; indice's -1 lands here too.
    static const QVariant nulo;
    if (linha < 0 || linha >= m_linhas.size())
        return nulo;
    const QVariantList& l = m_linhas.at(linha);
    if (coluna < 0 || coluna >= l.size())
        return nulo;
    return l.at(coluna);
}

QVariant Registros::valor(int linha, const QString& campo) const
{
    return valor(linha, indice(campo));
}

} // namespace quelta
