#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quelta::tarifa {

// What the carriers window edits, frame by frame, as tables: which box holds
// which column, how it is typed, and the warning a box gives when it is
// empty or not a value, in the order the boxes are checked.

// The texts of the window's boxes by control name; a list holds the text of
// its chosen entry (empty when none is chosen).
using Caixas = QHash<QString, QString>;

enum class Quadro
{
    Nenhum,
    Prestadora,          // fraPrestadora: the carrier record
    AvisoInclusao,       // fraPrestadorai: the root's notice
    Aviso,               // fraAviso: a service the carrier does not offer
    Local,               // fraLocal: pulse price and local bands
    CelularConvencional, // fraCelOpertipoc
    CelularDiferenciada, // fraCelOpertipon
    DDDConvencional,     // fraDDDOpertipoc
    DDDDiferenciada,     // fraDDDOpertipon
    DDI                  // fraDDI
};

enum class Grade
{
    Locais,  // grdDadosLocais: tarlocal classes 1 and 3
    Celular, // grdDadosCelular: tarlocal classes 2 and 5
    DDD,     // grdDadosDDD: tarhora of the carrier
    DDI      // grdDadosDDI: tarddi of the carrier
};

enum class Tipo
{
    Texto,        // trimmed text
    Dinheiro,     // exact price, decimal comma
    Percentual,   // 0 to 100, decimal comma (empty is 0)
    Inteiro,      // whole number
    Codigo,       // area code: whole number, empty or not a number stores 0
    HoraLimite,   // whole hour or HHMM, stored as typed
    HoraFaixa,    // band limit, stored as HHMM
    SimNao,       // "Sim"/"Não" stored "S"/"N"
    Diferenciada, // "Sim" stores "N" (differentiated), "Não" stores "C"
    TipoDia,      // "Útil", "Sábado", "Domingo/Feriado" stored 0, 1, 2
    Classe        // "1 - Local" ... stored as its code
};

struct Campo
{
    QString caixa;  // control name
    QString coluna; // column it is stored in
    Tipo tipo;
    QString aviso;           // warning when the box is empty or does not hold a value
    bool obrigatorio = true; // false: an empty box stores 0
};

struct DefinicaoQuadro
{
    Quadro quadro;
    QString rotina;      // the save routine named in error reports
    QString erroGravar;  // shown when the database refuses the write
    QList<Campo> campos; // in the order they are checked
};

// The carrier frames whose boxes the "Alterar" button saves into tarprest.
const DefinicaoQuadro* definicaoQuadro(Quadro quadro);

struct ColunaGrade
{
    QString titulo;
    int largura; // twips; -1 leaves it to its caption
};

struct DefinicaoGrade
{
    Grade grade;
    QString tabela;
    QString rotina; // band routine named in error reports
    QList<ColunaGrade> cabecalho;
    // Columns read, the shown ones first (one per header entry), then the
    // rest of the table's columns, so a clicked row is known by all its values.
    QStringList colunas;
    QString filtro;           // SQL condition; "?" is the carrier code where there is one
    QString ordem;            // ORDER BY list
    QString colunaPrestadora; // the carrier column, empty for the shared local bands
    QList<Campo> campos;      // entry boxes in check order
};

const DefinicaoGrade& definicaoGrade(Grade grade);

// Entries of the lists, in list order.
const QStringList& ListaSimNao();
const QStringList& ListaTipoDia();
const QStringList& ListaClasses(Grade grade); // Locais and Celular only

} // namespace quelta::tarifa
