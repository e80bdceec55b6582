#pragma once

#include <QString>

class QSqlError;

namespace quelta {

// Error numbers the windows tell apart (the short warnings of TrataErro).
inline constexpr int ErroChaveDuplicada = -2147217887; // a row with that key is already stored
inline constexpr int ErroTipoInvalido = -2147352571;   // a value of the wrong type for its column
inline constexpr int ErroArquivoEmUso = 3356;          // compaction: the file is open elsewhere
inline constexpr int ErroArquivoEmUso2 = 3045;
inline constexpr int ErroGenerico = -1;
// A commit whose answer was lost with the server connection: stored or not is
// known only once the server answers again (Banco::transacaoConfirmada).
inline constexpr int ErroConfirmacaoIncerta = -3;

// Outcome of a data operation: number 0 is success; otherwise the number and
// description that TrataErro reports.
struct ErroBanco
{
    int numero = 0;
    QString descricao;

    bool ok() const { return numero == 0; }
    explicit operator bool() const { return numero != 0; }

    static ErroBanco de(const QSqlError& erro);
    static ErroBanco generico(const QString& descricao) { return {ErroGenerico, descricao}; }
};

} // namespace quelta
