#pragma once

#include "capture/DadosConfPabx.h"
#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QString>
#include <QVariant>

namespace quelta {

class Banco;

// Where each column of ColunasConfig lives in the running settings: the
// value a column stores for a DadosConfPabx, and back.
namespace CamposConfig {

// False for a column with no binding (nothing is changed).
bool poe(DadosConfPabx* dados, const QString& coluna, const QVariant& armazenado);
// An invalid QVariant for a column with no binding.
QVariant valor(const DadosConfPabx& dados, const QString& coluna);

// Every column of the first row of `config` (a SELECT * of it) into `dados`.
void leLinha(const Registros& linha, DadosConfPabx* dados);

enum class Gravacao
{
    Gravado,
    SemRegistro, // the row is gone
    Recusado,    // the database refused the write (`erro` says why)
    ErroAbrir    // the row could not be read (`erro` says why)
};

// Writes the columns of one save step (ColunasConfig::Coluna::passo) from
// `dados`; with `soPacote` only those a PABX configuration package carries.
Gravacao gravaPasso(Banco& banco, int passo, const DadosConfPabx& dados, bool soPacote,
                    ErroBanco* erro = nullptr);

} // namespace CamposConfig
} // namespace quelta
