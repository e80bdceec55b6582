#include "reports/SelecaoGrafico.h"

namespace quelta::graficos {

namespace {

struct DadosClasse
{
    ClasseChamada classe;
    const char* texto; // list entry
    const char* serie; // series name under "Tipo Chamada"
    const char* codigos;
};

// "3" is both Local and Regional wherever the groups are used.
constexpr DadosClasse Classes[] = {
    {ClasseChamada::Todas, "TODAS", "", ""},
    {ClasseChamada::Local, "Local", "LOCAL", "1X43"},
    {ClasseChamada::Regional, "Regional", "REGIONAL", "3"},
    {ClasseChamada::Celular, "Celular", "CELULAR", "578"},
    {ClasseChamada::Ddd, "DDD", "DDD", "DLR6"},
    {ClasseChamada::Ddi, "DDI", "DDI", "INAT"},
    {ClasseChamada::ACobrar, "A Cobrar", "A COBRAR", "C"},
    {ClasseChamada::Especial, "Especial", "ESPECIAL", "P"},
    {ClasseChamada::NaoIdentificada, "Não Identificada", "NÃO IDENTIFICADA", ""},
};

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
    return QString::fromUtf8(dados(classe).texto);
}

QString NomeSerieClasse(ClasseChamada classe)
{
    return QString::fromUtf8(dados(classe).serie);
}

QStringList CodigosClasse(ClasseChamada classe)
{
    QStringList r;
    for (const char* c = dados(classe).codigos; *c; ++c)
        r << QString(QLatin1Char(*c));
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
