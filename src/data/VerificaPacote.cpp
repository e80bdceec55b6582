/*
 * Decides whether a dBase table is a package of a given kind by matching its first column name,
 * one more column name at a fixed position and, for some kinds, the exact column count, all taken
 * from the Estruturas table.
 */
#include "data/VerificaPacote.h"

#include "data/Dbase.h"

namespace quelta {

namespace {

struct Estrutura
{
    const char* tipo;
    const char* primeira;
    const char* outra;
    int posicao; // 1-based position of `outra`
    int colunas; // exact column count, 0 = any
};

// One entry per kind; CHAMADA and ENTRADA need exactly 20 columns with CUSTO sixth, SETOR and
// RAMAL need their second name to be the last column.
const Estrutura Estruturas[] = {
    {"PABX", "ARQNUM", "POS_RAMAL", 6, 0},  {"PREST", "P_NOME", "P_DEGR03", 6, 0},
    {"HORA", "H_PRESTADO", "H_TAXA", 5, 0}, {"TAXA", "TX_DEGRAU", "TX_TAXA", 6, 0},
    {"LOCS", "CHAVE", "AREA", 4, 0},        {"TLOCAL", "L_TIPO", "L_NOME", 7, 0},
    {"ESLR", "ESTACAO", "DDD_E", 4, 0},     {"DDI", "DDI_PRESTA", "DDI_IDESC", 4, 0},
    {"CDI", "PAIS", "DDI_NUM", 4, 0},       {"NOM", "NUML", "REGIAO", 8, 0},
    {"CHAMADA", "RAMAL", "CUSTO", 6, 20},   {"ENTRADA", "RAMAL", "CUSTO", 6, 20},
    {"SETOR", "SETOR", "ITAXA", 22, 22},    {"RAMAL", "RAMAL", "RAM_DESC", 13, 13},
};

} // namespace

bool VerificaPacote(const QString& arquivo, const QString& tipo, const QString& pasta)
{
    TabelaDbase t;
    // A true result from TabelaDbase::abre ends the check with false before the kind is looked at.
    if (TabelaDbase::abre(pasta, arquivo, &t))
        return false;
    // The kind is compared trimmed and upper-cased, so " ramal" matches "RAMAL"; column names are
    // upper-cased as well.
    const QString k = tipo.trimmed().toUpper();
    for (const Estrutura& e : Estruturas) {
        if (k != QLatin1String(e.tipo))
            continue;
        // Checked before the names so the position read lies inside the column list: a SETOR file
        // must have exactly 22 columns.
        if (t.colunas() < e.posicao || (e.colunas > 0 && t.colunas() != e.colunas))
            return false;
        return t.campos().at(0).nome.toUpper() == QLatin1String(e.primeira) &&
               t.campos().at(e.posicao - 1).nome.toUpper() == QLatin1String(e.outra);
    }
    // A kind missing from the table only needs the file to open.
    return true;
}

} // namespace quelta
