#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/Registros.h"
#include "utilities/ArquivosBackup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quelta {
class Ambiente;
}

namespace quelta::backup {

struct PedidoImportacao
{
    QString pasta;
    std::array<QString, 4> arquivos; // file name per Tipo; empty = not imported
    // Calls: the date range (both ends included); none means every call.
    std::array<std::optional<QDate>, 2> inicio, fim;
    // "Deletar dados antes de importar": the call table is emptied first.
    std::array<bool, 2> apagaAntes{};
};

struct ContagemImportacao
{
    bool importado = false; // a file was given for this kind
    QString arquivo;
    int importadas = 0;
    int duplicadas = 0; // key already stored (or twice in the file)
    int invalidas = 0;  // a value the table cannot take
    QString erro;       // the file could not be read or stored: nothing of it was imported
    int ignoradas() const { return duplicadas + invalidas; }
};

// The "Importa Base de Dados Versão anterior" window without its controls.
// Each file is stored in one transaction: a file either goes in whole (less
// the rows it skips, which are counted) or not at all, and "Deletar dados
// antes de importar" empties the table in that same transaction.
class ImportaDados
{
public:
    explicit ImportaDados(Ambiente& ambiente);

    // Every ".dbf" file of the folder, by name.
    static QStringList arquivos(const QString& pasta);
    // Files of the older product by their structure, and the backup files this program writes.
    static bool tipoValido(const QString& pasta, const QString& arquivo, Tipo tipo);
    static QString mensagemTipoErrado(Tipo tipo);
    // Dates of a call file, rows with an extension only.
    static ErroBanco datas(const QString& pasta, const QString& arquivo, QList<QDate>* saida);
    // The rows that would be imported: calls in the date range with an
    // extension, ordered by date; registries by code. Header from the file's fields.
    static ErroBanco previa(const QString& pasta, const QString& arquivo, Tipo tipo,
                            std::optional<QDate> inicio, std::optional<QDate> fim, Registros* saida);

    // "Importar": the checks and the final message, with how many rows each
    // file gave and skipped. Returns the counts per Tipo; false when nothing was chosen.
    bool importa(const PedidoImportacao& pedido, Mensagens& mensagens,
                 std::array<ContagemImportacao, 4>* saida);
    ContagemImportacao importaArquivo(const PedidoImportacao& pedido, Tipo tipo);

    // The final message's lines for the counts.
    static QString resumo(const std::array<ContagemImportacao, 4>& contagens);

private:
    Ambiente& m_ambiente;
};

} // namespace quelta::backup
