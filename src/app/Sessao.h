#pragma once

#include <QString>

namespace quelta {

// Who is logged in, read across the program after the login box closes.
struct Sessao
{
    QString nome;
    int nivel = -1;         // tarusua.direitos; 0 is the widest
    bool coletor = false;   // keeps the call panel and makes "sair" ask first
    bool visualiza = false; // reports, charts, statement, list refresh
    QString senha;          // the stored hash of the user's password
    bool erroPorta = false; // the serial port did not open at start

    bool logado() const { return !nome.isEmpty(); }
    // Neither collector nor viewer: the call panel is not kept.
    bool semPainel() const { return !coletor && !visualiza; }
};

} // namespace quelta
