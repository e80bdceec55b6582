#pragma once

#include "cli/MensagensCli.h"
#include "data/Ambiente.h"

#include <QStringList>

#include <memory>

namespace quelta::cli {

// Takes "--nome VALOR" or "--nome=VALOR" out of `args`. Returns false when the
// option is there without a value (a usage error); `valor` is left empty when
// the option is absent.
bool tiraOpcao(QStringList& args, const QString& nome, QString* valor);
// Takes a bare "--nome" out of `args`; true when it was there.
bool tiraFlag(QStringList& args, const QString& nome);

// What most verbs start with: the program folder named by --home (else
// $QUELTA_HOME, else the default), opened as the desktop program opens it.
class Sessao
{
public:
    Sessao() = default;
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    // Takes --home out of `args` and opens the folder; false when the verb must
    // end (the reason was already printed).
    bool abre(QStringList& args);

    Ambiente& ambiente() { return *m_ambiente; }
    MensagensCli& mensagens() { return m_mensagens; }

private:
    MensagensCli m_mensagens;
    std::unique_ptr<Ambiente> m_ambiente;
};

} // namespace quelta::cli
