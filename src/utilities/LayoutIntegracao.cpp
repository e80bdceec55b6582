#include "utilities/LayoutIntegracao.h"

#include "data/Registros.h"

#include <algorithm>

namespace quelta {

const QString LayoutIntegracao::SemCamposAdicionar = QStringLiteral("Não existe mais campos para adicionar.");
const QString LayoutIntegracao::SemCamposRetirar = QStringLiteral("Não existe mais campos para retirar.");
const QString LayoutIntegracao::SelecioneCampo =
    QStringLiteral("Selecione um campo para adicionar na lista.");
const QString LayoutIntegracao::FaltamCampos =
    QStringLiteral("É necessário definir a nova posição para todos os campos");

ErroBanco LayoutIntegracao::carrega()
{
    m_atual.clear();
    m_novo.clear();
    Registros r;
    if (ErroBanco e =
            m_banco.consulta(QStringLiteral("SELECT CAMPO FROM ConfigIntegracao ORDER BY posicao"), {}, &r))
        return e;
    for (const QVariantList& l : r.linhas())
        m_atual << l.value(0).toString();
    return {};
}

LayoutIntegracao::Movimento LayoutIntegracao::move(QStringList& de, QStringList& para,
                                                   const QList<int>& selecionadas, const QString& vazia)
{
    // An empty source list returns the refusal passed in, which differs for each direction.
    if (de.isEmpty())
        return {vazia, -1};
    QList<int> linhas;
    // Rows outside the list and repeated rows are ignored.
    for (int i : selecionadas)
        if (i >= 0 && i < de.size() && !linhas.contains(i))
            linhas << i;
    if (linhas.isEmpty())
        return {SelecioneCampo, -1};
    // Sorting keeps the moved names in list order. Removing from the highest row down keeps the
    // lower rows valid.
    std::sort(linhas.begin(), linhas.end());
    for (int i : linhas)
        para << de.at(i);
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        de.removeAt(*it);
    // The field that followed the last one moved, or the new last one.
    const int seguinte = linhas.last() - int(linhas.size()) + 1;
    return {QString(), de.isEmpty() ? -1 : std::min(seguinte, int(de.size()) - 1)};
}

LayoutIntegracao::Movimento LayoutIntegracao::adiciona(const QList<int>& selecionadas)
{
    return move(m_atual, m_novo, selecionadas, SemCamposAdicionar);
}

LayoutIntegracao::Movimento LayoutIntegracao::retira(const QList<int>& selecionadas)
{
    return move(m_novo, m_atual, selecionadas, SemCamposRetirar);
}

QString LayoutIntegracao::adicionaTodos()
{
    if (m_atual.isEmpty())
        return SemCamposAdicionar;
    // The names go after whatever the right list already holds.
    m_novo += m_atual;
    m_atual.clear();
    return QString();
}

QString LayoutIntegracao::retiraTodos()
{
    if (m_novo.isEmpty())
        return SemCamposRetirar;
    m_atual += m_novo;
    m_novo.clear();
    return QString();
}

ErroBanco LayoutIntegracao::grava(QString* recusa)
{
    recusa->clear();
    // A refusal is reported through `recusa` with no database error.
    if (!m_atual.isEmpty()) {
        *recusa = FaltamCampos;
        return {};
    }
    {
        Transacao t(m_banco);
        if (ErroBanco e = m_banco.executa(QStringLiteral("DELETE FROM ConfigIntegracao")))
            return e;
        // Positions are numbered from 1 in the order of `m_novo`.
        int posicao = 1;
        for (const QString& campo : m_novo)
            if (ErroBanco e = m_banco.executa(
                    QStringLiteral("INSERT INTO ConfigIntegracao (CAMPO, posicao) VALUES (?, ?)"),
                    {campo, posicao++}))
                return e;
        // An early return inside this block leaves it without reaching `confirma`.
        if (ErroBanco e = t.confirma())
            return e;
    }
    // After a save, the left list holds the new order and the right list is empty.
    return carrega();
}

} // namespace quelta
