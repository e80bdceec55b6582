#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelta::graficos {

// What the period chart totals, as data: the window, the command line and the
// benchmark all describe a chart with this, never with SQL text.

enum class Assunto
{
    Ramal,
    Setor,
    Prestadora,
    TipoChamada
};

enum class Medida
{
    Quantidade, // each call counts 1
    Duracao,    // hours: the seconds summed, divided by 3600
    Custo
};

enum class Estilo
{
    Barra,
    Pizza,
    Linha
};

// The entries of the "Chamadas" list. NaoIdentificada exists only for incoming
// calls and narrows nothing.
enum class ClasseChamada
{
    Todas,
    Local,
    Regional,
    Celular,
    Ddd,
    Ddi,
    ACobrar,
    Especial,
    NaoIdentificada
};

struct FaixaCodigos
{
    qint64 inicio = 0;
    qint64 fim = 0;
};

struct SelecaoGrafico
{
    bool entrada = false; // incoming calls (chament) instead of outgoing (chamsai)
    ClasseChamada classe = ClasseChamada::Todas;
    QDate inicio;
    QDate fim;
    Assunto assunto = Assunto::Setor;
    Medida medida = Medida::Quantidade;
    bool agrupar = true; // one value per subject for the whole period; else one per day
    std::optional<FaixaCodigos> ramais;
    std::optional<FaixaCodigos> setores;
    int prestadora = 0; // carrier code; 0 for every carrier
};

// List texts as the window shows them, in list order.
QStringList ItensChamada(bool entrada); // "TODAS", "Local", ... and "Não Identificada" for incoming
QStringList ItensAssunto();             // "Ramal", "Setor", "Prestadora", "Tipo Chamada"
QStringList ItensMedida();              // "Quantidade", "Duração", "Custo"
QStringList ItensEstilo();              // "Estilo Barra", "Estilo Pizza", "Estilo Linha"

QString TextoClasse(ClasseChamada classe);
QString TextoAssunto(Assunto assunto);
QString TextoMedida(Medida medida);
QString TextoEstilo(Estilo estilo);

// From a list text; nothing for a text the list does not hold.
std::optional<ClasseChamada> ClasseDeTexto(const QString& texto);
std::optional<Assunto> AssuntoDeTexto(const QString& texto);
std::optional<Medida> MedidaDeTexto(const QString& texto);
std::optional<Estilo> EstiloDeTexto(const QString& texto);

// The call class codes of a class group ("1", "X", "4", "3" for Local); empty
// for Todas and NaoIdentificada, which select no group.
QStringList CodigosClasse(ClasseChamada classe);
// The name a class has as a chart series ("LOCAL", "A COBRAR", ...).
QString NomeSerieClasse(ClasseChamada classe);

} // namespace quelta::graficos
