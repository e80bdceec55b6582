#pragma once

#include "data/ErroBanco.h"
#include "data/Relogio.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quelta {

class Banco;
class RelatorErros;

// One kind of reference package: the file dropped into the program folder,
// the structure it must have, the table it fills and how.
struct DefinicaoPacote
{
    QString arquivo;       // "PREST.DBF", matched without regard to case
    QString tipo;          // kind given to VerificaPacote ("PREST")
    QString carga;         // loader name, used in error labels ("CargaPrest")
    QString tabela;        // target table; empty for the layout package
    bool substitui = true; // replace every row, or add to the existing ones
    QStringList colunas;   // copied by name from the package row
    QString textoVazio;    // shown when the package has no rows
    QString textoFalha;    // shown when a row is refused
    // Only rows whose carrier is in tarprest are loaded (time bands).
    bool filtraPrestadoras = false;
};

// The ten packages in the order a scan takes them: the PABX layout first, then
// carriers before the time bands that are filtered by them.
const QList<DefinicaoPacote>& DefinicoesPacotes();

// What one scan did with one package.
struct ResultadoPacote
{
    enum class Situacao
    {
        Aguardando, // still being copied (changed since the last tick, or cut short)
        Adiado,     // the database is busy with another batch: tried again next tick
        Carregado,
        Vazio,    // no rows: the table is untouched and the file deleted
        Recusado, // not a package of its kind: deleted without a word
        Falhou    // nothing changed; the file is kept aside for the administrator
    };
    QString arquivo; // file name as found in the folder
    Situacao situacao = Situacao::Aguardando;
    int linhas = 0;     // rows written
    int ignoradas = 0;  // time bands of carriers not in tarprest
    QString motivo;     // why it was not loaded
    QString guardadoEm; // where a failed package was put aside

    // One line for logs and the command line ("PREST.DBF: carregado, 7 linhas").
    QString descricao() const;
};

// The reference packages dropped into the program folder. Each tick of the
// panel's timer (and of the headless collector) calls verifica(), which takes
// every package that has stopped changing, checks its structure, loads it into
// its table in one transaction and deletes it. A load that fails leaves the
// table exactly as it was and moves the file to PastaFalhas, so nothing is
// half-replaced and the administrator can see what was refused. Every outcome
// is written to the program log.
class PacotesReferencia
{
public:
    PacotesReferencia(Banco& banco, RelatorErros& erros, QString pastaPrograma,
                      const Relogio& relogio = relogioSistema());

    // Loads "config.dbf" into the config row, reporting through the given
    // RelatorErros; true when it was written. Without it CONFIG.DBF is left alone.
    std::function<bool(RelatorErros&)> cargaPabx;
    // Runs after a layout package was committed (the running layout is re-read).
    std::function<void()> layoutCarregado;
    // Every outcome of a scan except waiting, as it happens.
    std::function<void(const ResultadoPacote&)> aoConcluir;

    // One tick: every package present, in order. Returns what happened to each
    // one found, waiting ones included. A tick that arrives while a scan is
    // still showing a message does nothing.
    QList<ResultadoPacote> verifica();

    // Folder of the program folder where failed packages are kept.
    static const QString PastaFalhas; // "pacotes-com-falha"

private:
    struct Observacao
    {
        qint64 tamanho = -1;
        QDateTime alterado;
        bool operator==(const Observacao&) const = default;
    };

    ResultadoPacote turno(const DefinicaoPacote& def, const QString& caminho);
    ResultadoPacote carregaTabela(const DefinicaoPacote& def, const QString& caminho, RelatorErros& erros);
    ResultadoPacote carregaLayout(const DefinicaoPacote& def, const QString& caminho, RelatorErros& erros);
    void retira(ResultadoPacote* r, const QString& caminho);
    void guarda(ResultadoPacote* r, const QString& caminho);

    Banco& m_banco;
    RelatorErros& m_erros;
    QString m_pasta;
    const Relogio& m_relogio;
    bool m_emAndamento = false;
    // Size and time of each package file at the previous tick.
    QHash<QString, Observacao> m_vistos;
    // Files that could be neither deleted nor moved: left alone until they change.
    QHash<QString, Observacao> m_presos;
};

} // namespace quelta
