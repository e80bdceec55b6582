#pragma once

#include "capture/SessaoCaptura.h"
#include "capture/ui/frmMonitSerial.h"
#include "capture/ui/QueltaIDCMAIN.h"
#include "capture/ui/visor.h"

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <memory>

class QMdiSubWindow;

namespace quelta {
class mdiPrincipal;
}

namespace quelta::captura {

// The capture of the desktop program joined to its main window: the call
// panel, the port and its menu entries, the serial monitor, the port settings
// and layout windows, the refresh key and the one-second timer.
class CapturaDesktop : public QObject
{
    Q_OBJECT
public:
    // `settings` is the per-user store of the port settings; the program's own when null.
    explicit CapturaDesktop(mdiPrincipal& principal, QSettings* settings = nullptr);
    ~CapturaDesktop() override;

    // The panel window's load. False when there is no layout: the user was
    // told and there is no panel (the rest of the program still runs).
    bool carrega();

    SessaoCaptura& sessao() { return *m_sessao; }
    QueltaIDCMAIN* painel() const { return m_painel; }
    frmMonitSerial* monitor() const { return m_monitor; }

    // "&Abrir Porta Serial": closing asks for the password first.
    void alternaPorta();
    // "&Equipamento" > "&Pabx" / "&Identificador" (after the password).
    void trocaEquipamento(Equipamento equipamento);
    // The phone-book keys of the incoming frame, on a line of the caller-ID format.
    void pesquisaAgenda(const QString& linha);
    void insereAgenda(const QString& linha);
    // The incoming-call popup, while "&Visor" is checked.
    captura::visor* janelaVisor() const { return m_visor; }

    // The tool bar key "refresh".
    void AtualizaPainel();
    // "&Reproduzir Arquivo de Coleta...": stops a running replay, or starts one of a chosen file.
    void escolheReproducao();
    // The demonstration: DEMO.BIL replayed as today's calls.
    void iniciaDemonstracao();

    // At the end of the program: calls still waiting for the database are
    // tried for up to `segundos` while the user is told so; those that still
    // cannot be stored are named, with where to find them. True when none is left.
    bool encerra(int segundos = 30);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostraMonitor(const QString& bloco);
    void seguePorta();
    void segueEquipamento();
    void mostraVisor(const QString& numero, const QString& nome, const QDateTime& momento);
    void segueReproducao();
    void descarrega();

    mdiPrincipal& m_principal;
    std::unique_ptr<QSettings> m_settingsProprio;
    QSettings& m_settings;
    std::unique_ptr<BarraStatus> m_barra;
    std::unique_ptr<SessaoCaptura> m_sessao;
    QPointer<QueltaIDCMAIN> m_painel;
    QPointer<QMdiSubWindow> m_subPainel;
    QPointer<frmMonitSerial> m_monitor;
    QPointer<captura::visor> m_visor;
    // Retries of refused writes once the panel and its timer are gone.
    QTimer m_repeticao;
};

} // namespace quelta::captura
