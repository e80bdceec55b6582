#pragma once

#include "capture/Equipamento.h"
#include "data/ErroBanco.h"

#include <array>
#include <QString>

namespace quelta {

class Banco;

// Where a field sits in a record line: 1-based column of its first character
// and its number of characters. Position 0 means the record has no such field.
struct CampoBilhete
{
    int pos = 0;
    int tam = 0;

    bool presente() const { return pos > 0; }
    friend bool operator==(const CampoBilhete&, const CampoBilhete&) = default;
};

// The active layout: the running copy of the single `config` row that says how
// the PABX prints a call record. Replaced whole by CarregaConfig.
struct Layout
{
    QString fabricante; // FABRIC
    QString modelo;     // MODELO

    CampoBilhete ramal;       // POS_RAMAL / TAM_RAMAL
    CampoBilhete tronco;      // POS_TRONCO / TAM_TRONCO
    CampoBilhete fone;        // POS_FONE / TAM_FONE
    CampoBilhete hora;        // POS_HORA / TAM_HORA; 0 = the time of reception
    CampoBilhete minuto;      // POS_MIN / TAM_MIN
    CampoBilhete ampm;        // AMPMCOL / AMPMTAM; below 1 = 24-hour clock
    CampoBilhete dia;         // POS_DIA / TAM_DIA; 0 = today's day
    CampoBilhete mes;         // POS_MES / TAM_MES; 0 = today's month
    CampoBilhete ano;         // POS_ANO / TAM_ANO; 0 = today's year (two digits)
    CampoBilhete ramalTrf;    // POS_RMLT / TAM_RMLT; kept and edited, never cut
    CampoBilhete idEntrada;   // ID_ENTRADA_POS / ID_ENTRADA_TAM
    QString idEntradaTexto;   // ID_ENTRADA_TEXTO
    CampoBilhete senha;       // senha_pos / senha_tam
    int deslocamentoFone = 0; // TAMDEL: added to the number position on incoming records

    bool duracaoFormatada = false;        // durform
    CampoBilhete dfHora;                  // DF_HORA_PO / DF_HORA_TA
    CampoBilhete dfMinuto;                // DF_MIN_POS / DF_MIN_TAM; 0 = no h/m/s duration fields
    CampoBilhete dfSegundo;               // DF_SEG_POS / DF_SEG_TAM
    CampoBilhete horaIni, minIni, segIni; // HORA_INI_POS ... SEG_INI_TAM
    CampoBilhete horaFim, minFim, segFim; // HORA_FIM_POS ... SEG_FIM_TAM
    CampoBilhete dsSegundos;              // DS_SEG_POS / DS_SEG_TAM
    bool horaNoFim = false;               // fimsem: the printed time is the end of the call

    std::array<QString, 5> eliminados;         // CABEC1 ... CABEC5
    QChar rotaFixa = QLatin1Char('N');         // SADB: N, S, E or A (anything else reads as N)
    QString emailAlarme;                       // COMANDO
    int alarmeMinutos = 0;                     // alarme_min
    QString areaDdd;                           // AREADDD (as the caller-ID unit prints it)
    int dddLocal = 0;                          // DDDLOCAL
    captura::Equipamento equipamento = captura::Equipamento::Pabx; // EQUIP
    int minTmp = 0;                            // MINTMP
    int linhasIdc = 0;                         // nlidc

    // Fixed route applies to outgoing numbers ("S" or "A").
    bool rotaFixaSaida() const { return rotaFixa == QLatin1Char('S') || rotaFixa == QLatin1Char('A'); }
    bool rotaFixaEntrada() const { return rotaFixa == QLatin1Char('E') || rotaFixa == QLatin1Char('A'); }

    friend bool operator==(const Layout&, const Layout&) = default;
};

// Reads the `config` row into `saida`. Without a row `saida` is left as it was
// and the error says so. A null position reads as 0 (no such field) and a null
// text as empty, so a half-filled row never stops the capture.
ErroBanco CarregaConfig(const Banco& banco, Layout* saida);

// The furthest column any field of the layout reads.
int alcanceLayout(const Layout& l);

// The letter stored in SADB for the two "Rota Fixa" boxes, and back.
QChar LetraRotaFixa(bool saida, bool entrada);
QChar NormalizaRotaFixa(const QString& valor);

} // namespace quelta
