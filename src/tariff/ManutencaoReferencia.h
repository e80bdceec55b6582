#pragma once

#include "data/Manutencao.h"

namespace quelta {

class Relogio;

// The maintenance windows of the tariff reference tables, each one a
// description handed to the shared maintenance logic and window.
namespace ManutencaoReferencia {

DescricaoManutencao frmTARESLR(); // local prefixes, tareslr
DescricaoManutencao frmTARESBR(); // national prefixes, tarlocs
DescricaoManutencao frmTARCDDI(); // international prefixes, tarcddi
DescricaoManutencao frmTARESPC(); // special numbers, tarespc
DescricaoManutencao frmTARNOML(); // cities, tarnoml
// Holidays, tarfer: a day and month must make a date in the clock's year.
DescricaoManutencao frmTARFER(const Relogio& relogio);
DescricaoManutencao frmTaxas(); // rate factors, tartaxas

// Charging codes of the special numbers: the list's texts and the codes stored.
const QStringList& textosCobranca();
const QStringList& codigosCobranca();

} // namespace ManutencaoReferencia

} // namespace quelta
