#pragma once

#include "reports/Definicao.h"

#include <QHash>
#include <QString>
#include <QVariantList>

namespace quelta::relatorios {

// A named value read against its declaration.
struct ValorResolvido
{
    DeclaracaoValor declaracao;
    QString bruto;          // as handed over
    bool informado = false; // given and not blank
    bool restringe = false; // informado and different from the neutral value
    QVariantList vinculo;   // what the query binds (one item per list entry)
    QString exibicao;       // how {Nome} shows it (dates dd/mm/yyyy, times HH:MM)
};

// The named values of one run: texts from a window or the command line, read
// by the kinds the definition declares. Values go into the query only as
// bound parameters; a definition never has a value pasted into its SQL.
class ValoresNomeados
{
public:
    // False with `erro` ("Valor inválido para RamalIni: abc") when a declared
    // value cannot be read. Values the definition does not declare are kept
    // for text marks but never bound.
    bool resolve(const Definicao& definicao, const QHash<QString, QString>& brutos, QString* erro);

    const ValorResolvido* valor(const QString& nome) const;
    // The display text of a named value, or of an undeclared one as given;
    // null when there is no such value at all.
    QString exibicao(const QString& nome, bool* existe = nullptr) const;
    bool restringe(const QString& nome) const;

    // The query of a definition ready to run: "?Nome" lines kept only when
    // one of their values narrows, each ":Nome" replaced by "?" (one per list
    // item) with its value appended to `parametros`.
    bool preparaConsulta(const QString& consulta, QString* sql, QVariantList* parametros, QString* erro) const;

    // Reads one value by its kind; false when it is not one.
    static bool le(const DeclaracaoValor& declaracao, const QString& texto, ValorResolvido* saida);

private:
    QHash<QString, ValorResolvido> m_valores; // by lower-case name
    QHash<QString, QString> m_extras;
};

} // namespace quelta::relatorios
