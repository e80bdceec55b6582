#include "capture/SessaoCaptura.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quelta::cli {

namespace {

int g_sinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const auto n = ::write(g_sinal[0], &c, 1);
}

// Status panels of the collector: printed when they change.
class BarraStatusLog : public captura::BarraStatusMemoria
{
public:
    void defineTexto(int painel, const QString& texto) override
    {
        if (painel == 2 && texto != this->texto(2))
            QTextStream(stderr) << texto.trimmed() << "\n";
        BarraStatusMemoria::defineTexto(painel, texto);
    }
};

int collect(const QStringList& argumentos)
{
    QStringList args = argumentos;
    QString dispositivo;
    QTextStream erro(stderr);
    if (!tiraOpcao(args, QStringLiteral("--port"), &dispositivo)) {
        erro << "uso: quelta-cli collect --home PASTA [--port DISPOSITIVO]\n";
        return SaidaUso;
    }
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    if (!args.isEmpty()) {
        erro << "uso: quelta-cli collect --home PASTA [--port DISPOSITIVO]\n";
        return SaidaUso;
    }

    Ambiente& amb = sessao.ambiente();
    QSettings settings;
    BarraStatusLog barra;
    captura::SessaoCaptura captura(amb, settings, barra);
    if (QString e = captura.log().abre(); !e.isEmpty())
        erro << "aviso: " << captura.log().caminho() << ": " << e << "\n";
    if (!captura.carrega(dispositivo))
        return 1;
    if (captura.falhaPorta()) {
        erro << "erro: " << captura.porta().dispositivo() << ": " << captura.erroPorta() << "\n";
        return 1;
    }
    // Package outcomes are in the program log too; here the operator sees them at once.
    captura.pacotes().aoConcluir = [](const ResultadoPacote& r) {
        QTextStream(stderr) << "pacote " << r.descricao() << "\n";
    };
    // Whoever runs the collector reads the station's database anyway: full lines.
    captura.painel().defineVisualiza(true);
    QObject::connect(&captura.painel(), &captura::PainelLigacoes::linhaAcrescentada,
                     [](captura::ListaPainel lista, const QString& linha) {
                         QTextStream(stderr)
                             << captura::PainelLigacoes::tituloLista(lista) << ": " << linha << "\n";
                     });

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) {
        erro << "erro: não foi possível preparar os sinais\n";
        return 1;
    }
    QSocketNotifier notificador(g_sinal[1], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, aoSinal);
    std::signal(SIGTERM, aoSinal);

    captura.temporizador().inicia();
    QCoreApplication::exec();

    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    captura.temporizador().para();
    captura.porta().fecha();
    // A call waiting on a busy database is not given up at the first refusal.
    const bool tudo = captura.fila().esvazia(30);
    captura.log().fecha();
    ::close(g_sinal[0]);
    ::close(g_sinal[1]);
    erro << captura.fila().gravadas() << " chamadas gravadas\n";
    if (!tudo) {
        erro << "erro: " << captura.fila().pendentes()
             << " chamadas não puderam ser gravadas: " << captura.fila().ultimoErro() << "\n";
        return 1;
    }
    return 0;
}

Registrador
    r({QStringLiteral("collect"),
       QStringLiteral(
           "collect --home PASTA [--port DISPOSITIVO]   coleta bilhetes da porta serial até SIGINT/SIGTERM"),
       &collect});

} // namespace

} // namespace quelta::cli
