#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta::cli {

// One verb of quelta-cli. Each verb lives in its own file and registers
// itself, so adding a verb touches no shared table.
struct Verbo
{
    QString nome;
    QString uso;                                   // one usage line, shown by `quelta-cli help`
    int (*executa)(const QStringList& argumentos); // arguments after the verb; returns the exit code
    // Paints (reports, charts): runs under a GUI application on the offscreen platform,
    // so it needs fonts but never a display.
    bool grafico = false;
};

// The verb named `nome`, or null.
const Verbo* verbo(const QString& nome);

void registra(const Verbo& verbo);
const QList<Verbo>& verbos();

struct Registrador
{
    explicit Registrador(const Verbo& verbo) { registra(verbo); }
};

// Exit code for bad arguments.
inline constexpr int SaidaUso = 2;

} // namespace quelta::cli
