#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/Registros.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {
class Banco;
}

namespace quelta::relatorios {

// The statement window (frmExtrato): extensions of a period with their
// calls and cost, and the checks before the statement prints.
namespace Extrato {

inline constexpr int Slots = 11;

enum class Campo
{
    Nenhum,
    Ramal,
    DataInicial,
    DataFinal
};

struct Recusa
{
    QString mensagem; // empty: nothing refused
    Campo foco = Campo::Nenhum;
};

// "Pesquisa": extension, name, total cost ("####0.00") and calls per
// extension of the period (whole days, both included), by name. An empty
// extension or name box does not filter; the name matches names that end
// with what was typed.
ErroBanco pesquisa(const Banco& banco, const QString& ramal, const QString& nome, const QString& dtIni,
                   const QString& dtFim, Registros* saida);
// "Imprimir": the first box that is missing or wrong, in the window's order.
Recusa confere(const QString& ramal, const QString& dtIni, const QString& dtFim);
QStringList formulas(const QString& razao, const QString& dtIni, const QString& dtFim, const QString& ramal,
                     bool sigilo);

} // namespace Extrato

// The most-accessed numbers window (frmAcessosFone): the ranking grid, its
// totals and what "Imprimir" sends.
namespace Acessos {

inline constexpr int Slots = 7;

// The type boxes in their order: Local, Regional, Celular, DDD, DDI, A cobrar, Especial.
inline constexpr int Tipos = 7;

struct Pesquisa
{
    bool saida = true;
    bool porRamal = false;    // "Inserir Ramal na quebra"
    bool sigilosos = false;   // "Imprime ramais sigilosos": only secret extensions, or only the others
    QString ramal;            // empty: every extension
    QString dtIni;
    QString dtFim;
    bool tipos[Tipos] = {};
};

// The ranking rows with the duration as HH:MM:SS and the cost with two
// places, then the blue totals row ("Totais", cost, calls, duration) summed
// from the unformatted values.
ErroBanco pesquisa(const Banco& banco, const Pesquisa& p, Registros* saida);
// Grid widths in twips.
QList<int> larguras(bool porRamal);
// TipoCham and Filtro of the printed report.
QString tipoCham(const bool tipos[Tipos]);
QString filtro(const bool tipos[Tipos]);
QString arquivo(bool saida, bool porRamal);
// The extension box read as a number and written back as digits (0 when empty).
QString ramalNumerico(const QString& ramal);
QStringList formulas(const QString& razao, const Pesquisa& p);

} // namespace Acessos

// The register reports window (frmRelCadastros).
namespace Cadastros {

inline constexpr int Slots = 15;

enum class Filtro
{
    Setor,
    Ramal,
    Linha,
    Usuario,
    Locais,
    Especiais
};

struct Relatorio
{
    QString nome;    // entry of the "Relatório" list
    QString arquivo; // "\\rp_cadSetor.rpt"
    QList<Filtro> filtros;
};

const QList<Relatorio>& relatorios();
// Defaults of each filter's start and end boxes.
QString padraoInicio(Filtro f);
QString padraoFim(Filtro f);
// The slots after Titulo for `relatorio` with the boxes' values (trimmed):
// numbers bare, texts in apostrophes.
QStringList formulas(const QString& razao, const Relatorio& relatorio, const QHash<Filtro, QPair<QString, QString>>& valores);

} // namespace Cadastros

// Which box of a range the lookup fills: the start box when it still holds
// its zero (or is empty, for the line box), else the end box.
bool preencheInicio(const QString& inicio, bool vazioEhInicio = false);

} // namespace quelta::relatorios
