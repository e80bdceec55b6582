/*
 * Runs the call collector from a serial port or a network source until SIGINT or SIGTERM. The
 * options are turned into a SessaoCaptura on the opened folder, and its spool warnings, package
 * results, panel lines and no-record alarm are sent to stderr. Signals reach the Qt event loop
 * through a socket pair: the handler writes a byte that a QSocketNotifier turns into a quit. After
 * the loop the timer stops, the source is closed and the write queue is drained. The count of
 * saved and pending calls is then printed, and calls still pending give exit 1.
 */
#include "capture/SessaoCaptura.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "utilities/Alarme.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quelta::cli {

namespace {

// The socket pair used for signals: the handler writes to end 0 and the notifier watches end 1.
// Both stay -1 until socketpair succeeds.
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
        // Only panel 2 is echoed. The comparison must come before the base call, which stores the
        // new text, or every change would look like no change.
        if (painel == 2 && texto != this->texto(2))
            QTextStream(stderr) << texto.trimmed() << "\n";
        BarraStatusMemoria::defineTexto(painel, texto);
    }
};

const char* const Uso = "uso: quelta-cli collect --home PASTA [--port DISPOSITIVO | --tcp HOST:PORTA |"
                        " --listen [ENDERECO:]PORTA [--idle SEGUNDOS] [--allow ENDERECO]]\n";

// --tcp / --listen and their companions; false with the reason in `erro` on a bad value.
bool leRede(QStringList& args, captura::PreferenciasRede* rede, bool* usada, QString* erro)
{
    QString tcp, escuta, ocioso, origem;
    // All four options are taken before any check, so none is left over as unexpected. A missing
    // value returns false with `erro` empty, and the caller then prints only the usage.
    if (!tiraOpcao(args, QStringLiteral("--tcp"), &tcp) || !tiraOpcao(args, QStringLiteral("--listen"), &escuta)
        || !tiraOpcao(args, QStringLiteral("--idle"), &ocioso)
        || !tiraOpcao(args, QStringLiteral("--allow"), &origem))
        return false;
    *usada = !tcp.isEmpty() || !escuta.isEmpty();
    if (!tcp.isEmpty() && !escuta.isEmpty()) {
        *erro = QStringLiteral("use --tcp ou --listen, não os dois");
        return false;
    }
    if ((!ocioso.isEmpty() || !origem.isEmpty()) && escuta.isEmpty()) {
        *erro = QStringLiteral("--idle e --allow valem só com --listen");
        return false;
    }
    if (!*usada)
        return true;
    // --listen gives TcpEscuta and --tcp gives TcpCliente. The second argument of
    // interpretaEndereco is true only for --listen, whose address part is optional.
    rede->tipo = tcp.isEmpty() ? captura::TipoFonte::TcpEscuta : captura::TipoFonte::TcpCliente;
    *erro = captura::interpretaEndereco(tcp.isEmpty() ? escuta : tcp, tcp.isEmpty(), &rede->endereco, &rede->porta);
    if (!erro->isEmpty())
        return false;
    if (!ocioso.isEmpty()) {
        bool ok = false;
        // Zero is accepted; non-numbers and negative values are refused.
        rede->ociosidade = ocioso.toInt(&ok);
        if (!ok || rede->ociosidade < 0) {
            *erro = QStringLiteral("--idle inválido: %1").arg(ocioso);
            return false;
        }
    }
    rede->origem = origem;
    return true;
}

int collect(const QStringList& argumentos)
{
    QStringList args = argumentos;
    QString dispositivo;
    QTextStream erro(stderr);
    captura::PreferenciasRede rede;
    bool usaRede = false;
    QString erroRede;
    if (!tiraOpcao(args, QStringLiteral("--port"), &dispositivo) || !leRede(args, &rede, &usaRede, &erroRede)) {
        if (!erroRede.isEmpty())
            erro << "erro: " << erroRede << "\n";
        erro << Uso;
        return SaidaUso;
    }
    if (usaRede && !dispositivo.isEmpty()) {
        erro << "erro: use --port ou uma fonte de rede, não os dois\n" << Uso;
        return SaidaUso;
    }
    Sessao sessao;
    // abre removes --home; any word still left is a usage error, reported after the folder was
    // opened.
    if (!sessao.abre(args))
        return 1;
    if (!args.isEmpty()) {
        erro << Uso;
        return SaidaUso;
    }

    Ambiente& amb = sessao.ambiente();
    QSettings settings;
    BarraStatusLog barra;
    captura::SessaoCaptura captura(amb, settings, barra);
    if (usaRede)
        captura.defineRede(rede);
    else if (!dispositivo.isEmpty())
        captura.defineRede({}); // an explicit serial port wins over a stored network choice
    // A log that cannot be opened is only a warning; collection goes on.
    if (QString e = captura.log().abre(); !e.isEmpty())
        erro << "aviso: " << captura.log().caminho() << ": " << e << "\n";
    if (!captura.carrega(dispositivo))
        return 1;
    if (captura.falhaPorta()) {
        erro << "erro: " << (captura.usaRede() ? QStringLiteral("rede") : captura.porta().dispositivo()) << ": "
             << captura.erroPorta() << "\n";
        return 1;
    }
    // The spool's troubles go to the operator as well as to the program log.
    captura.duravel().aviso = [&erro, &captura](const QString& texto) {
        captura.ambiente().erros().GravaLog(texto);
        erro << "aviso: " << texto << "\n" << Qt::flush;
    };
    captura.ligaSpool();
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

    // The pair is made before the handlers are installed, so the handler never writes to a -1
    // descriptor.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0) {
        erro << "erro: não foi possível preparar os sinais\n";
        return 1;
    }
    QSocketNotifier notificador(g_sinal[1], QSocketNotifier::Read);
    QObject::connect(&notificador, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, aoSinal);
    std::signal(SIGTERM, aoSinal);

    // The same no-record alarm as the panel's, told in the log instead of a
    // window; its e-mail goes without the PDF (nothing paints here).
    AlarmeRegistro alarme(amb, captura.config(), captura.gravador());
    // Only the opening of the alarm is printed here; its closing is reported by `fechou`.
    alarme.mostra = [&alarme](bool abriu) {
        if (abriu)
            QTextStream(stderr) << "alarme: nenhum bilhete recebido há " << alarme.tempo() << "\n";
    };
    alarme.fechou = [] { QTextStream(stderr) << "alarme: bilhete recebido, alarme encerrado\n"; };
    captura.temporizador().alarme = [&] { alarme.tique(captura.temporizador().pastaEmail()); };
    QObject::connect(&captura, &captura::SessaoCaptura::chamadaGravada, [&alarme] { alarme.chamadaGravada(); });
    // Starts the no-record clock at the current time, so the alarm counts from the collector's
    // start.
    captura.gravador().defineUltimoRegistro(amb.relogio().agora().time());

    captura.temporizador().inicia();
    QCoreApplication::exec();
    // The alarm callback captures locals by reference, so it is cleared as soon as the loop ends,
    // before shutdown.
    captura.temporizador().alarme = nullptr;

    // Default actions come back before draining, so a second Ctrl+C during the drain ends the
    // process instead of being queued.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    captura.temporizador().para();
    captura.fechaFonte();
    // A call waiting on a busy database is not given up at the first refusal.
    const bool tudo = captura.fila().esvazia(30);
    captura.log().fecha();
    ::close(g_sinal[0]);
    ::close(g_sinal[1]);
    // The saved count is printed on every path that leaves the loop, success or not.
    erro << captura.fila().gravadas() << " chamadas gravadas\n";
    if (!tudo) {
        erro << "erro: " << captura.fila().pendentes()
             << " chamadas não puderam ser gravadas: " << captura.fila().ultimoErro() << "\n";
        if (captura.duravel().ligado())
            erro << "as chamadas ficam no spool " << captura.duravel().spool().caminho()
                 << " e serão gravadas no próximo início\n";
        return 1;
    }
    return 0;
}

Registrador
    r({QStringLiteral("collect"),
       QStringLiteral(
           "collect --home PASTA [--port DISPOSITIVO | --tcp HOST:PORTA | --listen [ENDERECO:]PORTA [--idle SEG]"
           " [--allow ENDERECO]]   coleta bilhetes da porta serial ou da rede até SIGINT/SIGTERM"),
       &collect});

} // namespace

} // namespace quelta::cli
