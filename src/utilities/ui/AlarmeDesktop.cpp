/*
 * Connects the record alarm to the desktop's main window. The constructor sets the alarm's
 * callbacks: `mostra` opens or brings forward an frmAlarme sub-window, `atualiza` passes the
 * elapsed time to it, and `fechou` closes it. Each tick of the session timer calls `tique`, and
 * every stored call reaches `chamadaGravada`. The destructor removes the timer hook. The file also
 * registers the layout window of the integration file.
 */
#include "utilities/ui/AlarmeDesktop.h"

#include "app/Direitos.h"
#include "app/ui/mdiPrincipal.h"
#include "capture/SessaoCaptura.h"
#include "data/Ambiente.h"
#include "data/ui/Grade.h"
#include "utilities/ui/frmLayoutIntegr.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelta {

AlarmeDesktop::AlarmeDesktop(mdiPrincipal& principal, captura::SessaoCaptura& sessao)
    : m_principal(principal), m_sessao(sessao),
      m_alarme(sessao.ambiente(), sessao.config(), sessao.gravador())
{
    m_alarme.apresentacao = &m_apresentacao;
    m_alarme.mostra = [this](bool abriu) { mostra(abriu); };
    m_alarme.atualiza = [this](const QString& tempo) {
        if (m_janela)
            m_janela->mostraTempo(tempo);
    };
    m_alarme.fechou = [this] { fecha(); };
    captura::Temporizador2& t = m_sessao.temporizador();
    // The lambda captures `this`, so the destructor must clear this hook.
    t.alarme = [this, &t] { m_alarme.tique(t.pastaEmail()); };
    connect(&m_sessao, &captura::SessaoCaptura::chamadaGravada, this, [this] { m_alarme.chamadaGravada(); });
}

AlarmeDesktop::~AlarmeDesktop()
{
    // Without this, a later timer tick would call into a destroyed alarm.
    m_sessao.temporizador().alarme = nullptr;
}

void AlarmeDesktop::mostra(bool)
{
    // Errors while showing it are not worth a message: the next tick tries again.
    if (!m_janela) {
        // A window is built only when none is open. With `WA_DeleteOnClose`, the QPointer
        // `m_janela` becomes null once the window is deleted.
        auto* janela = new frmAlarme(m_alarme);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // Only "Voltar" closes it: that is what restarts the count.
        QMdiSubWindow* sub =
            m_principal.area()->addSubWindow(janela, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                         Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        m_janela = janela;
        // The window gets at least 460 by 260, whatever size its contents ask for.
        sub->resize(sub->sizeHint().expandedTo(QSize(460, 260)));
        janela->show();
        PosicionaForm(janela);
    }
    // Brought forward without taking the keyboard from whoever is typing.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_janela->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->raise();
    }
}

void AlarmeDesktop::fecha()
{
    if (QPointer<frmAlarme> j = m_janela) {
        // Clearing the pointer first means a new `mostra` builds a fresh window. The lambda's own
        // check skips a window already deleted by then.
        m_janela = nullptr;
        // Closed after the handler that asked for it has returned.
        QMetaObject::invokeMethod(
            j,
            [j] {
                if (j)
                    FechaForm(j);
            },
            Qt::QueuedConnection);
    }
}

void RegistraLayoutIntegr(mdiPrincipal& principal)
{
    // Each call of the factory builds a new window from the main window's current database,
    // messages and error reporter.
    principal.registraJanela(Entrada::ConfIntegracao, [&principal]() -> QWidget* {
        Ambiente& a = principal.ambiente();
        return new frmLayoutIntegr(a.banco(), a.mensagens(), a.erros());
    });
}

} // namespace quelta
