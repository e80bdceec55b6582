#pragma once

#include "data/Mensagens.h"

#include <QList>
#include <QString>

namespace quelta::teste {

// A message service that remembers what was shown and answers questions from
// a script, so a test can check the exact text and icon a user would see.
class MensagensGravadas : public Mensagens
{
public:
    struct Mensagem
    {
        QString texto;
        Icone icone = Icone::Nenhum;
        QString titulo;
    };

    void mostra(const QString& texto, Icone icone, const QString& titulo = QString()) override
    {
        mostradas.append({texto, icone, titulo});
    }

    // Answers come from `respostas` in order; when they run out, `respostaPadrao`.
    bool pergunta(const QString& texto, const QString& titulo = QString()) override
    {
        perguntas.append({texto, Icone::Pergunta, titulo});
        if (respostas.isEmpty())
            return respostaPadrao;
        return respostas.takeFirst();
    }

    void ocupado(bool ligado) override
    {
        ocupadoAgora = ligado;
        ++trocasOcupado;
    }

    // The last message shown, or an empty one.
    Mensagem ultima() const { return mostradas.isEmpty() ? Mensagem{} : mostradas.last(); }
    void limpa()
    {
        mostradas.clear();
        perguntas.clear();
    }

    QList<Mensagem> mostradas;
    QList<Mensagem> perguntas;
    QList<bool> respostas;
    bool respostaPadrao = false;
    bool ocupadoAgora = false;
    int trocasOcupado = 0;
};

} // namespace quelta::teste
