#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"

#include <QString>

#include <functional>

namespace quelta {

class Ambiente;

// What a repair needs from the capture: stop receiving while the database is
// swapped and start again after. The desktop's port and the collector's source
// stand behind it; a call that arrives in between waits in the PABX's buffer.
class CapturaPausavel
{
public:
    virtual ~CapturaPausavel() = default;
    virtual bool aberta() const = 0;
    // Both return the error's text, empty on success.
    virtual QString fecha() = 0;
    virtual QString abre() = 0;
    // The database connections were opened again: the recorder's statements follow them.
    virtual void bancoReaberto() {}
    // Status panel 2 for the open or closed source ("Serial:1 Aberta ... (PABX)").
    virtual QString textoStatus() const = 0;
};

// The "Reparar" of frmCompact without its window.
class Reparo
{
public:
    enum class Fim
    {
        Reorganizado,
        EmUso,         // another program holds the database: untouched
        Falhou,        // reported through TrataErro; the old file still serves
        PortaNaoFechou // nothing was done
    };

    // `painel2` receives the status panel 2 texts; `eventos` lets pending window events run.
    Reparo(Ambiente& ambiente, CapturaPausavel* captura, std::function<void(const QString&)> painel2 = {},
           std::function<void()> eventos = {});

    // Closes the source, closes the connections, compacts, reopens both and
    // reopens the source, with every message of the window. The source is
    // opened at the end whether or not it was open before. True when the
    // window closes.
    bool executa(Mensagens& mensagens, Fim* fim = nullptr);

    static QString mensagemEmUso();
    static constexpr const char* ArquivoTemporario = "new.mdb";

private:
    void painel(const QString& texto);

    Ambiente& m_ambiente;
    CapturaPausavel* m_captura;
    std::function<void(const QString&)> m_painel2;
    std::function<void()> m_eventos;
};

} // namespace quelta
