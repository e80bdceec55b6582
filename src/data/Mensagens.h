#pragma once

#include <QString>

namespace quelta {

// What the core asks the front end to show. The GUI answers with message
// boxes, the CLI with stderr, tests with a recorder.
class Mensagens
{
public:
    enum class Icone
    {
        Nenhum,
        Informacao,
        Aviso,       // warning triangle
        Exclamacao,  // exclamation mark
        Erro,        // critical
        Pergunta
    };

    virtual ~Mensagens() = default;
    virtual void mostra(const QString& texto, Icone icone, const QString& titulo = QString()) = 0;
    // Yes/no question, "No" preselected; true for yes.
    virtual bool pergunta(const QString& texto, const QString& titulo = QString()) = 0;
    // Busy pointer on or off; no-op where there is no pointer.
    virtual void ocupado(bool) {}
};

// Progress of long operations; lets pending events run at each step in the GUI.
class Progresso
{
public:
    virtual ~Progresso() = default;
    virtual void inicia(const QString& rotulo, const QString& nota, int maximo) = 0;
    virtual void avanca(int valor) = 0;
    virtual void termina() = 0;
};

} // namespace quelta
