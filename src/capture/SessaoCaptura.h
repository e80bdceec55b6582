#pragma once

#include "capture/BarraStatus.h"
#include "capture/ConfigAtiva.h"
#include "capture/ConfiguracaoSerial.h"
#include "capture/FilaGravacao.h"
#include "capture/FonteTcp.h"
#include "capture/GravacaoDuravel.h"
#include "capture/IdentificadorChamadas.h"
#include "capture/Gravador.h"
#include "capture/LogCaptura.h"
#include "capture/MontadorBilhete.h"
#include "capture/PainelLigacoes.h"
#include "capture/PortaSerial.h"
#include "capture/RecepcaoSerial.h"
#include "capture/ReproducaoColeta.h"
#include "capture/Temporizador2.h"
#include "data/Ambiente.h"
#include "tariff/MotorTarifa.h"
#include "tariff/PacotesReferencia.h"
#include "utilities/Integracao.h"

#include <QObject>
#include <QSettings>
#include <QTimer>

namespace quelta::captura {

// The capture path of one station, the same for the call panel and the
// headless collector: serial port, capture log, assembler, tariff engine,
// recorder with its pending writes, the panel's lists, the replay and the
// one-second timer.
class SessaoCaptura : public QObject
{
    Q_OBJECT
public:
    // `log`, when given, is the capture log of the program (the main window's);
    // otherwise the session writes its own.
    SessaoCaptura(Ambiente& ambiente, QSettings& settings, BarraStatus& barra, LogCaptura* log = nullptr,
                  QObject* pai = nullptr);
    ~SessaoCaptura() override;
    SessaoCaptura(const SessaoCaptura&) = delete;
    SessaoCaptura& operator=(const SessaoCaptura&) = delete;

    // The panel window's load, serial side: reads the layout, the port settings
    // and opens the port without a word. Returns false when there is no
    // layout at all (the user was told and the panel must close). A port that
    // does not open only raises falhaPorta().
    // `porta`, when given, takes the place of the stored port for this run.
    bool carrega(const QString& porta = QString());
    bool falhaPorta() const { return m_falhaPorta; }
    // A network source for this run instead of the stored choice (the collector's
    // --tcp / --listen). Takes effect at the next carrega().
    void defineRede(const PreferenciasRede& rede)
    {
        m_prefRede = rede;
        m_redeForcada = true;
    }
    // The records come from the network instead of the serial port.
    bool usaRede() const { return m_usaRede; }
    // After the port settings window saved: when the stored choice of source (or
    // the network source's settings) changed, the old source closes and the new
    // one opens; a failure is shown.
    void releFonte();
    // Whichever source is in use: open, and closed (the collector's exit).
    bool fonteAberta() const { return m_usaRede ? m_rede.aberta() : m_porta.aberta(); }
    void fechaFonte();
    const QString& erroPorta() const { return m_erroPorta; }

    // "&Abrir Porta Serial": toggles the port, tells the user why it failed,
    // and rewrites panel 2.
    void alternaPorta();
    // Panel 2: the port, the calls waiting for the database, the replay marker.
    QString textoPainel2() const;
    void atualizaStatusPorta();

    // The replay of a collection file; panel 2 shows its marker while it runs.
    void iniciaReproducao(const QString& arquivo = QString(), bool dataDeHoje = false);
    void paraReproducao();
    void alternaReproducao();
    bool reproduzindo() const { return m_reproducao.ativa(); }

    // The equipment switch: stores EQUIP ("P" or "I"), closes the port, applies
    // the equipment's port rules (the caller-ID unit forces "19200,n,8,1"; the
    // PABX gets the stored settings back), reopens it and starts or stops the
    // caller-ID timer. A database error is returned (nothing changed then);
    // a missing config row and a port that does not reopen are told to the user.
    ErroBanco trocaEquipamento(Equipamento equipamento);
    Equipamento equipamento() const { return m_porta.equipamento(); }

    // The caller-ID timer (one second), running in caller-ID mode and while
    // the port is open.
    QTimer& timer1() { return m_timer1; }

    // Re-reads the layout (after a save or a package load).
    ErroBanco recarregaLayout();

    Ambiente& ambiente() { return m_ambiente; }
    ConfigAtiva& config() { return m_config; }
    MotorTarifa& motor() { return m_motor; }
    FilaGravacao& fila() { return m_fila; }
    PainelLigacoes& painel() { return m_painel; }
    GravadorChamadas& gravador() { return m_gravador; }
    // The spool of assembled calls in the program folder: the collector and
    // the call panel turn it on (a back-load reads a file that is its own copy).
    // Stores what an earlier run left in it; empty, or why it is off.
    QString ligaSpool();
    GravacaoDuravel& duravel() { return m_duravel; }
    IdentificadorChamadas& identificador() { return m_identificador; }
    MontadorBilhete& montador() { return m_montador; }
    RecepcaoSerial& recepcao() { return m_recepcao; }
    LogCaptura& log() { return *m_log; }
    ArmazemSerial& armazem() { return m_armazem; }
    PortaSerial& porta() { return m_porta; }
    FonteTcp& rede() { return m_rede; }
    ReproducaoColeta& reproducao() { return m_reproducao; }
    Temporizador2& temporizador() { return m_temporizador; }
    BarraStatus& barra() { return m_barra; }

    // The packages dropped into the program folder, on every tick: the layout
    // package (the running layout is then re-read) and the reference tables.
    void verificaPacotes();
    PacotesReferencia& pacotes() { return m_pacotes; }

    // Everything received goes through here, as the port's receive event.
    void recebe(const QByteArray& bloco);

signals:
    void chamadaGravada(const quelta::captura::ChamadaRegistrada& chamada);
    void portaMudou(bool aberta);

private:
    Ambiente& m_ambiente;
    BarraStatus& m_barra;
    ConfigAtiva m_config;
    MotorTarifa m_motor;
    PrecificadorMotor m_precificador;
    FilaGravacao m_fila;
    PainelLigacoes m_painel;
    GravadorChamadas m_gravador;
    GravacaoDuravel m_duravel;
    MontadorBilhete m_montador;
    RecepcaoSerial m_recepcao;
    IdentificadorChamadas m_identificador;
    QTimer m_timer1;
    LogCaptura m_logProprio;
    LogCaptura* m_log;
    ArmazemSerial m_armazem;
    PortaSerial m_porta;
    FonteTcp m_rede;
    PreferenciasRede m_prefRede;
    bool m_redeForcada = false;
    bool m_usaRede = false;
    Equipamento m_equipamento = Equipamento::Pabx;
    QSettings& m_settings;
    ReproducaoColeta m_reproducao;
    Temporizador2 m_temporizador;
    PacotesReferencia m_pacotes;
    ArquivoIntegracao m_integracao;
    bool m_falhaPorta = false;
    bool m_avisouPreferencias = false;
    QString m_erroPorta;
};

} // namespace quelta::captura
