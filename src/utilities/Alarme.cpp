/*
 * Raises an alarm when a capture goes too long without a call record. On each tick,
 * AlarmeRegistro::tique runs the pure test AlarmeSemRegistro against the recorder's last record
 * time and the configured minutes. On the first tick that holds, it opens the alarm once: it logs,
 * starts the e-mail in the background and writes the mail-drop file. The front end is reached only
 * through the mostra, atualiza and fechou callbacks, and m_aberto stays set until fecha or
 * chamadaGravada clears it. The single pending send in m_envio is polled on each tick, and waited
 * for before a new send and on destruction.
 */
#include "utilities/Alarme.h"

#include "capture/ConfigAtiva.h"
#include "capture/Gravador.h"
#include "data/Ambiente.h"
#include "data/Valores.h"
#include "reports/MotorRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <chrono>

namespace quelta {

// Every guard returns false rather than alarming. Example: on a Friday at 10:30, with the last
// record at 10:00 and 20 minutes configured, the gap is 1800 > 1200 seconds, so the test holds;
// the same times on a Saturday (dayOfWeek 6) give false.
bool AlarmeSemRegistro(const QDate& hoje, const QTime& agora, const QTime& ultimoRegistro, int minutos)
{
    if (minutos <= 0 || !hoje.isValid() || !agora.isValid() || !ultimoRegistro.isValid())
        return false;
    if (hoje.dayOfWeek() > 5)
        return false;
    // Zero-padded "HH:mm" strings sort like times, so the window is a text comparison. Seconds are
    // dropped, which lets 18:00:59 (shown as "18:00") pass while 18:01 does not.
    const QString hhmm = agora.toString(QStringLiteral("HH:mm"));
    if (hhmm < QLatin1String("08:00") || hhmm > QLatin1String("18:00"))
        return false;
    // The qint64 product keeps a large minute count from overflowing int. A last record later than
    // now gives a negative secsTo, so it never alarms.
    return ultimoRegistro.secsTo(agora) > qint64(minutos) * 60;
}

qint64 SegundosSemRegistro(const QTime& agora, const QTime& ultimoRegistro)
{
    if (!agora.isValid() || !ultimoRegistro.isValid())
        return 0;
    // Example: a last record at 23:50:00 and now at 00:10:00 give secsTo −85200; adding 86400
    // yields 1200 seconds, twenty minutes.
    qint64 s = ultimoRegistro.secsTo(agora);
    if (s < 0)
        s += 24 * 3600;
    return s;
}

namespace Alarme {

MensagemEmail mensagem(const QString& comando, const QString& razao)
{
    MensagemEmail m;
    // Only the recipients come from the configured text; the support address is always put in
    // copy.
    m.para = EnvioEmail::enderecos(comando.trimmed());
    m.copia = QStringList{EnderecoSuporte};
    m.assunto = QStringLiteral("ALARME DO BILVORA ") + razao;
    const QStringList linhas = {
        QStringLiteral("Empresa: ") + razao,
        QString(),
        QStringLiteral("ALARME: O Bilvora parou de receber informações do PABX"),
        QString(),
        QStringLiteral("Verifique os seguintes itens: "),
        QString(),
        QStringLiteral("1 - Cabo de comunição do PABX com o Microcomputador, verifique se está conectado"),
        QStringLiteral("2 - Confira a programação de bilhetagem no PABX."),
        QStringLiteral("3 - Verificar possível defeito na interface de comunicação serial do PABX"),
        QStringLiteral(
            "4 - Verificar possível defeito na interface de comunicação serial(COM)do Microcomputador"),
        QString(),
        QStringLiteral(
            "Caso nenhum destes itens resolva o problema, entre em contato com a assistência técnica "
            "do PABX ou do Microcomputador."),
    };
    // Lines are joined with CR LF and one more is appended, so the last line is terminated too.
    m.texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return m;
}

QByteArray mailDrop(const QDateTime& agora)
{
    const QStringList linhas = {
        QStringLiteral("from <%1>").arg(RemetenteAviso),
        QStringLiteral("to <%1>").arg(EnderecoSuporte),
        QStringLiteral("subject <Quelta - Problema com o Pabx>"),
        QStringLiteral(" "),
        QStringLiteral("Pabx parou de enviar informacoes para o Quelta."),
        QStringLiteral(" "),
        QStringLiteral("Data - ") + agora.date().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Hora - ") + agora.time().toString(QStringLiteral("HH:mm:ss")),
    };
    return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QString caminhoMailDrop(const QString& linhaEmail, const QString& pastaPrograma)
{
    const QString prefixo = linhaEmail.trimmed();
    if (prefixo.isEmpty())
        return QString();
    const QString nome = QString::fromLatin1(NomeMailDrop);
    QString caminho = prefixo;
    // Example: a relative prefix "drop" with program folder P becomes P/drop. If that is an
    // existing folder, the file goes inside it; otherwise NomeMailDrop is appended straight after
    // "drop".
    if (QFileInfo(prefixo).isRelative())
        caminho = QDir(pastaPrograma).filePath(prefixo);
    // A prefix already ending in a separator takes the name directly after it, without checking
    // that the folder exists.
    const bool separador = prefixo.endsWith(QLatin1Char('/')) || prefixo.endsWith(QLatin1Char('\\'));
    if (!separador && QFileInfo(caminho).isDir())
        return QDir(caminho).filePath(nome);
    return caminho + nome;
}

} // namespace Alarme

AlarmeRegistro::AlarmeRegistro(Ambiente& ambiente, const ConfigAtiva& config,
                               captura::GravadorChamadas& gravador)
    : m_ambiente(ambiente), m_config(config), m_gravador(gravador)
{
}

AlarmeRegistro::~AlarmeRegistro()
{
    aguardaEnvio();
}

QString AlarmeRegistro::tempo() const
{
    return FormataDuracao(
        SegundosSemRegistro(m_ambiente.relogio().agora().time(), m_gravador.ultimoRegistro()));
}

// Finished sends are checked first, so their outcome is logged on the next tick rather than only
// at the next send or at exit. mostra runs on every tick the test holds, but abre runs only on the
// first, because m_aberto stays set until fecha or chamadaGravada.
void AlarmeRegistro::tique(const QString& linhaEmail)
{
    registraEnvio();
    const QDateTime agora = m_ambiente.relogio().agora();
    if (AlarmeSemRegistro(agora.date(), agora.time(), m_gravador.ultimoRegistro(),
                          m_config.layout.alarmeMinutos)) {
        const bool abriu = !m_aberto;
        if (abriu)
            abre(linhaEmail);
        if (mostra)
            mostra(abriu);
    }
    // atualiza keeps running while the alarm is open, even on ticks where the test no longer holds
    // (after 18:00, on a weekend), since only fecha and chamadaGravada close it.
    if (m_aberto && atualiza)
        atualiza(tempo());
}

void AlarmeRegistro::abre(const QString& linhaEmail)
{
    // m_aberto is set before the warnings, so their failures, which are only logged, never trigger
    // a second opening.
    m_aberto = true;
    m_ambiente.erros().GravaLog(
        QStringLiteral("Alarme: nenhum bilhete recebido desde %1 (%2 sem bilhete)")
            .arg(m_gravador.ultimoRegistro().toString(QStringLiteral("HH:mm:ss")), tempo()));
    // The e-mail is attempted only when the recipient text contains an '@'. The mail-drop file is
    // attempted regardless; gravaMailDrop itself skips an empty line.
    if (m_config.layout.emailAlarme.contains(QLatin1Char('@')))
        enviaEmail();
    gravaMailDrop(linhaEmail);
}

void AlarmeRegistro::fecha()
{
    // The recorder's time is reset even when the alarm is not open, so "Voltar" always restarts
    // the count from now. fechou fires only on a real open-to-closed change.
    m_gravador.defineUltimoRegistro(m_ambiente.relogio().agora().time());
    if (!m_aberto)
        return;
    m_aberto = false;
    if (fechou)
        fechou();
}

void AlarmeRegistro::chamadaGravada()
{
    // Unlike fecha, this leaves the recorder's time alone, since the recorder has already noted
    // the stored call.
    if (!m_aberto)
        return;
    m_aberto = false;
    if (fechou)
        fechou();
}

void AlarmeRegistro::enviaEmail()
{
    // One send at a time: an earlier one still running ends first.
    aguardaEnvio();
    QString razao;
    QVariant v;
    // A failed query leaves the company name empty, and the message is still built with it.
    if (m_ambiente.banco().escalar(QStringLiteral("SELECT Razao FROM empresa"), {}, &v).ok())
        razao = v.toString().trimmed();
    MensagemEmail m = Alarme::mensagem(m_config.layout.emailAlarme, razao);
    ConfiguracaoEmail cfg;
    QString erro;
    // Without a readable, complete mail configuration, no send is started. The log carries the
    // reader's error, or a fixed explanation when it gave none.
    if (!ConfiguracaoEmail::le(m_ambiente.pastaPrograma(), &cfg, &erro) || !cfg.configurada()) {
        m_ambiente.erros().GravaLog(
            QStringLiteral("Alarme: e-mail não enviado: ") +
            (erro.isEmpty() ? QStringLiteral("o servidor de e-mail não está configurado.") : erro));
        return;
    }
    // A failed report only loses the attachment: the message is still sent and the reason is
    // logged.
    if (!anexaRelatorio(&m, razao, &erro))
        m_ambiente.erros().GravaLog(QStringLiteral("Alarme: e-mail enviado sem o relatório %1: %2")
                                        .arg(QString::fromLatin1(Alarme::ArquivoRelatorio), erro));
    const QDateTime agora = m_ambiente.relogio().agora();
    // The lambda captures the configuration, message and time by value, so the worker thread never
    // touches this object. registraEnvio reads its result pair later.
    m_envio = std::async(std::launch::async, [cfg, m, agora] {
        QString e;
        const bool ok = EnvioEmail(cfg).envia(m, &e, agora);
        return std::make_pair(ok, e);
    });
}

bool AlarmeRegistro::anexaRelatorio(MensagemEmail* m, const QString& razao, QString* erro)
{
    // Without a presentation object the message goes without the attachment, and returning true
    // keeps anything from being logged.
    if (!apresentacao)
        return true;
    const QString arquivo = m_ambiente.arquivoDados(QString::fromLatin1(Alarme::ArquivoRelatorio));
    if (!QFileInfo(arquivo).isFile()) {
        *erro = QStringLiteral("arquivo não encontrado");
        return false;
    }
    relatorios::MotorRelatorio motor(m_ambiente, *apresentacao);
    motor.DefineArquivo(QString::fromLatin1(Alarme::ArquivoRelatorio));
    const QDateTime agora = m_ambiente.relogio().agora();
    // Example: with now at 00:15 and the last record at 23:40, 23:40 is later than 00:15, so the
    // report shows yesterday's date.
    const QTime ultimo = m_gravador.ultimoRegistro();
    // A last record later in the day than now was on the day before.
    const QDate dia = ultimo > agora.time() ? agora.date().addDays(-1) : agora.date();
    motor.DefineFormula(1, relatorios::MotorRelatorio::formulaTexto(QStringLiteral("Titulo"), razao));
    motor.DefineFormula(2, relatorios::MotorRelatorio::formulaTexto(
                               QStringLiteral("HoraUltimo"), ultimo.toString(QStringLiteral("HH:mm"))));
    motor.DefineFormula(3, relatorios::MotorRelatorio::formulaTexto(
                               QStringLiteral("DataUltimo"), dia.toString(QStringLiteral("dd/MM/yyyy"))));
    std::unique_ptr<relatorios::Execucao> execucao = motor.prepara(erro);
    if (!execucao)
        return false;
    // The temporary folder and its PDF are deleted when pasta goes out of scope, so the file is
    // read into the attachment before returning.
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        *erro = QStringLiteral("pasta temporária indisponível");
        return false;
    }
    const QString pdf = pasta.filePath(QStringLiteral("rp_alarme.pdf"));
    if (!apresentacao->gravaPdf(*execucao, pdf, erro))
        return false;
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = f.errorString();
        return false;
    }
    m->anexos.append({QStringLiteral("rp_alarme.pdf"), QStringLiteral("application/pdf"), f.readAll()});
    return true;
}

void AlarmeRegistro::gravaMailDrop(const QString& linhaEmail)
{
    const QString caminho = Alarme::caminhoMailDrop(linhaEmail, m_ambiente.pastaPrograma());
    if (caminho.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier mail-drop file untouched.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(Alarme::mailDrop(m_ambiente.relogio().agora())) < 0 ||
        !f.commit())
        m_ambiente.erros().GravaLog(
            QStringLiteral("Alarme: %1 não gravado: %2").arg(caminho, f.errorString()));
}

void AlarmeRegistro::registraEnvio()
{
    // A zero wait is a non-blocking poll: a send still running is left for a later tick.
    if (!m_envio.valid() || m_envio.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() leaves the future invalid, so each send's outcome is logged once.
    const auto [ok, erro] = m_envio.get();
    if (ok)
        m_ambiente.erros().GravaLog(QStringLiteral("Alarme: e-mail enviado para ") +
                                    m_config.layout.emailAlarme.trimmed());
    else
        m_ambiente.erros().GravaLog(QStringLiteral("Alarme: e-mail não enviado: ") + erro);
}

void AlarmeRegistro::aguardaEnvio()
{
    // Blocks until the background send ends. The destructor calls this so the send finishes and is
    // logged before the object goes away.
    if (m_envio.valid())
        m_envio.wait();
    registraEnvio();
}

} // namespace quelta
