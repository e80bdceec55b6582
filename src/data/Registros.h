#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace quelta {

// A read-only snapshot of a query: every row copied out, no lock held on the
// database while a window shows it. Columns are found by name without regard
// to case, or by position.
class Registros
{
public:
    Registros() = default;
    Registros(QStringList campos, QList<QVariantList> linhas);

    const QStringList& campos() const { return m_campos; }
    int colunas() const { return int(m_campos.size()); }
    int contagem() const { return int(m_linhas.size()); }
    bool vazio() const { return m_linhas.isEmpty(); }
    int indice(const QString& campo) const;

    const QVariant& valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& campo) const;
    const QVariantList& linha(int i) const { return m_linhas.at(i); }
    const QList<QVariantList>& linhas() const { return m_linhas; }

    void acrescenta(QVariantList linha) { m_linhas.append(std::move(linha)); }

private:
    QStringList m_campos;
    QList<QVariantList> m_linhas;
};

} // namespace quelta
