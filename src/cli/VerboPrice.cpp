// quelta-cli price: the tariff engine from the command line. One JSON line per
// call, keys in a fixed order, so scripts and other tools can rely on it.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Valores.h"
#include "tariff/ChamadaPreco.h"
#include "tariff/MotorTarifa.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace quelta::cli {
namespace {

const char* const Uso = "price --home DIR NUMERO DATA HHMM SEGUNDOS | price --home DIR -";

int usoErrado(const QString& motivo)
{
    QTextStream err(stderr);
    err << "quelta-cli price: " << motivo << "\n"
        << "uso: quelta-cli " << Uso << "\n"
        << "  NUMERO como o registrador o entrega (0+prestadora+DDD+número, 00+prestadora+país+número, "
           "local),\n"
        << "  DATA dd/mm/aaaa ou dd/mm/aa, HHMM a hora de início, SEGUNDOS a duração;\n"
        << "  com '-' lê uma chamada por linha da entrada padrão (\"NUMERO DATA HHMM SEGUNDOS\").\n";
    return SaidaUso;
}

// Prices one call as the recorder does and prints its line.
ErroBanco precifica(MotorTarifa& motor, const ChamadaPreco& c, QTextStream& out)
{
    ResultadoTarifa e;
    if (ErroBanco erro = motor.TarifaChamada(c.numero, c.data, c.hora, c.segundos, &e))
        return erro;
    ErroBanco erro;
    const QString nome = motor.NomeDestinoDaChamada(e, c.numero, QStringLiteral("S"), &erro).nome;
    if (erro)
        return erro;
    out << "{\"numero\":" << TextoJson(c.numero) << ",\"tipo\":" << TextoJson(e.tipo())
        << ",\"numl\":" << e.NumlDestino << ",\"valor\":\"" << e.ValorChamada.toString(4) << "\""
        << ",\"prestadora\":" << e.PrestadoraChamada << ",\"degrau\":" << e.DegrauChamada
        << ",\"tipoDia\":" << e.TipoDia << ",\"nome\":" << TextoJson(nome) << "}\n";
    return {};
}

int executa(const QStringList& argumentosOriginais)
{
    QStringList argumentos = argumentosOriginais;
    // Checked before the folder is opened so that bad arguments never touch it.
    QStringList resto = argumentos;
    QString home;
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home))
        return usoErrado(QStringLiteral("--home exige uma pasta"));
    const bool daEntrada = resto == QStringList{QStringLiteral("-")};
    ChamadaPreco unica;
    if (!daEntrada) {
        const QString motivo = leChamadaPreco(resto, &unica);
        if (!motivo.isEmpty())
            return usoErrado(motivo);
    }

    QTextStream err(stderr);
    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    MotorTarifa motor(sessao.ambiente().banco());
    if (ErroBanco e = motor.preparaEntradas()) {
        err << "quelta-cli price: " << e.descricao << "\n";
        return 1;
    }
    QTextStream out(stdout);
    if (!daEntrada) {
        if (ErroBanco e = precifica(motor, unica, out)) {
            err << "quelta-cli price: " << e.descricao << "\n";
            return 1;
        }
        return 0;
    }
    // The standard input read in large blocks, not a character at a time.
    std::ios::sync_with_stdio(false);
    std::string linhaBruta;
    int numeroLinha = 0;
    for (;;) {
        // Before waiting for more input the lines answered so far go out: a
        // script that writes one call and waits gets its line at once, a file
        // piped in is answered in large writes.
        if (std::cin.rdbuf()->in_avail() <= 0)
            out.flush();
        if (!std::getline(std::cin, linhaBruta))
            break;
        ++numeroLinha;
        const QString linha = QString::fromStdString(linhaBruta).trimmed();
        if (linha.isEmpty())
            continue;
        ChamadaPreco c;
        const QString motivo = leChamadaPreco(linha.simplified().split(QLatin1Char(' ')), &c);
        if (!motivo.isEmpty()) {
            out.flush();
            return usoErrado(QStringLiteral("linha %1: %2").arg(numeroLinha).arg(motivo));
        }
        if (ErroBanco e = precifica(motor, c, out)) {
            out.flush();
            err << "quelta-cli price: linha " << numeroLinha << ": " << e.descricao << "\n";
            return 1;
        }
    }
    out.flush();
    return 0;
}

Registrador registro({QStringLiteral("price"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
