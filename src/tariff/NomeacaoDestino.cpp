/*
 * Names the other party of a call from the engine's reference copies. nomeia handles special
 * numbers and the phone book, and resolves incoming calls through NomeNumero. Otherwise it looks
 * up a city or a country by locality number. NomeNumero finds a locality from the digits alone,
 * trying the longest prefix key first.
 */
#include "tariff/NomeacaoDestino.h"

#include "data/Banco.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quelta {

namespace {

constexpr int LimiteLocalidade = 8001;
constexpr int NumlNacionalNaoEncontrado = 9995;
constexpr int NumlInternacionalNaoEncontrado = 9997;

// A zero or positive locality gets an extra blank: 123 gives "N/C:  123", while -5 gives "N/C:
// -5".
QString naoCadastrado(int numl)
{
    // The number is written with the blank a positive number gets in front of it.
    return QStringLiteral("N/C: ") + (numl >= 0 ? QStringLiteral(" ") : QString()) + QString::number(numl);
}

} // namespace

Destino NomeacaoDestino::nomeia(int numl, TipoChamada tipo, const QString& numero, const QString& sentido,
                            const QString& descricaoEspecial, ErroBanco* erro) const
{
    if (erro)
        *erro = {};
    if (tipo == TipoChamada::Especial)
        return {descricaoEspecial, numl};
    if (!numero.trimmed().isEmpty()) {
        QString nome = numero;
        // For an incoming call only the part before the first '-' is looked up in the phone book.
        if (sentido == QLatin1String("E") && nome.contains(QLatin1Char('-')))
            nome = nome.section(QLatin1Char('-'), 0, 0);
        // A number starting with '0' loses its first three characters before the phone-book
        // lookup.
        if (nome.startsWith(QLatin1Char('0')))
            nome = nome.mid(3);
        // Nothing left to look up ("0" of a call without number): a contact without a phone must not match.
        if (!nome.trimmed().isEmpty()) {
            const auto achado = m_ref.contatos.constFind(nome.trimmed());
            if (achado != m_ref.contatos.cend())
                return {achado.value(), numl};
        }
    }
    // An incoming call falls back to the company's own locality. A number longer than 5
    // characters, or one starting with '1', is named from its digits instead, and that result's
    // locality replaces the passed one.
    if (sentido == QLatin1String("E")) {
        numl = m_ref.numlEmpresa;
        if (numero.size() > 5 || numero.startsWith(QLatin1Char('1')))
            return NomeNumero(numero);
    }
    // Localities below LimiteLocalidade are cities; the others are looked up as countries.
    if (numl < LimiteLocalidade) {
        const auto c = m_ref.cidades.constFind(numl);
        if (c != m_ref.cidades.cend())
            return {c->nome, numl};
    } else {
        const auto p = m_ref.paisPorNumero.constFind(numl);
        if (p != m_ref.paisPorNumero.cend()) {
            const tarifa::PaisDdi& pais = m_ref.paises[p.value()];
            return {pais.area.trimmed() + QStringLiteral(" - ") + pais.pais.trimmed(), numl};
        }
    }
    return {naoCadastrado(numl), numl};
}

Destino NomeacaoDestino::NomeNumero(const QString& numero) const
{
    if (numero.startsWith(QLatin1String("00"))) {
        // Longest key first: for "00" followed by digits, six digits are tried, then five, and so
        // on down to one, so a longer country key wins over a shorter one.
        for (int n = 6; n >= 1; --n) {
            const int i = m_ref.paisPorChave.value(numero.mid(2, n), -1);
            if (i >= 0)
                return {m_ref.paises[i].pais, m_ref.paises[i].ddiNum};
        }
        return {QStringLiteral("Cod DDI N/C: ") + numero, NumlInternacionalNaoEncontrado};
    }
    int numl = 0;
    if (!numero.startsWith(QLatin1Char('0'))) {
        if (const tarifa::PrefixoLocal* p = m_ref.prefixoLocal(numero))
            numl = p->numl;
    } else {
        // National keys are read after the leading '0', up to five digits, longest first.
        for (int n = 5; n >= 1; --n) {
            const int i = m_ref.nacionalPorChave.value(numero.mid(1, n), -1);
            if (i >= 0) {
                numl = m_ref.prefixosNacionais[i].numl;
                break;
            }
        }
    }
    if (numl != 0) {
        const auto c = m_ref.cidades.constFind(numl);
        return {c != m_ref.cidades.cend() ? c->nome : naoCadastrado(numl), numl};
    }
    return {QStringLiteral("N/C: ") + numero, NumlNacionalNaoEncontrado};
}

} // namespace quelta
