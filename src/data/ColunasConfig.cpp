/*
 * Holds one fixed array describing every column of the config row and serves it as a list, a
 * case-insensitive lookup, a schema declaration string and typed defaults. The array order is the
 * stored order, and every function below walks it in that order, so declaracao and colunas agree
 * column for column. colunas copies the array into a QList once, on first use, and the other three
 * functions read through that list. Nothing here touches the database: callers turn the
 * declaration and the defaults into statements themselves.
 */
#include "data/ColunasConfig.h"

#include <QStringList>

namespace quelta::ColunasConfig {

namespace {

// Stored order. The defaults are the layout of the demo collection file
// DEMO.BIL (resources/demo), lines ended by CR LF:
//
//   1-8    date dd/mm/yy           12-16  start time hh:mm (24-hour clock)
//   19-22  extension               24-26  trunk
//   28-47  number, left-aligned    49-56  duration hh:mm:ss
//   58     direction S or E
//
//   03/11/26   08:12  2040 001 30311234             00:02:10 S
//
// Header lines carry one of the five eliminated texts; every slot holds a
// word no call line can contain, so no slot is left empty.
const Coluna Tabela[] = {
    {"FABRIC", 'T', "QUELTA", 1, "FABRIC", "manufacturer of the PABX"},
    {"MODELO", 'T', "PADRAO", 1, "MODELO", "model of the PABX"},
    {"POS_RAMAL", 'I', "19", 1, "POS_RAMAL", "extension: first column"},
    {"TAM_RAMAL", 'I', "4", 1, "TAM_RAMAL", "extension: characters"},
    {"POS_TRONCO", 'I', "24", 1, "POS_TRONCO", "trunk: first column"},
    {"TAM_TRONCO", 'I', "3", 1, "TAM_TRONCO", "trunk: characters"},
    {"POS_FONE", 'I', "28", 1, "POS_FONE", "number: first column"},
    {"TAM_FONE", 'I', "20", 1, "TAM_FONE", "number: characters"},
    {"POS_HORA", 'I', "12", 2, "POS_HORA", "hour; 0 = the time of reception"},
    {"TAM_HORA", 'I', "2", 2, "TAM_HORA", "hour: characters"},
    {"POS_MIN", 'I', "15", 2, "POS_MIN", "minute"},
    {"TAM_MIN", 'I', "2", 2, "TAM_MIN", "minute: characters"},
    {"AMPMCOL", 'I', "0", 2, "AMPMCOL", "AM/PM marker; 0 = 24-hour clock"},
    {"AMPMTAM", 'I', "0", 2, "AMPMTAM", "AM/PM marker: characters"},
    {"POS_DIA", 'I', "1", 2, "POS_DIA", "day; 0 = today's"},
    {"TAM_DIA", 'I', "2", 2, "TAM_DIA", "day: characters"},
    {"POS_MES", 'I', "4", 2, "POS_MES", "month; 0 = today's"},
    {"TAM_MES", 'I', "2", 2, "TAM_MES", "month: characters"},
    {"POS_ANO", 'I', "7", 2, "POS_ANO", "year; 0 = today's"},
    {"TAM_ANO", 'I', "2", 2, "TAM_ANO", "year: characters"},
    {"POS_RMLT", 'I', "0", 2, "POS_RMLT", "transferred extension (kept, never cut)"},
    {"TAM_RMLT", 'I', "0", 2, "TAM_RMLT", "transferred extension: characters"},
    {"DF_HORA_PO", 'I', "49", 3, "DF_HORA_PO", "duration hours (formatted duration)"},
    {"DF_HORA_TA", 'I', "2", 3, "DF_HORA_TA", "duration hours: characters"},
    {"DF_MIN_POS", 'I', "52", 3, "DF_MIN_POS", "duration minutes; 0 = no h/m/s fields"},
    {"DF_MIN_TAM", 'I', "2", 3, "DF_MIN_TAM", "duration minutes: characters"},
    {"DF_SEG_POS", 'I', "55", 3, "DF_SEG_POS", "duration seconds"},
    {"DF_SEG_TAM", 'I', "2", 3, "DF_SEG_TAM", "duration seconds: characters"},
    {"DS_SEG_POS", 'I', "0", 4, "DS_SEG_POS", "duration as plain seconds"},
    {"DS_SEG_TAM", 'I', "0", 4, "DS_SEG_TAM", "duration as plain seconds: characters"},
    {"durform", 'I', "-1", 4, "DURFORM", "duration formatted h/m/s (-1) or in seconds (0)"},
    {"CABEC1", 'T', "DATA", 4, "CABEC1", "text of a line to drop (header)"},
    {"CABEC2", 'T', "RAMAL", 4, "CABEC2", "text of a line to drop"},
    {"CABEC3", 'T', "NUMERO", 4, "CABEC3", "text of a line to drop"},
    {"CABEC4", 'T', "DURACAO", 4, "CABEC4", "text of a line to drop"},
    {"CABEC5", 'T', "BILHETAGEM", 4, "CABEC5", "text of a line to drop"},
    {"ID_ENTRADA_POS", 'I', "58", 1, "ID_ENT_P", "incoming-call marker: first column"},
    {"ID_ENTRADA_TAM", 'I', "1", 1, "ID_ENT_T", "incoming-call marker: characters"},
    {"ID_ENTRADA_TEXTO", 'T', "E", 1, "ID_TEXTO", "text that marks an incoming call"},
    {"senha_pos", 'I', "0", 1, "SENHA_P", "account code: first column"},
    {"senha_tam", 'I', "0", 1, "SENHA_T", "account code: characters"},
    {"TAMDEL", 'I', "0", 1, nullptr, "added to the number's column on incoming records"},
    {"HORA_INI_POS", 'I', "0", 3, nullptr, "start hour (duration from start and end)"},
    {"HORA_INI_TAM", 'I', "0", 3, nullptr, "start hour: characters"},
    {"MIN_INI_POS", 'I', "0", 3, nullptr, "start minute"},
    {"MIN_INI_TAM", 'I', "0", 3, nullptr, "start minute: characters"},
    {"SEG_INI_POS", 'I', "0", 3, nullptr, "start second"},
    {"SEG_INI_TAM", 'I', "0", 3, nullptr, "start second: characters"},
    {"HORA_FIM_POS", 'I', "0", 3, nullptr, "end hour"},
    {"HORA_FIM_TAM", 'I', "0", 3, nullptr, "end hour: characters"},
    {"MIN_FIM_POS", 'I', "0", 3, nullptr, "end minute"},
    {"MIN_FIM_TAM", 'I', "0", 3, nullptr, "end minute: characters"},
    {"SEG_FIM_POS", 'I', "0", 3, nullptr, "end second"},
    {"SEG_FIM_TAM", 'I', "0", 3, nullptr, "end second: characters"},
    {"fimsem", 'I', "0", 4, nullptr, "1: the printed time is the end of the call"},
    {"SADB", 'T', "N", 1, nullptr, "fixed route: N none, S outgoing, E incoming, A both"},
    {"COMANDO", 'T', "", 1, nullptr, "e-mail address of the no-record alarm"},
    {"gera_integr", 'I', "0", 4, nullptr, "1: write the integration file"},
    {"char_final_1", 'I', "13", 4, nullptr, "end-of-line code (0 = 13)"},
    {"char_final_2", 'I', "10", 4, nullptr, "second end-of-line code (0 = 10)"},
    {"alarme_min", 'I', "0", 4, nullptr, "minutes without a record before the alarm"},
    {"AREADDD", 'T', "11", 0, nullptr, "area code the caller-ID unit strips"},
    {"MINTMP", 'I', "10", 0, nullptr, "caller-ID: shortest call stored, seconds"},
    {"DDDLOCAL", 'I', "11", 0, nullptr, "the recorder's home area"},
    {"nlidc", 'I', "4", 0, nullptr, "lines of the caller-ID unit"},
    {"EQUIP", 'T', "P", 0, nullptr, "what the port serves: P PABX, I caller-ID unit"},
};

} // namespace

// Every caller shares the same list, so the Coluna pointers that coluna hands out stay valid until
// the program ends.
const QList<Coluna>& colunas()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // construction thread-safe; the list keeps the array's order and holds one entry per row of
    // Tabela.
    static const QList<Coluna> lista(std::begin(Tabela), std::end(Tabela));
    return lista;
}

// A linear search is enough for a table of a few dozen entries; the first name that matches wins.
const Coluna* coluna(const QString& nome)
{
    // The stored names mix letter cases (POS_RAMAL beside durform and senha_pos), so the
    // comparison ignores case: "pos_ramal" and "DURFORM" both find their entry.
    for (const Coluna& c : colunas())
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    // Null tells the caller that the name is not a config column at all, which is different from a
    // column whose default is zero.
    return nullptr;
}

// Example with the first three entries: "FABRIC T, MODELO T, POS_RAMAL I".
QString declaracao()
{
    QStringList partes;
    // The type letter is written as it stands, so the schema's column types are exactly the 'I'
    // and 'T' held in the table.
    for (const Coluna& c : colunas())
        partes << QString::fromLatin1(c.nome) + QLatin1Char(' ') + QLatin1Char(c.tipo);
    // No trailing separator: join puts ", " only between the parts.
    return partes.join(QStringLiteral(", "));
}

// Example: for POS_RAMAL the stored text "19" becomes the integer 19, and for durform "-1" becomes
// -1.
QVariant padrao(const Coluna& c)
{
    // The defaults are kept as Latin-1 text so that one field can hold both numbers and words.
    const QString t = QString::fromLatin1(c.padrao);
    // QString::toInt gives 0 for text that is not a number, so an 'I' default must be written in
    // digits; a 'T' default is stored exactly as written.
    return c.tipo == 'I' ? QVariant(t.toInt()) : QVariant(t);
}

} // namespace quelta::ColunasConfig
