#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QString>

namespace quelta {

class Banco;
class Progresso;
class RelatorErros;

// The installation's own area, as chosen from the search.
struct AreaEscolhida
{
    QString area; // tariff area of the stations (its first two characters are the area code)
    QString cidade;
    QString uf;
    int numl = 0; // the company's locality
    bool valida() const { return numl > 0 && !area.trimmed().isEmpty(); }
};

struct ResumoGeracao
{
    int prefixosNacionais = 0; // rows written to tarlocs
    int prefixosLocais = 0;    // rows written to tareslr
    bool copiouMatprest = false;
    QString falhaMatprest; // why MATPREST.DBF could not be copied (the area is generated all the same)
};

// A company without a locality has never generated its area: the generation
// sets it in the same transaction as the prefix tables, so a locality means
// the tables were built for it.
bool AreaGerada(int numlEmpresa);

// Localities that have stations, for the search: columns area, nome, uf, numl,
// ordered by area. The city, when given, wins over the area; both are matched
// anywhere in the text, in upper case.
ErroBanco PesquisaAreas(const Banco& banco, const QString& area, const QString& cidade, Registros* saida);
// The search row of exactly this area and locality; an invalid choice when none.
ErroBanco ProcuraArea(const Banco& banco, const QString& area, int numl, AreaEscolhida* saida);

// Builds the national prefixes (tarlocs) from the station table and the step
// matrix, the local prefixes (tareslr) of the chosen area, and records the
// area in the special numbers, the layout and the company row — all in one
// transaction. After the commit, a carrier package MATPREST.DBF of the
// program folder is copied to PREST.DBF for the package scan to load.
// `progresso` (optional) goes from 1 to 10.
ErroBanco GeraArea(Banco& banco, const QString& pastaPrograma, const AreaEscolhida& escolha,
                   Progresso* progresso = nullptr, ResumoGeracao* resumo = nullptr);

// The logic of the area generation window (frmGerArea): search, choice,
// generation with its messages, and the question before leaving.
class GeradorArea
{
public:
    GeradorArea(Banco& banco, RelatorErros& erros, QString pastaPrograma);

    // "search": false (after telling the user) when nothing was found.
    bool pesquisa(const QString& area, const QString& cidade, Registros* saida);
    // The row the user chose in the result of pesquisa.
    static AreaEscolhida escolha(const Registros& resultado, int linha);
    // "gerar": true when the area was generated (the success message was shown).
    // False with a warning when nothing was chosen, or after an error report.
    bool gera(const AreaEscolhida& escolha, Progresso* progresso = nullptr);
    // "back" at the first start: true when the user confirms leaving without an area.
    bool confirmaSaida();

    static const QString Rotulo; // "frmGerArea - execManutencao"

private:
    Banco& m_banco;
    RelatorErros& m_erros;
    QString m_pasta;
};

} // namespace quelta
