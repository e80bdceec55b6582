/*
 * Turns the raw texts of one run into typed values and builds a runnable query from them. `le`
 * reads one text by its declared kind into bind values and a display text. `resolve` runs `le` on
 * every declared value, falls back to the neutral value when a value is blank, and decides whether
 * each value narrows. Undeclared texts are kept aside for display only. `preparaConsulta` must
 * come after `resolve`: it keeps or drops "?" lines by `restringe` and replaces ":Nome" marks with
 * bound parameters taken from the resolved values.
 */
#include "reports/ValoresNomeados.h"

#include "data/Money.h"
#include "data/Valores.h"
#include "reports/Formatos.h"

#include <QRegularExpression>

namespace quelta::relatorios {

namespace {

// The normalised form two values of the same kind are compared by.
QString chaveComparacao(const ValorResolvido& v)
{
    // Two values count as equal when these keys match. For a list, the key is the upper-cased
    // joined display, so "a,b" equals "A,B". For other kinds it is the first bound value as text,
    // so a typed time "00:00" and a neutral "0000" both give "0000".
    switch (v.declaracao.tipo) {
    case TipoValor::Lista:
        return v.exibicao.toUpper();
    default:
        return v.vinculo.isEmpty() ? QString() : v.vinculo.first().toString();
    }
}

} // namespace

bool ValoresNomeados::le(const DeclaracaoValor& declaracao, const QString& texto, ValorResolvido* saida)
{
    ValorResolvido v;
    v.declaracao = declaracao;
    v.bruto = texto;
    // Only the blank check and the parsed kinds use the trimmed text. A Texto value binds `texto`
    // exactly as handed over, spaces included.
    const QString t = texto.trimmed();
    v.informado = !t.isEmpty();
    // A blank value still succeeds, with no bind items; `resolve` then uses the neutral value or a
    // single NULL.
    if (!v.informado) {
        *saida = v;
        return true;
    }
    switch (declaracao.tipo) {
    case TipoValor::Texto:
        v.vinculo << texto;
        v.exibicao = texto;
        break;
    case TipoValor::Inteiro: {
        // At most 18 digits, so every match fits in a qlonglong and the conversion cannot
        // overflow.
        static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,18}$"));
        if (!re.match(t).hasMatch())
            return false;
        const qlonglong n = t.toLongLong();
        v.vinculo << n;
        v.exibicao = QString::number(n);
        break;
    }
    case TipoValor::Dinheiro: {
        Money m;
        if (!Money::parse(t, &m))
            return false;
        v.vinculo << m.toDouble();
        // The bound value is a double, but the display is formatted from the exact units.
        v.exibicao = Formatos::dinheiro(m.units());
        break;
    }
    case TipoValor::Data: {
        // The local date format is tried first, then ISO, so "2024-03-05" is accepted as well.
        QDate d = DataDeTexto(t);
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return false;
        v.vinculo << DataParaBanco(d);
        v.exibicao = d.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    }
    case TipoValor::Hora: {
        // Two forms are accepted. The first is hours then two minute digits, with an optional
        // colon: "930" → 9 and 30, "09:30" → 9 and 30. The second is a bare one- or two-digit
        // number, which is read as minutes.
        static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):?(\\d{2})$|^(\\d{1,2})$"));
        const auto m = re.match(t);
        if (!m.hasMatch())
            return false;
        // Group 3 is only filled by the bare-number form. In that case the hour is 0, so "30"
        // gives 00:30.
        const int h = m.captured(3).isEmpty() ? m.captured(1).toInt() : 0;
        const int min = m.captured(3).isEmpty() ? m.captured(2).toInt() : m.captured(3).toInt();
        // "0" and "30" are what a cleaned box leaves of "0000" and "0030".
        if (h > 23 || min > 59)
            return false;
        // The value is bound as four digits "HHMM" and displayed as "HH:MM", e.g. 9 and 5 → "0905"
        // and "09:05".
        const QString hhmm = QStringLiteral("%1%2").arg(h, 2, 10, QLatin1Char('0')).arg(min, 2, 10, QLatin1Char('0'));
        v.vinculo << hhmm;
        v.exibicao = hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2);
        break;
    }
    case TipoValor::Lista: {
        QStringList itens;
        // Blank entries are dropped, so " a, ,b " binds two items, "a" and "b", and displays
        // "a,b". A list of only commas is rejected.
        for (const QString& item : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!item.trimmed().isEmpty())
                itens << item.trimmed();
        if (itens.isEmpty())
            return false;
        for (const QString& item : itens)
            v.vinculo << item;
        v.exibicao = itens.join(QLatin1Char(','));
        break;
    }
    }
    *saida = v;
    return true;
}

bool ValoresNomeados::resolve(const Definicao& definicao, const QHash<QString, QString>& brutos, QString* erro)
{
    // Each call starts from scratch, so values from an earlier run never leak into this one.
    m_valores.clear();
    m_extras.clear();
    QHash<QString, QString> porNome;
    // Names are matched without regard to case. If two texts differ only in case, whichever is
    // inserted last wins.
    for (auto it = brutos.begin(); it != brutos.end(); ++it)
        porNome.insert(it.key().toLower(), it.value());
    for (const DeclaracaoValor& d : definicao.valores) {
        ValorResolvido v;
        // A declared value missing from `brutos` reads as an empty text. It is treated as blank,
        // not as an error.
        const QString texto = porNome.value(d.nome.toLower());
        if (!le(d, texto, &v)) {
            *erro = QStringLiteral("Valor inválido para %1: %2").arg(d.nome, texto);
            return false;
        }
        // A blank value with a neutral value takes the neutral's bind items and display, but
        // `restringe` stays false.
        if (!v.informado && d.temNeutro) {
            ValorResolvido neutro;
            if (!le(d, d.neutro, &neutro)) {
                *erro = QStringLiteral("Valor neutro inválido para %1: %2").arg(d.nome, d.neutro);
                return false;
            }
            v.vinculo = neutro.vinculo;
            v.exibicao = neutro.exibicao;
        } else if (v.informado && d.temNeutro) {
            ValorResolvido neutro;
            // A given value narrows unless the neutral value also reads and has the same
            // comparison key. If the neutral value cannot be read, any given value narrows.
            v.restringe = !le(d, d.neutro, &neutro) || chaveComparacao(neutro) != chaveComparacao(v);
        } else {
            v.restringe = v.informado;
        }
        // A value with no bind items still binds one NULL. Without it, its ":Nome" mark would be
        // replaced by nothing and break the SQL.
        if (v.vinculo.isEmpty())
            v.vinculo << QVariant();
        m_valores.insert(d.nome.toLower(), v);
        // Removing the declared name leaves in `porNome` only the texts that no declaration
        // claimed.
        porNome.remove(d.nome.toLower());
    }
    for (auto it = brutos.begin(); it != brutos.end(); ++it)
        if (porNome.contains(it.key().toLower()))
            m_extras.insert(it.key().toLower(), it.value());
    return true;
}

const ValorResolvido* ValoresNomeados::valor(const QString& nome) const
{
    auto it = m_valores.constFind(nome.toLower());
    // The pointer refers into the hash, so it stays valid only until the next `resolve`.
    return it == m_valores.constEnd() ? nullptr : &it.value();
}

QString ValoresNomeados::exibicao(const QString& nome, bool* existe) const
{
    if (const ValorResolvido* v = valor(nome)) {
        if (existe)
            *existe = true;
        return v->exibicao;
    }
    auto it = m_extras.constFind(nome.toLower());
    // `existe` tells an undeclared value that was given blank apart from a value that is absent;
    // both return an empty text.
    if (existe)
        *existe = it != m_extras.constEnd();
    return it == m_extras.constEnd() ? QString() : it.value();
}

bool ValoresNomeados::restringe(const QString& nome) const
{
    const ValorResolvido* v = valor(nome);
    return v && v->restringe;
}

bool ValoresNomeados::preparaConsulta(const QString& consulta, QString* sql, QVariantList* parametros,
                                      QString* erro) const
{
    // Conditional lines first: "?A,B rest" keeps "rest" when A or B narrows.
    QString texto;
    const QStringList linhas = consulta.split(QLatin1Char('\n'));
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        // Comment lines are removed before marks are replaced. A ":Nome" inside them is never
        // bound and never raises an error.
        if (t.startsWith(QLatin1String("--")))
            continue;
        if (!t.startsWith(QLatin1Char('?'))) {
            texto += l + QLatin1Char('\n');
            continue;
        }
        const int espaco = t.indexOf(QLatin1Char(' '));
        // The names run from after the "?" to the first space. A conditional line with no space
        // has no body and is always dropped.
        const QString nomes = espaco < 0 ? t.mid(1) : t.mid(1, espaco - 1);
        bool inclui = false;
        for (const QString& nome : nomes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            inclui = inclui || restringe(nome);
        if (inclui && espaco > 0)
            texto += t.mid(espaco + 1) + QLatin1Char('\n');
    }

    sql->clear();
    parametros->clear();
    QChar aspas;
    // Text inside single or double quotes is copied as it stands, so a ':' inside a string literal
    // is never taken for a mark.
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            *sql += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            *sql += c;
            continue;
        }
        // A mark is ':' followed by a letter or '_' and not preceded by another ':'. This way a
        // "::type" cast passes through untouched.
        const bool marca = c == QLatin1Char(':') && i + 1 < texto.size() &&
                           (texto.at(i + 1).isLetter() || texto.at(i + 1) == QLatin1Char('_')) &&
                           !(i > 0 && texto.at(i - 1) == QLatin1Char(':'));
        if (!marca) {
            *sql += c;
            continue;
        }
        int j = i + 1;
        while (j < texto.size() && (texto.at(j).isLetterOrNumber() || texto.at(j) == QLatin1Char('_')))
            ++j;
        const QString nome = texto.mid(i + 1, j - i - 1);
        const ValorResolvido* v = valor(nome);
        // Only declared values can be bound. An extra value given on the command line does not
        // satisfy a ":Nome" mark.
        if (!v) {
            *erro = QStringLiteral("valor nomeado não declarado :%1 na consulta").arg(nome);
            return false;
        }
        QStringList marcas;
        // Each bind item adds one "?" and one parameter, in query order. For example, a three-item
        // list gives "?, ?, ?" inside an IN (...).
        for (const QVariant& item : v->vinculo) {
            marcas << QStringLiteral("?");
            parametros->append(item);
        }
        *sql += marcas.join(QStringLiteral(", "));
        // The loop's ++i then resumes at the first character after the name.
        i = j - 1;
    }
    return true;
}

} // namespace quelta::relatorios
