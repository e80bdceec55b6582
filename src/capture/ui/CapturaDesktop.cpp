/*
 * Joins the capture session to the main window. The constructor builds a SessaoCaptura from the
 * main window's environment, the settings store and the capture log. It connects the session's
 * monitor and caller-ID hooks to the serial monitor and the popup, and registers menu actions and
 * window factories with the main window. carrega loads the session and places the call panel as a
 * frameless subwindow. The segue* methods copy session state back onto the checkable menu actions
 * after each change. descarrega and encerra stop the timer and the replay; calls still waiting for
 * the database are then retried on a one-second timer or in a modal wait.
 */
#include "capture/ui/CapturaDesktop.h"

#include "app/Direitos.h"
#include "app/ui/mdiPrincipal.h"
#include "capture/ui/confpabx.h"
#include "capture/ui/frmMonitSerial.h"
#include "capture/ui/frmProperties.h"
#include "capture/ui/frmparam.h"
#include "capture/AgendaIdc.h"
#include "registry/ui/JanelasCadastro.h"
#include "capture/ui/QueltaIDCMAIN.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QToolButton>

namespace quelta::captura {

namespace {

// The status bar of the main window, as the capture reads and writes it.
class BarraPrincipal : public BarraStatus
{
public:
    // Holds the main window by reference, so the main window must outlive this bar; CapturaDesktop
    // owns it and already depends on the main window living that long.
    explicit BarraPrincipal(mdiPrincipal& principal) : m_principal(principal) {}
    // A panel number the main window has no label for reads as an empty text.
    QString texto(int painel) const override
    {
        const QLabel* l = m_principal.painel(painel);
        return l ? l->text() : QString();
    }
    // Writes to a panel the main window lacks are dropped.
    void defineTexto(int painel, const QString& texto) override
    {
        if (QLabel* l = m_principal.painel(painel))
            l->setText(texto);
    }

private:
    mdiPrincipal& m_principal;
};

} // namespace

// Members initialise in declaration order: m_settingsProprio comes before m_settings, so with a
// null `settings` the owned QSettings exists before m_settings binds to it. m_barra is built
// before m_sessao, which receives *m_barra.
CapturaDesktop::CapturaDesktop(mdiPrincipal& principal, QSettings* settings)
    : m_principal(principal), m_settingsProprio(settings ? nullptr : std::make_unique<QSettings>()),
      m_settings(settings ? *settings : *m_settingsProprio),
      m_barra(std::make_unique<BarraPrincipal>(principal))
{
    Ambiente& amb = principal.ambiente();
    // The main window keeps the capture log (its menu opens and closes it).
    m_sessao = std::make_unique<SessaoCaptura>(amb, m_settings, *m_barra, &principal.arquivoColeta());
    // Called for every received block; the serial monitor window is created on the first block
    // only while the main window's monitor option is on.
    m_sessao->recepcao().monitor = [this](const QString& bloco) {
        if (m_principal.monitorSerial())
            mostraMonitor(bloco);
    };
    // Keeps the "Abrir Porta" check in step when the session opens or closes its source by itself.
    connect(m_sessao.get(), &SessaoCaptura::portaMudou, this, [this] { seguePorta(); });

    using namespace Entrada;
    principal.registraAcao(AbrirPorta, [this] { alternaPorta(); });
    // A new frmProperties is built on each call. finished fires on both accept and reject: the
    // source is reread only on accept, but the port mark and status are refreshed either way.
    principal.registraJanela(ConfigurarPorta, [this]() -> QWidget* {
        auto* janela = new frmProperties(m_sessao->porta(), m_sessao->armazem());
        // A saved settings text shows on the status bar at once, port changed or not.
        connect(janela, &QDialog::finished, this, [this](int resultado) {
            if (resultado == QDialog::Accepted)
                m_sessao->releFonte();
            seguePorta();
        });
        return janela;
    });
    // confpabx::abre returns null when the layout cannot be loaded; the window it built has
    // already been deleted at that point.
    principal.registraJanela(Entrada::ConfPabx, [this]() -> QWidget* {
        return confpabx::abre(m_principal.ambiente(), m_sessao->config());
    });
    principal.registraJanela(ConfIdentificador, [this]() -> QWidget* {
        Ambiente& a = m_principal.ambiente();
        return new frmparam(a.banco(), a.mensagens(), a.erros());
    });
    principal.registraAcao(EquipPabx, [this] { trocaEquipamento(Equipamento::Pabx); });
    principal.registraAcao(EquipIdentificador, [this] { trocaEquipamento(Equipamento::Identificador); });
    for (const QString& e : {EquipPabx, EquipIdentificador})
        if (QAction* a = principal.acao(e))
            // A refused password must not leave the clicked mark behind.
            connect(a, &QAction::triggered, this, [this] { segueEquipamento(); }, Qt::QueuedConnection);
    m_sessao->identificador().visor = [this](const QString& numero, const QString& nome, const QDateTime& momento) {
        if (m_principal.monitorVisor())
            mostraVisor(numero, nome, momento);
    };
    // The refresh key and the replay entry run through the main window's action table, like the
    // port and equipment entries above.
    principal.registraAcao(BtnRefresh, [this] { AtualizaPainel(); });
    principal.registraAcao(ReproduzirColeta, [this] { escolheReproducao(); });
    // The replay gesture toggles the replay in the session; the menu check is then copied from the
    // resulting state.
    connect(&principal, &mdiPrincipal::gestoReproducao, this, [this] {
        m_sessao->alternaReproducao();
        segueReproducao();
    });
    // A replay can end on its own, for example at the end of its file, so the mark also follows
    // the timer's signal.
    connect(&m_sessao->temporizador(), &Temporizador2::reproducaoMudou, this, [this] { segueReproducao(); });
    // The panel reads its visualiza flag from the session each time a new session starts.
    connect(&principal, &mdiPrincipal::sessaoIniciada, this,
            [this] { m_sessao->painel().defineVisualiza(m_principal.sessao().visualiza); });
    connect(&principal, &mdiPrincipal::descarregaPainel, this, &CapturaDesktop::descarrega);
    connect(&principal, &mdiPrincipal::legendaPainelMudou, this, [this](const QString& legenda) {
        if (m_painel)
            m_painel->setWindowTitle(legenda);
    });
    // Only the main window's Resize events are acted on; see eventFilter.
    principal.installEventFilter(this);
    // Each tick makes one write attempt on the queue, and the timer stops on the first tick whose
    // attempt reports success. It is started only by descarrega, and only while calls are pending.
    m_repeticao.setInterval(1000);
    connect(&m_repeticao, &QTimer::timeout, this, [this] {
        if (m_sessao->fila().tenta())
            m_repeticao.stop();
    });
}

// The filter is removed first so that a resize arriving during teardown never reaches a
// half-destroyed object.
CapturaDesktop::~CapturaDesktop()
{
    m_principal.removeEventFilter(this);
    // The session's recorder may still write on exit: the log must not outlive it.
    m_sessao.reset();
}

// When the session fails to load, nothing else is set up and no panel exists, so m_painel stays
// null for every later check.
bool CapturaDesktop::carrega()
{
    if (!m_sessao->carrega())
        return false;
    // Calls an earlier run left unstored go first; without the spool the
    // panel still works, and the user is told.
    if (QString erro = m_sessao->ligaSpool(); !erro.isEmpty())
        m_principal.ambiente().mensagens().mostra(
            QStringLiteral("O spool de gravação %1 não pode ser usado: %2.\n"
                           "As chamadas seguem para o banco de dados, mas uma queda do programa antes da "
                           "gravação pode perdê-las.")
                .arg(m_sessao->duravel().spool().caminho(), erro),
            Mensagens::Icone::Aviso);
    // A port that failed to open during the load is reported on the main window.
    m_principal.defineErroPorta(m_sessao->falhaPorta());
    // The no-record alarm counts from the start of the run.
    m_sessao->gravador().defineUltimoRegistro(m_principal.ambiente().relogio().agora().time());
    seguePorta();

    // The panel shows the session's PainelLigacoes. Both it and its subwindow are QPointers, so
    // after close and WA_DeleteOnClose they read as null, and the other methods test for that.
    auto* painel = new QueltaIDCMAIN(m_sessao->painel());
    painel->setWindowTitle(m_principal.legendaPainel());
    m_subPainel = m_principal.area()->addSubWindow(painel, Qt::FramelessWindowHint);
    m_subPainel->setAttribute(Qt::WA_DeleteOnClose);
    m_painel = painel;
    // The layout is chosen before the subwindow is resized, so the subwindow takes the size
    // adaptaLargura has just set.
    painel->adaptaLargura(m_principal.width());
    m_subPainel->resize(painel->size());
    m_subPainel->move(0, 0);
    m_subPainel->show();
    connect(painel, &QueltaIDCMAIN::pesquisaAgenda, this, &CapturaDesktop::pesquisaAgenda);
    connect(painel, &QueltaIDCMAIN::insereAgenda, this, &CapturaDesktop::insereAgenda);
    // Sets the equipment marks once from the loaded session.
    segueEquipamento();
    // Started last, after the panel exists to receive what the timer produces.
    m_sessao->temporizador().inicia();
    return true;
}

// Closing an open source requires reidentifica to succeed. On refusal only the mark is restored,
// because the QAction has already flipped its own check. Opening needs no password.
void CapturaDesktop::alternaPorta()
{
    if (m_sessao->fonteAberta() && !m_principal.reidentifica()) {
        seguePorta();
        return;
    }
    m_sessao->alternaPorta();
    seguePorta();
}

// The action check, the status text and panel 3 all follow fonteAberta. Panel 3 is cleared only
// when the source is closed.
void CapturaDesktop::seguePorta()
{
    const bool aberta = m_sessao->fonteAberta();
    if (QAction* a = m_principal.acao(Entrada::AbrirPorta))
        a->setChecked(aberta);
    m_sessao->atualizaStatusPorta();
    if (!aberta && m_principal.painel(3))
        m_principal.painel(3)->clear();
}

// The two equipment actions act as a pair: exactly one of them is checked, following the session.
void CapturaDesktop::segueEquipamento()
{
    const bool pabx = m_sessao->equipamento() == Equipamento::Pabx;
    if (QAction* a = m_principal.acao(Entrada::EquipPabx))
        a->setChecked(pabx);
    if (QAction* a = m_principal.acao(Entrada::EquipIdentificador))
        a->setChecked(!pabx);
}

// A database error is reported, but the marks and the port are still resynced from whatever
// equipment the session now holds.
void CapturaDesktop::trocaEquipamento(Equipamento equipamento)
{
    if (ErroBanco e = m_sessao->trocaEquipamento(equipamento))
        m_principal.ambiente().TrataErro(QStringLiteral("mdiPrincipal - mnuEquipamento"), e);
    segueEquipamento();
    seguePorta();
}

// The popup is created once with the main window as parent. It deletes itself on close, and the
// QPointer then lets the next call create a new one.
void CapturaDesktop::mostraVisor(const QString& numero, const QString& nome, const QDateTime& momento)
{
    if (!m_visor) {
        m_visor = new captura::visor(&m_principal);
        m_visor->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_visor->mostra(numero, nome, momento);
}

void CapturaDesktop::pesquisaAgenda(const QString& linha)
{
    // No line selected: nothing to look up or add.
    if (linha.trimmed().isEmpty())
        return;
    // camposAgendaIdc splits the caller-ID line into the name and number used below.
    const CamposAgendaIdc c = camposAgendaIdc(linha);
    Ambiente& a = m_principal.ambiente();
    bool achou = false;
    // The lookup is by name only. A database error stops here and opens nothing.
    if (ErroBanco e = procuraNaAgenda(a.banco(), c.nome, &achou)) {
        a.TrataErro(QStringLiteral("QueltaIDCMAIN - tbrRecebidas_ButtonClick"), e);
        return;
    }
    // An unknown name gets a beep and a message, and the phone book is not opened.
    if (!achou) {
        QApplication::beep();
        a.mensagens().mostra(NomeNaoCadastrado, Mensagens::Icone::Informacao);
        return;
    }
    AbreAgenda(m_principal, c.nome, c.numero);
}

// Inserts without looking the name up first, then opens the phone book on that entry.
void CapturaDesktop::insereAgenda(const QString& linha)
{
    // No line selected: nothing to look up or add.
    if (linha.trimmed().isEmpty())
        return;
    const CamposAgendaIdc c = camposAgendaIdc(linha);
    Ambiente& a = m_principal.ambiente();
    if (ErroBanco e = insereNaAgenda(a.banco(), c.nome, c.numero)) {
        a.TrataErro(QStringLiteral("QueltaIDCMAIN - tbrRecebidas_ButtonClick"), e);
        return;
    }
    AbreAgenda(m_principal, c.nome, c.numero);
}

// The busy indicator wraps the reload, which reads today's calls from the database.
void CapturaDesktop::AtualizaPainel()
{
    Mensagens& msg = m_principal.ambiente().mensagens();
    msg.ocupado(true);
    // Refresh errors are not worth a message: the lists show what could be read.
    m_sessao->painel().AtualizaPainel(m_principal.ambiente().banco(),
                                      m_principal.ambiente().relogio().hoje());
    if (m_painel) {
        // Each list's current row is set to its last line so the newest call is selected; on an
        // empty list, count() - 1 is -1, which leaves no row selected.
        for (int i = 0; i < NumeroListas; ++i) {
            QListWidget* l = m_painel->lista(ListaPainel(i));
            l->setCurrentRow(l->count() - 1);
        }
        if (m_subPainel)
            m_subPainel->show();
    }
    msg.ocupado(false);
}

// Acts as a toggle: while a replay runs the entry stops it. A cancelled dialog returns an empty
// name and starts nothing, but the mark is still resynced.
void CapturaDesktop::escolheReproducao()
{
    if (m_sessao->reproduzindo()) {
        m_sessao->paraReproducao();
    } else {
        const QString arquivo = QFileDialog::getOpenFileName(
            &m_principal, QStringLiteral("Reproduzir Arquivo de Coleta"), m_principal.ambiente().pastaPrograma(),
            QStringLiteral("Arquivos de coleta (*.BIL *.bil *.log *.txt);;Todos os arquivos (*)"));
        if (!arquivo.isEmpty())
            m_sessao->iniciaReproducao(arquivo);
    }
    segueReproducao();
}

void CapturaDesktop::iniciaDemonstracao()
{
    // An empty file name with the flag set starts the demonstration replay.
    m_sessao->iniciaReproducao(QString(), true);
    segueReproducao();
}

void CapturaDesktop::segueReproducao()
{
    if (QAction* a = m_principal.acao(Entrada::ReproduzirColeta))
        a->setChecked(m_sessao->reproduzindo());
}

// Built once per window lifetime. Its two buttons go through the main window's executa, so they
// open the same factory windows as the menu. Both the form and its subwindow delete themselves on
// close, and the QPointer resets so the next block builds a new one.
void CapturaDesktop::mostraMonitor(const QString& bloco)
{
    if (!m_monitor) {
        auto* monitor = new frmMonitSerial;
        monitor->abrePropriedades = [this] { m_principal.executa(Entrada::ConfigurarPorta); };
        monitor->abreLayout = [this] { m_principal.executa(Entrada::ConfPabx); };
        monitor->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = m_principal.area()->addSubWindow(monitor);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        m_monitor = monitor;
        monitor->show();
        PosicionaForm(monitor);
    }
    m_monitor->acrescenta(bloco);
}

// Runs when the main window unloads the panel. The retry timer starts only if calls are still
// pending after the source is closed.
void CapturaDesktop::descarrega()
{
    // Without the panel this station does not collect; calls already received
    // are still stored.
    m_sessao->temporizador().para();
    m_sessao->paraReproducao();
    m_sessao->fechaFonte();
    if (m_subPainel)
        m_subPainel->close();
    if (m_sessao->fila().pendentes() > 0)
        m_repeticao.start();
}

// Both timers stop first, so only this loop drives the queue. For segundos = 30 the loop runs at
// most 30 passes of about one second each, and the bar steps from 0 to 29. The null cancel text
// gives QProgressDialog no cancel button.
bool CapturaDesktop::encerra(int segundos)
{
    m_repeticao.stop();
    m_sessao->temporizador().para();
    m_sessao->paraReproducao();
    FilaGravacao& fila = m_sessao->fila();
    if (fila.conclui())
        return true;
    QProgressDialog espera(QStringLiteral("Gravando %1 chamadas que aguardam o banco de dados...").arg(fila.pendentes()),
                           QString(), 0, segundos);
    espera.setWindowTitle(QStringLiteral("Quelta"));
    espera.setMinimumDuration(0);
    espera.setWindowModality(Qt::ApplicationModal);
    espera.show();
    for (int i = 0; i < segundos && !fila.conclui(); ++i) {
        espera.setValue(i);
        espera.setLabelText(
            QStringLiteral("Gravando %1 chamadas que aguardam o banco de dados...").arg(fila.pendentes()));
        QElapsedTimer t;
        t.start();
        // processEvents is called in slices of at most 100 ms so that the dialog repaints and
        // queued work can proceed during the second.
        while (t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    espera.close();
    // Only calls still pending after the wait are logged and reported.
    if (fila.pendentes() == 0)
        return true;
    m_principal.ambiente().erros().GravaLog(
        QStringLiteral("%1 chamadas não foram gravadas ao sair: %2").arg(fila.pendentes()).arg(fila.ultimoErro()));
    // The spool message is used only when the durable store is on and its spool reported no error;
    // otherwise the user is pointed to the capture log.
    if (m_sessao->duravel().ligado() && m_sessao->duravel().spool().erro().isEmpty())
        m_principal.ambiente().mensagens().mostra(
            QStringLiteral("%1 chamadas não puderam ser gravadas no banco de dados (%2).\n"
                           "Elas ficam no spool de gravação e serão gravadas quando o programa ou o coletor "
                           "iniciar de novo (o arquivo de captura %3 também as tem).")
                .arg(fila.pendentes())
                .arg(fila.ultimoErro(), m_principal.arquivoColeta().caminho()),
            Mensagens::Icone::Aviso);
    else
        m_principal.ambiente().mensagens().mostra(
            QStringLiteral("%1 chamadas não puderam ser gravadas no banco de dados (%2).\n"
                           "Elas estão no arquivo de captura %3 e podem ser gravadas depois com \"quelta-cli feed\".")
                .arg(fila.pendentes())
                .arg(fila.ultimoErro(), m_principal.arquivoColeta().caminho()),
            Mensagens::Icone::Aviso);
    return false;
}

// On each resize the panel picks its layout again, and the frameless subwindow takes the panel's
// new size. The event is always passed on.
bool CapturaDesktop::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == &m_principal && evento->type() == QEvent::Resize && m_painel) {
        m_painel->adaptaLargura(m_principal.width());
        if (m_subPainel)
            m_subPainel->resize(m_painel->size());
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace quelta::captura
