#pragma once

#include "capture/DadosConfPabx.h"
#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QString>
#include <QVariant>

namespace quelta {

class Banco;
class RelatorErros;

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

struct Parada
{
    int passo = 0; // 0: every step was written
    Gravacao motivo = Gravacao::Gravado;
};
// Steps 1 to 4 in order, stopping at the first that fails, which the user is
// told about through `erros` (a database error under `rotulo`).
Parada gravaPassos(Banco& banco, const DadosConfPabx& dados, bool soPacote, RelatorErros& erros,
                   const QString& rotulo);

} // namespace CamposConfig
} // namespace quelta
