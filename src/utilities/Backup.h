#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/Registros.h"
#include "utilities/ArquivosBackup.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace quelta {
class Ambiente;
class Banco;
} // namespace quelta

namespace quelta::backup {

// The filter page of one entry of the backup tree.
struct Filtro
{
    bool marcado = false;
    // Calls: the date range; none means every call. Departments and extensions:
    // the code range; none means every row.
    std::optional<QDate> dataInicio, dataFim;
    std::optional<qlonglong> codigoInicio, codigoFim;
    // "Deletar dados backup" / "Deletar dados anteriores": start from a fresh template.
    bool apagaArquivo = false;
    // "Deletar dados produção" (calls only): the backed-up calls leave the database.
    bool apagaProducao = false;
};

struct Pedido
{
    QString pasta;
    std::array<Filtro, 4> filtros; // indexed by Tipo
    Filtro& filtro(Tipo t) { return filtros[size_t(t)]; }
    const Filtro& filtro(Tipo t) const { return filtros[size_t(t)]; }
};

struct Resultado
{
    enum class Fim
    {
        Concluido,
        Desistiu,  // the user answered no
        FocoPasta, // the folder box is wrong: the window puts the focus on it
        Falhou
    };
    Fim fim = Fim::Desistiu;
    std::array<int, 4> gravadas{}; // rows appended to each file
    std::array<int, 4> apagadas{}; // calls deleted from the database (calls only)
};

// The "Backup Arquivos" window without its controls: the filter lists, the
// previews and the backup itself.
//
// Each file is written to a copy beside it and read back in full before the
// copy takes the file's place, so a failed backup leaves every earlier file as
// it was. The backed-up calls are deleted in the same transaction that read
// them, and only when the delete removes exactly the rows written; otherwise
// nothing is deleted.
class Backup
{
public:
    explicit Backup(Ambiente& ambiente);

    // The filter lists: call dates with an extension, and department or extension codes.
    ErroBanco datas(Tipo tipo, QList<QDate>* saida) const;
    ErroBanco codigos(Tipo tipo, QList<qlonglong>* saida) const;
    // The rows a backup of this entry writes, in the file's columns.
    ErroBanco previa(Tipo tipo, const Filtro& filtro, Registros* saida) const;

    // "Backup": every check, question and message of the window.
    Resultado executa(const Pedido& pedido, Mensagens& mensagens);

    // Trailing separator removed; an empty box is the program folder.
    QString normalizaPasta(const QString& texto) const;

private:
    Ambiente& m_ambiente;
};

// The condition on a call table for a date range, with its parameters.
QString condicaoChamadas(const Filtro& filtro, QVariantList* parametros);

} // namespace quelta::backup
