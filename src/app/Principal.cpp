/*
 * Main-window rules that need no screen: the title text, what the exit button does, and reading
 * the company row.
 */
#include "app/Principal.h"

#include "data/Banco.h"
#include "data/Valores.h"

namespace quelta {

namespace Principal {

QString titulo()
{
    return QStringLiteral("Quelta - Bilvora de Chamadas / Versão - %1.%2f")
        .arg(QUELTA_VERSION_MAJOR)
        .arg(QUELTA_VERSION_MINOR);
}

Saida botaoSair(bool coletor, bool erroPorta)
{
    // Confirm only for a collector whose port opened; otherwise exit at once.
    return coletor && !erroPorta ? Saida::Confirmar : Saida::Imediata;
}

} // namespace Principal

ErroBanco LeEmpresa(const Banco& banco, DadosEmpresa* saida)
{
    Registros r;
    const ErroBanco e = banco.consulta(
        QStringLiteral("select Razao, NUML, ESTADO, PRESTADORA_NACIONAL from empresa"), {}, &r);
    if (e)
        return e;
    DadosEmpresa d;
    // An empty empresa table leaves existe false with every default; otherwise only row 0 is read.
    if (!r.vazio()) {
        d.existe = true;
        d.razao = r.valor(0, 0).toString();
        d.numl = r.valor(0, 1).toInt();
        d.estado = r.valor(0, 2).toString();
        d.prestadoraNacional = ValorPadrao(r.valor(0, 3), QStringLiteral("21")).toString();
    }
    *saida = d;
    return {};
}

} // namespace quelta
