#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta::relatorios {

// Kinds of the named values a report accepts. The windows hand every value
// over as text; the kind says how it is read and bound.
enum class TipoValor
{
    Texto,
    Inteiro,
    Dinheiro, // "10,50" or "10.50"
    Data,     // "dd/mm/yyyy" (or ISO)
    Hora,     // "HHMM" (or "HH:MM")
    Lista     // "1,X,4,3": each item bound apart
};

struct DeclaracaoValor
{
    QString nome;
    TipoValor tipo = TipoValor::Texto;
    // The value that selects everything (the window's default): a condition
    // that depends only on values at their neutral is left out of the query.
    QString neutro;
    bool temNeutro = false;
};

enum class Alinhamento
{
    Esquerda,
    Centro,
    Direita
};

enum class Formato
{
    Texto,
    Inteiro,    // a code, shown as stored (2040)
    Quantidade, // a count, with thousands separators (1.234)
    Dinheiro,   // 1.234,56
    Duracao,    // HH:MM:SS
    Data,       // dd/mm/yyyy
    Hora,       // HH:MM
    Classe,     // call class code -> "Local", "DDD", ...
    SimNao,     // S/N or 1/0 -> "Sim"/"Não"
    Percentual, // 12,34%
    Mes,        // "2026-12" -> "dez/2026"
    Nivel,      // user level -> "0 - Administrador"
    Decimal     // 12,5
};

enum class Total
{
    Nenhum,
    Soma,
    Conta,  // rows of the group
    ContaSe // rows whose value equals `valorContado`
};

struct Coluna
{
    // A field of the query; "#" is the row number inside the innermost group;
    // "%CAMPO" is the row's share of the report's total of CAMPO.
    QString campo;
    QString titulo;
    double largura = 20; // millimetres, scaled down when the page is narrower
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Formato formato = Formato::Texto;
    Total total = Total::Nenhum;
    QString valorContado;
    // Rows of a secret extension shown without the full number / without the value.
    bool mascara = false;
    bool oculta = false;

    bool numero() const { return campo == QLatin1String("#"); }
    bool percentual() const { return campo.startsWith(QLatin1Char('%')); }
    QString campoBase() const { return percentual() ? campo.mid(1) : campo; }
};

struct Grupo
{
    QString campo;
    bool porMes = false; // the key is the month of a date field
    QString cabecalho;   // text with {CAMPO} and {ValorNomeado} marks
    QString rodape;      // {#} is the number of rows of the group
    QString titulo;      // caption of its column in a spreadsheet file
};

struct Parte
{
    enum class Tipo
    {
        Tabela,     // query rows in columns, with groups and totals
        Quadro,     // text lines in a box, filled from the first row of its query
        Texto,      // plain text lines
        Assinatura  // signature lines with their captions
    };
    Tipo tipo = Tipo::Tabela;
    int linha = 0; // where it starts in the file, for messages
    QString titulo;
    QString consulta;
    QList<Grupo> grupos;
    QList<Coluna> colunas;
    QString rotuloTotal = QStringLiteral("Total geral");
    bool semTotal = false;
    QString vazio;
    // Field that marks a row of a secret extension, and the named value that
    // shows such rows in full when it is "1".
    QString campoSigilo;
    QString valorSigilo;
    QStringList linhas;
};

// A report definition: a readable text file of our own, in sections.
//
//   [relatorio]  titulo, orientacao (retrato|paisagem)
//   [valores]    Nome = tipo[, valor neutro]
//   [filtros]    one line per filter shown in the page header
//   [tabela]     titulo, vazio, sigilo = CAMPO, ValorNomeado
//     [consulta] SQL; ":Nome" binds a value; a line "?Nome ..." is kept only
//                when Nome narrows the selection
//     [grupo]    campo, titulo, mes = sim, cabecalho, rodape
//     [colunas]  campo | título | largura mm | alinhamento | formato | total | opções
//     [total]    rotulo, or "nenhum"
//   [quadro], [texto], [assinatura]: lines; a [consulta] after [quadro] fills it
class Definicao
{
public:
    QString arquivo;
    QString titulo;
    bool paisagem = false;
    QList<DeclaracaoValor> valores;
    QStringList filtros;
    QList<Parte> partes;

    const DeclaracaoValor* valor(const QString& nome) const;

    // Reads and checks a definition. On failure `erro` says what is wrong and
    // on which line ("linha 12: ..."), without the file name.
    static bool le(const QString& arquivo, Definicao* saida, QString* erro);
    static bool interpreta(const QString& texto, Definicao* saida, QString* erro);

    // Names of the ":Nome" marks of a query, in order of appearance.
    static QStringList marcasConsulta(const QString& consulta);
    // Names of the "{Nome}" marks of a text.
    static QStringList marcasTexto(const QString& texto);
};

} // namespace quelta::relatorios
