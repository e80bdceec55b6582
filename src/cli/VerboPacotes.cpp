// quelta-cli load-packages: one scan of the reference packages of a program
// folder, as the running program's timer does it, without a screen.

#include "capture/CargaPabx.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "tariff/PacotesReferencia.h"

#include <QTextStream>
#include <QThread>

namespace quelta::cli {
namespace {

const char* const Uso = "load-packages --home PASTA";

int loadPackages(const QStringList& argumentos)
{
    QStringList args = argumentos;
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    if (!args.isEmpty()) {
        QTextStream(stderr) << "quelta-cli load-packages: argumento inesperado: " << args.first() << "\n"
                            << "uso: quelta-cli " << Uso << "\n";
        return SaidaUso;
    }
    Ambiente& amb = sessao.ambiente();
    PacotesReferencia pacotes(amb.banco(), amb.erros(), amb.pastaPrograma(), amb.relogio());
    pacotes.cargaPabx = [&amb](RelatorErros& erros) {
        return CargaPabx(amb.banco(), erros, amb.pastaPrograma());
    };
    // A package is loaded only once it looked the same twice, a tick apart.
    QList<ResultadoPacote> resultados = pacotes.verifica();
    bool espera = false;
    for (const ResultadoPacote& r : resultados)
        espera = espera || r.situacao == ResultadoPacote::Situacao::Aguardando;
    if (espera) {
        QThread::msleep(1000);
        resultados = pacotes.verifica();
    }

    QTextStream out(stdout);
    if (resultados.isEmpty())
        out << "Nenhum pacote na pasta do programa.\n";
    bool tudo = true;
    for (const ResultadoPacote& r : resultados) {
        out << r.descricao() << "\n";
        tudo = tudo && r.situacao == ResultadoPacote::Situacao::Carregado;
    }
    return tudo ? 0 : 1;
}

const Registrador registro({QStringLiteral("load-packages"),
                            QStringLiteral("load-packages --home PASTA   carrega os pacotes de referência "
                                           "(arquivos .DBF) deixados na pasta do programa"),
                            &loadPackages});

} // namespace
} // namespace quelta::cli
