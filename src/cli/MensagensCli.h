#pragma once

#include "data/Mensagens.h"

#include <cstdio>

namespace quelta::cli {

// Messages of the command-line front end: every text goes to stderr, one
// line per line of the message, prefixed by its kind ("erro: ", "aviso: ").
// A question is asked on the terminal when there is one; without a terminal
// (scripts, pipes) it gets the safe answer, no.
class MensagensCli : public Mensagens
{
public:
    explicit MensagensCli(FILE* saida = stderr, FILE* entrada = stdin);

    void mostra(const QString& texto, Icone icone, const QString& titulo = QString()) override;
    bool pergunta(const QString& texto, const QString& titulo = QString()) override;

    // How many errors were shown: a verb can end with a failure code when any was.
    int erros() const { return m_erros; }

private:
    FILE* m_saida;
    FILE* m_entrada;
    int m_erros = 0;
};

} // namespace quelta::cli
