// quelta-cli compact: "Reparar Banco de Dados" from the command line. A
// collector running on the same database holds it open: the file is then left
// as it was and the verb fails with the window's message.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Ambiente.h"
#include "utilities/Reparo.h"

#include <QTextStream>

namespace quelta::cli {
namespace {

const char* const Uso = "compact --home DIR";

int executa(const QStringList& argumentosOriginais)
{
    QStringList argumentos = argumentosOriginais;
    QStringList resto = argumentos;
    QString home;
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home) || !resto.isEmpty()) {
        QTextStream(stderr) << "quelta-cli compact: "
                            << (resto.isEmpty()
                                    ? QStringLiteral("--home exige uma pasta")
                                    : QStringLiteral("argumento inesperado: %1").arg(resto.first()))
                            << "\nuso: quelta-cli " << Uso << "\n";
        return SaidaUso;
    }
    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    Reparo reparo(sessao.ambiente(), nullptr);
    Reparo::Fim fim = Reparo::Fim::Falhou;
    reparo.executa(sessao.mensagens(), &fim);
    if (fim != Reparo::Fim::Reorganizado)
        return 1;
    QTextStream(stdout) << sessao.ambiente().arquivoBanco() << "\treorganizado\n";
    return 0;
}

Registrador registro({QStringLiteral("compact"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
