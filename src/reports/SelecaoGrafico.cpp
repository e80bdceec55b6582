/*
 * Maps the chart options (call class, subject, measure and style) to the texts shown in the
 * selection lists and back. It also gives, for each call class, the call-type codes and the series
 * name. Call classes come from one table, and the other enums from switches. The *DeTexto
 * functions invert the display texts by trying each listed value in turn, so a list entry read
 * back from the screen gives the value it came from, or nothing when it matches none.
 */
#include "reports/SelecaoGrafico.h"

#include "tariff/TipoChamada.h"

namespace quelta::graficos {

namespace {

struct DadosClasse
{
    ClasseChamada classe;
    const char* texto; // list entry
    const char* serie; // series name under "Tipo Chamada"
    TipoChamada tipos[4]; // Nenhum fills the unused places
};

using T = TipoChamada;
// Regional calls are both Local and Regional wherever the groups are used.
const DadosClasse Classes[] = {
    {ClasseChamada::Todas, "TODAS", "", {}},
    {ClasseChamada::Local, "Local", "LOCAL", {T::Local, T::LocalTransitorio, T::Conurbado, T::Regional}},
    {ClasseChamada::Regional, "Regional", "REGIONAL", {T::Regional}},
    {ClasseChamada::Celular, "Celular", "CELULAR", {T::Celular, T::CelularSme, T::CelularSmp}},
    {ClasseChamada::Ddd, "DDD", "DDD", {T::Ddd, T::DddNaoEncontrado, T::DddR, T::DddCelular}},
    {ClasseChamada::Ddi, "DDI", "DDI", {T::Ddi, T::DdiNaoEncontrado, T::DdiChave, T::Ddi000}},
    {ClasseChamada::ACobrar, "A Cobrar", "A COBRAR", {T::Cobrar}},
    {ClasseChamada::Especial, "Especial", "ESPECIAL", {T::Especial}},
    {ClasseChamada::NaoIdentificada, "Não Identificada", "NÃO IDENTIFICADA", {}},
};

// Linear search; a value missing from the table falls back to the first entry, Todas.
const DadosClasse& dados(ClasseChamada classe)
{
    for (const DadosClasse& d : Classes)
        if (d.classe == classe)
            return d;
    return Classes[0];
}

template <typename E, std::size_t N>
std::optional<E> procura(const QString& texto, const E (&valores)[N], QString (*nome)(E))
{
    // The trimmed text is compared exactly, case included, against each value's name in array
    // order, and the first match wins.
    const QString t = texto.trimmed();
    for (E v : valores)
        if (nome(v) == t)
            return v;
    return std::nullopt;
}

constexpr ClasseChamada TodasClasses[] = {
    ClasseChamada::Todas,   ClasseChamada::Local,    ClasseChamada::Regional,
    ClasseChamada::Celular, ClasseChamada::Ddd,      ClasseChamada::Ddi,
    ClasseChamada::ACobrar, ClasseChamada::Especial, ClasseChamada::NaoIdentificada};
constexpr Assunto TodosAssuntos[] = {Assunto::Ramal, Assunto::Setor, Assunto::Prestadora,
                                     Assunto::TipoChamada};
constexpr Medida TodasMedidas[] = {Medida::Quantidade, Medida::Duracao, Medida::Custo};
constexpr Estilo TodosEstilos[] = {Estilo::Barra, Estilo::Pizza, Estilo::Linha};

} // namespace

QString TextoClasse(ClasseChamada classe)
{
    // fromUtf8 is needed because entries such as "Não Identificada" hold non-ASCII text.
    return QString::fromUtf8(dados(classe).texto);
}

QString NomeSerieClasse(ClasseChamada classe)
{
    return QString::fromUtf8(dados(classe).serie);
}

QStringList CodigosClasse(ClasseChamada classe)
{
    QStringList r;
    // Fillers are skipped, so Local gives four codes, Regional's among them, and a Local selection
    // also covers regional calls.
    for (TipoChamada t : dados(classe).tipos)
        if (t != TipoChamada::Nenhum)
            r << letra(t);
    return r;
}

QString TextoAssunto(Assunto assunto)
{
    switch (assunto) {
    case Assunto::Ramal:
        return QStringLiteral("Ramal");
    case Assunto::Setor:
        return QStringLiteral("Setor");
    case Assunto::Prestadora:
        return QStringLiteral("Prestadora");
    case Assunto::TipoChamada:
        return QStringLiteral("Tipo Chamada");
    }
    // Reached only for a value outside the enum, and gives an empty text.
    return {};
}

QString TextoMedida(Medida medida)
{
    switch (medida) {
    case Medida::Quantidade:
        return QStringLiteral("Quantidade");
    case Medida::Duracao:
        return QStringLiteral("Duração");
    case Medida::Custo:
        return QStringLiteral("Custo");
    }
    return {};
}

QString TextoEstilo(Estilo estilo)
{
    switch (estilo) {
    case Estilo::Barra:
        return QStringLiteral("Estilo Barra");
    case Estilo::Pizza:
        return QStringLiteral("Estilo Pizza");
    case Estilo::Linha:
        return QStringLiteral("Estilo Linha");
    }
    return {};
}

QStringList ItensChamada(bool entrada)
{
    QStringList r;
    // The NaoIdentificada entry is offered only when entrada is true; the order follows
    // TodasClasses.
    for (ClasseChamada c : TodasClasses)
        if (c != ClasseChamada::NaoIdentificada || entrada)
            r << TextoClasse(c);
    return r;
}

QStringList ItensAssunto()
{
    QStringList r;
    for (Assunto a : TodosAssuntos)
        r << TextoAssunto(a);
    return r;
}

QStringList ItensMedida()
{
    QStringList r;
    for (Medida m : TodasMedidas)
        r << TextoMedida(m);
    return r;
}

QStringList ItensEstilo()
{
    QStringList r;
    for (Estilo e : TodosEstilos)
        r << TextoEstilo(e);
    return r;
}

std::optional<ClasseChamada> ClasseDeTexto(const QString& texto)
{
    // Example: " Celular " trims to "Celular" and gives ClasseChamada::Celular; "celular" gives
    // nothing.
    return procura(texto, TodasClasses, &TextoClasse);
}

std::optional<Assunto> AssuntoDeTexto(const QString& texto)
{
    return procura(texto, TodosAssuntos, &TextoAssunto);
}

std::optional<Medida> MedidaDeTexto(const QString& texto)
{
    return procura(texto, TodasMedidas, &TextoMedida);
}

std::optional<Estilo> EstiloDeTexto(const QString& texto)
{
    return procura(texto, TodosEstilos, &TextoEstilo);
}

} // namespace quelta::graficos
