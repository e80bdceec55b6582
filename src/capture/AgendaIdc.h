#pragma once

#include "data/Banco.h"

#include <QString>

namespace quelta::captura {

// Name and number of a caller-ID panel line, read at the fixed columns of
// its format: number at 17 to 31, name at 32 to 51. On a line of the PABX's
// format they pick other text.
struct CamposAgendaIdc
{
    QString nome;
    QString numero;
};
CamposAgendaIdc camposAgendaIdc(const QString& linha);

// The two phone-book keys of the incoming-calls frame.
// "search": whether a phone-book name ends with `nome`.
ErroBanco procuraNaAgenda(const Banco& banco, const QString& nome, bool* achou);
// "insert": a new contact with this name and number.
ErroBanco insereNaAgenda(const Banco& banco, const QString& nome, const QString& numero);

inline const QString NomeNaoCadastrado = QStringLiteral("Nome não cadastrado.");

} // namespace quelta::captura
