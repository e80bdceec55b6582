/*
 * Owns the whole capture chain and wires it together. Bytes from the serial port or the TCP source
 * reach recebe, which routes them by equipment to the PABX assembler or to the caller-ID buffer.
 * Calls are priced and written through the durable spool and the queue, then passed to integration
 * and emitted. carrega picks the source from the stored network preferences and the equipment from
 * config. One timer drives retries, package checks and the replay, and a one-second timer drives
 * the caller-ID identifier.
 */
#include "capture/SessaoCaptura.h"

#include "capture/CargaPabx.h"

namespace quelta::captura {

// Members are built in the class's declaration order, not this list's, so each must be declared
// after every member it is handed here.
SessaoCaptura::SessaoCaptura(Ambiente& ambiente, QSettings& settings, BarraStatus& barra, LogCaptura* log,
                             QObject* pai)
    : QObject(pai), m_ambiente(ambiente), m_barra(barra), m_motor(ambiente.banco()), m_precificador(m_motor),
      m_fila(ambiente.banco(), &ambiente.erros()),
      m_gravador(ambiente.banco(), m_config, m_precificador, m_fila, &m_painel, ambiente.relogio()),
      m_duravel(ambiente.banco(), m_gravador, m_fila, ambiente.arquivoPrograma(QStringLiteral("gravacao.spool"))),
      m_montador(m_config, &ambiente.banco(), m_duravel, ambiente.relogio()), m_recepcao(m_montador),
      m_identificador(ambiente.banco(), m_config, m_motor, m_fila, m_recepcao.bufferIdentificador(), &m_painel,
                      ambiente.relogio()),
      m_logProprio(ambiente.pastaPrograma(), ambiente.relogio()), m_log(log ? log : &m_logProprio), m_armazem(settings), m_porta(m_armazem),
      m_settings(settings),
      m_reproducao(ambiente.arquivoPrograma(QStringLiteral("DEMO.BIL")), m_montador, m_config, ambiente.relogio()),
      m_temporizador(barra, ambiente.pastaPrograma(), &m_fila, &m_reproducao, ambiente.relogio()),
      m_pacotes(ambiente.banco(), ambiente.erros(), ambiente.pastaPrograma(), ambiente.relogio()),
      m_integracao(ambiente.banco(), m_config, ambiente.pastaPrograma(), &ambiente.erros())
{
    // m_log is the caller's log when one is given, otherwise m_logProprio. Received chunks are
    // written there, and its warnings go to the error log.
    m_recepcao.log = [this](const QByteArray& bloco) { m_log->escreve(bloco); };
    m_log->aviso = [this](const QString& texto) { m_ambiente.erros().GravaLog(texto); };
    // Each repeat retries the log and the spool, then refreshes panel 2, so the pending count
    // shown stays current.
    m_temporizador.repete = [this] {
        m_log->tenta();
        m_duravel.retoma();
        atualizaStatusPorta();
    };
    connect(&m_temporizador, &Temporizador2::reproducaoMudou, this, [this] { atualizaStatusPorta(); });
    m_montador.aviso = [this](const QString& texto) { m_ambiente.erros().GravaLog(texto); };
    m_gravador.aoGravar = [this](const ChamadaRegistrada& r) {
        m_integracao.aoGravar(r);
        emit chamadaGravada(r);
    };
    m_duravel.aviso = [this](const QString& texto) { m_ambiente.erros().GravaLog(texto); };
    // Retries of a refused write wait briefly; the tick comes back a second later.
    m_ambiente.banco().defineEspera(250, Banco::Conexao::Chamadas);
    m_temporizador.pacotes = [this] { verificaPacotes(); };
    // Package checks load PABX data through CargaPabx with the error reporter they pass in, and a
    // newly loaded layout is reread into m_config.
    m_pacotes.cargaPabx = [this](RelatorErros& erros) {
        return CargaPabx(m_ambiente.banco(), erros, m_ambiente.pastaPrograma());
    };
    m_pacotes.layoutCarregado = [this] { recarregaLayout(); };
    connect(&m_porta, &PortaSerial::dadosRecebidos, this, &SessaoCaptura::recebe);
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_identificador.Timer1(); });
    // A closed port stops the caller-ID timer; carrega, alternaPorta and trocaEquipamento start it
    // again.
    connect(&m_porta, &PortaSerial::estadoMudou, this, [this](bool aberta) {
        if (!aberta)
            m_timer1.stop();
        atualizaStatusPorta();
        emit portaMudou(aberta);
    });
    connect(&m_rede, &FonteTcp::dadosRecebidos, this, &SessaoCaptura::recebe);
    // A record cut by a lost connection is dropped, not glued to the next
    // connection's bytes: the PABX sends it again whole or not at all.
    connect(&m_rede, &FonteTcp::conexaoMudou, this, [this] {
        m_montador.reinicia();
        atualizaStatusPorta();
    });
    m_rede.aviso = [this](const QString& texto) { m_ambiente.erros().GravaLog(texto); };
}

SessaoCaptura::~SessaoCaptura()
{
    // The callbacks that capture this are cleared before the sources close, so nothing the
    // teardown triggers reaches back into the session. The queue is committed last, after every
    // source that could add calls is closed.
    m_log->aviso = nullptr;
    m_timer1.stop();
    m_temporizador.para();
    m_rede.aviso = nullptr;
    fechaFonte();
    m_fila.conclui();
}

QString SessaoCaptura::ligaSpool()
{
    const QString erro = m_duravel.liga();
    atualizaStatusPorta();
    return erro;
}

void SessaoCaptura::fechaFonte()
{
    m_rede.fecha();
    m_porta.fecha();
}

void SessaoCaptura::releFonte()
{
    if (m_redeForcada)
        return;
    const PreferenciasRede rede = PreferenciasRede::le(m_settings);
    const bool querRede = rede.tipo != TipoFonte::Serial;
    // There is nothing to redo when the source kind is unchanged and, for a network source, its
    // preferences equal those in use.
    if (querRede == m_usaRede && (!querRede || rede == m_rede.preferencias()))
        return;
    if (!carrega())
        return;
    // The load already told a bad stored setting; an open failure it keeps quiet.
    if (m_falhaPorta && !m_avisouPreferencias)
        m_ambiente.mensagens().mostra(m_erroPorta, Mensagens::Icone::Aviso);
    emit portaMudou(fonteAberta());
}

void SessaoCaptura::recebe(const QByteArray& bloco)
{
    // A network source has no equipment of its own, so it uses the one carrega read from config.
    const Equipamento equipamento = m_usaRede ? m_equipamento : m_porta.equipamento();
    // The calls of one received block share one commit.
    m_duravel.iniciaGrupo();
    if (equipamento == Equipamento::Pabx)
        m_recepcao.recebePabx(bloco);
    else
        m_recepcao.recebeIdentificador(bloco);
    m_duravel.encerraGrupo();
}

void SessaoCaptura::verificaPacotes()
{
    m_pacotes.verifica();
}

ErroBanco SessaoCaptura::recarregaLayout()
{
    return m_config.carregaTudo(m_ambiente.banco());
}

bool SessaoCaptura::carrega(const QString& porta)
{
    m_montador.reinicia();
    m_recepcao.bufferIdentificador().clear();
    m_identificador.reinicia();
    Mensagens& msg = m_ambiente.mensagens();

    Registros config;
    const ErroBanco e = m_ambiente.banco().consulta(QStringLiteral("SELECT EQUIP FROM config"), {}, &config);
    // Only a query that succeeds yet finds no row stops the load here.
    if (e.ok() && config.vazio()) {
        msg.mostra(QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"),
                   Mensagens::Icone::Erro);
        return false;
    }
    recarregaLayout();
    const Equipamento equipamento = equipamentoDe(config.valor(0, 0));
    const PreferenciasRede rede = m_redeForcada ? m_prefRede : PreferenciasRede::le(m_settings);
    m_usaRede = rede.tipo != TipoFonte::Serial;
    // A network source closes the serial port and keeps the equipment for recebe. An open failure
    // is recorded but not shown, and the load still returns true.
    if (m_usaRede) {
        m_porta.fecha();
        m_equipamento = equipamento;
        m_erroPorta = m_rede.abre(rede);
        m_falhaPorta = !m_erroPorta.isEmpty();
        atualizaStatusPorta();
        return true;
    }
    m_rede.fecha();
    m_avisouPreferencias = false;
    // A refused stored value is shown now and marked, so releFonte does not show a second message
    // for the same load.
    if (QString erro = m_porta.carregaPreferencias(equipamento); !erro.isEmpty()) {
        msg.mostra(erro, Mensagens::Icone::Aviso);
        m_avisouPreferencias = true;
        m_erroPorta = erro;
        m_falhaPorta = true;
        atualizaStatusPorta();
        return true;
    }
    // A port passed in overrides the stored one for this load.
    if (!porta.isEmpty())
        m_porta.definePorta(porta);
    m_erroPorta = m_porta.abre();
    m_falhaPorta = !m_erroPorta.isEmpty();
    // The unit's messages are read on the timer even while the port is
    // closed: a tick with nothing received does nothing.
    if (equipamento == Equipamento::Identificador)
        m_timer1.start();
    atualizaStatusPorta();
    return true;
}

void SessaoCaptura::alternaPorta()
{
    // For a network source the toggle reopens with the preferences already in use, not those
    // stored.
    if (m_usaRede) {
        if (m_rede.aberta())
            m_rede.fecha();
        else if (QString erro = m_rede.abre(m_rede.preferencias()); !erro.isEmpty())
            m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Aviso);
        atualizaStatusPorta();
        emit portaMudou(m_rede.aberta());
        return;
    }
    if (QString erro = m_porta.alterna(); !erro.isEmpty())
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Aviso);
    // The caller-ID timer starts whenever the port ends up open, whatever the equipment.
    if (m_porta.aberta())
        m_timer1.start();
    atualizaStatusPorta();
}

ErroBanco SessaoCaptura::trocaEquipamento(Equipamento equipamento)
{
    int afetadas = 0;
    if (ErroBanco e = m_ambiente.banco().executa(QStringLiteral("UPDATE config SET EQUIP = ?"),
                                                 {letraEquipamento(equipamento)}, &afetadas))
        return e;
    // No row updated means config has no row. The user is told, and no database error is returned.
    if (afetadas == 0) {
        m_ambiente.mensagens().mostra(QStringLiteral("O registro não mais existe. Verifique !"),
                                      Mensagens::Icone::Aviso);
        return {};
    }
    m_porta.fecha();
    m_timer1.stop();
    // What arrived for one equipment means nothing to the other.
    m_recepcao.bufferIdentificador().clear();
    m_montador.reinicia();
    // The new equipment's preferences load before the open. A refused value skips the open, and
    // either error is shown once below.
    QString erro = m_porta.carregaPreferencias(equipamento);
    if (erro.isEmpty())
        erro = m_porta.abre();
    if (equipamento == Equipamento::Identificador)
        m_timer1.start();
    if (!erro.isEmpty())
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Aviso);
    atualizaStatusPorta();
    return {};
}

QString SessaoCaptura::textoPainel2() const
{
    QString t = m_usaRede ? m_rede.textoStatus() : m_porta.textoStatus();
    // Example: 2 queued and 1 to resume in the spool add " - 3 chamadas aguardando gravação"; a
    // count of exactly one uses the singular text.
    if (const int n = m_fila.pendentes() + m_duravel.aRetomar(); n > 0)
        t += n == 1 ? QStringLiteral(" - 1 chamada aguardando gravação")
                    : QStringLiteral(" - %1 chamadas aguardando gravação").arg(n);
    if (m_duravel.emFalha())
        t += QStringLiteral(" - sem spool de gravação");
    if (m_reproducao.ativa())
        t += marcadorReproducao();
    return t;
}

void SessaoCaptura::atualizaStatusPorta()
{
    m_barra.defineTexto(2, textoPainel2());
}

void SessaoCaptura::iniciaReproducao(const QString& arquivo, bool dataDeHoje)
{
    m_reproducao.inicia(arquivo, dataDeHoje);
    atualizaStatusPorta();
}

void SessaoCaptura::paraReproducao()
{
    m_reproducao.para();
    atualizaStatusPorta();
}

void SessaoCaptura::alternaReproducao()
{
    // Starting from here replays the default file without rewriting its dates.
    if (m_reproducao.ativa())
        paraReproducao();
    else
        iniciaReproducao();
}

} // namespace quelta::captura
