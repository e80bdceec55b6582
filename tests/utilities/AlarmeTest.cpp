/*
 * Tests the alarm raised when no call record arrives: the pure rule AlarmeSemRegistro over
 * weekday, office hours and elapsed minutes, the elapsed-time helper across midnight, and the
 * e-mail text, drop-file bytes and drop-file path. It then tests AlarmeRegistro wired to a capture
 * session. In that fixture a fake clock starts Monday at 09:00, the limit is 30 minutes and the
 * last record is 09:00; each tique moves the clock and calls alarme->tique, while callbacks
 * collect the openings, the elapsed-time text and the closings. A stored call reaching
 * chamadaGravada closes the alarm.
 */
#include "utilities/Alarme.h"
#include "capture/CapturaTeste.h"
#include "reports/MotorRelatorio.h"
#include "support/ServidorSmtp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::registroPadrao;

namespace {

// 14/12/2026 is a Monday.
const QDate Segunda(2026, 12, 14);

// An empty or malformed string gives an invalid QTime, and the "no last record time" case relies
// on this.
QTime hms(const char* texto)
{
    return QTime::fromString(QString::fromLatin1(texto), QStringLiteral("HH:mm:ss"));
}

} // namespace

// The cases show these rules. Zero minutes disables the alarm. Saturday and Sunday never fire.
// Office hours run from 08:00:00 to 18:00:59. The gap must exceed the limit: 09:30:00 − 09:00:00 =
// 1800 s does not fire, while 1801 s does. A last-record time later than the current time does not
// fire here.
TEST(AlarmeSemRegistroTest, QuandoOAlarmeDispara)
{
    const struct
    {
        const char* caso;
        QDate dia;
        const char* agora;
        const char* ultimo;
        int minutos;
        bool dispara;
    } casos[] = {
        {"0 minutes switches it off", Segunda, "10:00:00", "08:00:00", 0, false},
        {"Saturday", Segunda.addDays(5), "10:00:00", "08:00:00", 30, false},
        {"Sunday", Segunda.addDays(6), "10:00:00", "08:00:00", 30, false},
        {"Friday", Segunda.addDays(4), "10:00:00", "08:00:00", 30, true},
        {"07:59 is before office hours", Segunda, "07:59:59", "00:00:00", 30, false},
        {"08:00 is inside", Segunda, "08:00:00", "07:00:00", 30, true},
        {"18:00 is inside to its last second", Segunda, "18:00:59", "09:00:00", 30, true},
        {"18:01 is after office hours", Segunda, "18:01:00", "09:00:00", 30, false},
        {"exactly 30 minutes after 09:00 is not yet", Segunda, "09:30:00", "09:00:00", 30, false},
        {"the first second after 09:30", Segunda, "09:30:01", "09:00:00", 30, true},
        {"a last record late on an earlier day", Segunda, "10:00:00", "23:00:00", 30, false},
        {"no last record time", Segunda, "10:00:00", "", 30, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AlarmeSemRegistro(c.dia, hms(c.agora), hms(c.ultimo), c.minutos), c.dispara) << c.caso;
}

TEST(AlarmeSemRegistroTest, TempoDaJanelaPassaDaMeiaNoite)
{
    // 09:30:05 − 09:00:00 = 1805 s. When the last time is later than now, it counts from the
    // previous day: 23:50 to 00:10 is 20 minutes, which is 1200 s.
    EXPECT_EQ(SegundosSemRegistro(hms("09:30:05"), hms("09:00:00")), 1805);
    EXPECT_EQ(SegundosSemRegistro(hms("00:10:00"), hms("23:50:00")), 1200);
}

TEST(AlarmeSemRegistroTest, TextosDoEmailEDoArquivoDeAviso)
{
    // Recipients are split on ';' and trimmed, the support address is always copied, and the body
    // uses CRLF line breaks, twelve of them.
    const MensagemEmail m = Alarme::mensagem(QStringLiteral(" ti@empresa.com.br; chefe@empresa.com.br "),
                                             QStringLiteral("EMPRESA X"));
    EXPECT_EQ(m.para,
              (QStringList{QStringLiteral("ti@empresa.com.br"), QStringLiteral("chefe@empresa.com.br")}));
    EXPECT_EQ(m.copia, QStringList{Alarme::EnderecoSuporte});
    EXPECT_EQ(m.assunto, QStringLiteral("ALARME DO BILVORA EMPRESA X"));
    EXPECT_TRUE(m.texto.startsWith(
        QStringLiteral("Empresa: EMPRESA X\r\n\r\nALARME: O Bilvora parou de receber "
                       "informações do PABX\r\n\r\nVerifique os seguintes itens: \r\n\r\n1 - ")));
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("do PABX ou do Microcomputador.\r\n")));
    EXPECT_EQ(m.texto.count(QStringLiteral("\r\n")), 12);

    // The drop file has a fixed byte layout ending with the date as dd/MM/yyyy and the time as
    // HH:mm:ss.
    EXPECT_EQ(Alarme::mailDrop(QDateTime(Segunda, hms("09:30:01"))),
              QByteArray("from <alarme@quelta.com.br>\r\nto <suporte@quelta.com.br>\r\n"
                         "subject <Quelta - Problema com o Pabx>\r\n \r\n"
                         "Pabx parou de enviar informacoes para o Quelta.\r\n \r\n"
                         "Data - 14/12/2026\r\nHora - 09:30:01\r\n"));

    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("saida")));
    const struct
    {
        QString linha;
        QString caminho;
    } caminhos[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {pasta.filePath(QStringLiteral("saida")), pasta.filePath(QStringLiteral("saida/zumbrel.raw"))},
        {pasta.filePath(QStringLiteral("saida/")), pasta.filePath(QStringLiteral("saida/zumbrel.raw"))},
        {QStringLiteral("saida"), pasta.filePath(QStringLiteral("saida/zumbrel.raw"))},
        {pasta.filePath(QStringLiteral("aviso_")), pasta.filePath(QStringLiteral("aviso_zumbrel.raw"))},
    };
    for (const auto& c : caminhos)
        EXPECT_EQ(Alarme::caminhoMailDrop(c.linha, pasta.path()), c.caminho) << c.linha.toStdString();
}

namespace {

// Paints nothing: the PDF is a marker the test finds in the message.
class PdfDeTeste : public relatorios::ApresentacaoRelatorio
{
public:
    void visualiza(std::unique_ptr<relatorios::Execucao>) override {}
    QString escolheArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    // Returns true only when the file opened and the marker was written. The test finds the
    // marker's base64 form among the attached bytes.
    bool gravaPdf(relatorios::Execucao&, const QString& arquivo, QString*) override
    {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-alarme") > 0;
    }
};

class AlarmeRegistroTest : public teste::CapturaTeste
{
protected:
    void SetUp() override
    {
        CapturaTeste::SetUp();
        // The clock at 09:00 with a last record at 09:00 and a 30-minute limit makes 09:30:01 the
        // first second at which the alarm opens.
        relogio.ajusta(QDateTime(Segunda, hms("09:00:00")));
        ASSERT_TRUE(captura->recarregaLayout().ok());
        captura->config().layout.alarmeMinutos = 30;
        captura->gravador().defineUltimoRegistro(hms("09:00:00"));
        alarme = std::make_unique<AlarmeRegistro>(*ambiente, captura->config(), captura->gravador());
        alarme->mostra = [this](bool abriu) { mostras << abriu; };
        alarme->atualiza = [this](const QString& t) { tempos << t; };
        alarme->fechou = [this] { ++fechamentos; };
        // Forwards each stored call to the alarm, the same path that closes it in
        // UmaChamadaGravadaFechaOAlarme.
        QObject::connect(captura.get(), &captura::SessaoCaptura::chamadaGravada,
                         [this] { alarme->chamadaGravada(); });
    }

    void TearDown() override
    {
        // alarme is reset first, while the capture it was built from still exists.
        alarme.reset();
        CapturaTeste::TearDown();
    }

    // Moves the fake clock to that time on the Monday before ticking. The default empty line is
    // one for which caminhoMailDrop gives no path.
    void tique(const char* hora, const QString& linhaEmail = QString())
    {
        relogio.ajusta(QDateTime(Segunda, hms(hora)));
        alarme->tique(linhaEmail);
    }

    std::unique_ptr<AlarmeRegistro> alarme;
    QList<bool> mostras;
    QStringList tempos;
    int fechamentos = 0;
};

} // namespace

TEST_F(AlarmeRegistroTest, AbreDepoisDosMinutosVoltarReiniciaAContagem)
{
    // At 09:30:00 exactly 1800 s have passed, so nothing opens yet. The first tick after that
    // opens the alarm (true), and the next only brings it forward (false); each tick reports the
    // elapsed time as HH:mm:ss.
    tique("09:30:00");
    EXPECT_TRUE(mostras.isEmpty());
    tique("09:30:01");
    tique("09:30:02");
    EXPECT_EQ(mostras, (QList<bool>{true, false})) << "opened once, then brought forward";
    EXPECT_EQ(tempos, (QStringList{QStringLiteral("00:30:01"), QStringLiteral("00:30:02")}));

    // Closing sets the last record to the clock time, so with the clock at 10:00 the next opening
    // is at 10:30:01.
    relogio.ajusta(QDateTime(Segunda, hms("10:00:00")));
    alarme->fecha();
    EXPECT_FALSE(alarme->aberto());
    EXPECT_EQ(fechamentos, 1);
    EXPECT_EQ(captura->gravador().ultimoRegistro(), hms("10:00:00")) << "closing restarts the count";
    mostras.clear();
    tique("10:30:00");
    EXPECT_TRUE(mostras.isEmpty());
    tique("10:30:01");
    EXPECT_EQ(mostras, QList<bool>{true});
}

TEST_F(AlarmeRegistroTest, UmaChamadaGravadaFechaOAlarme)
{
    tique("09:45:00");
    ASSERT_TRUE(alarme->aberto());
    // The record is stored in chamsai, which closes the open alarm. The last record becomes the
    // clock time 09:45:00, not the call's 09:44, so at 09:46 the alarm stays closed.
    captura->recepcao().recebePabx(
        registroPadrao("14/12/26", "09:44", "2040", "001", "30311234", "00:02:10"));
    ASSERT_EQ(linhas("chamsai").contagem(), 1);
    EXPECT_FALSE(alarme->aberto());
    EXPECT_EQ(fechamentos, 1);
    EXPECT_EQ(captura->gravador().ultimoRegistro(), hms("09:45:00"));
    tique("09:46:00");
    EXPECT_EQ(mostras, QList<bool>{true}) << "the count starts again from the stored call";
}

TEST_F(AlarmeRegistroTest, EmailParaOComandoComRelatorioEArquivoDeAvisoUmaVezPorAbertura)
{
    teste::ServidorSmtp servidor;
    ConfiguracaoEmail cfg;
    cfg.servidor = QStringLiteral("127.0.0.1");
    cfg.porta = servidor.porta();
    cfg.seguranca = ConfiguracaoEmail::Seguranca::Nenhuma;
    cfg.remetente = QStringLiteral("quelta@empresa.com.br");
    QString erro;
    ASSERT_TRUE(cfg.grava(ambiente->pastaPrograma(), &erro)) << erro.toStdString();
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("UPDATE empresa SET Razao = 'EMPRESA TESTE'")).ok());
    ASSERT_TRUE(QDir().mkpath(ambiente->pastaDados()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUELTA_SOURCE_DIR "/resources/reports/rp_alarme.rpt"),
                            ambiente->arquivoDados(QStringLiteral("rp_alarme.rpt"))));
    PdfDeTeste pdf;
    alarme->apresentacao = &pdf;
    captura->config().layout.emailAlarme = QStringLiteral(" ti@empresa.com.br ");
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("drop")));
    const QString linhaEmail = pasta.filePath(QStringLiteral("drop/"));

    tique("09:30:01", linhaEmail);
    tique("09:30:02", linhaEmail);
    // Sending happens in the background, so the test waits before reading what the server
    // received. Two ticks give one message because only the opening sends. The drop file carries
    // the opening time 09:30:01, not 09:30:02.
    alarme->aguardaEnvio();
    auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1) << "one e-mail per opening";
    EXPECT_EQ(r.first().para, (QList<QByteArray>{"<ti@empresa.com.br>", "<suporte@quelta.com.br>"}));
    EXPECT_TRUE(r.first().dados.contains("Subject: ALARME DO BILVORA EMPRESA TESTE"));
    EXPECT_TRUE(r.first().dados.contains("Empresa: EMPRESA TESTE"));
    EXPECT_TRUE(r.first().dados.contains("filename=\"rp_alarme.pdf\""));
    EXPECT_TRUE(r.first().dados.contains(QByteArray("%PDF-alarme").toBase64().left(12)));
    QFile drop(pasta.filePath(QStringLiteral("drop/zumbrel.raw")));
    ASSERT_TRUE(drop.open(QIODevice::ReadOnly));
    EXPECT_EQ(drop.readAll(), Alarme::mailDrop(QDateTime(Segunda, hms("09:30:01"))));
    drop.close();

    // Without "@" no e-mail, but the drop file is still written (replacing the old one).
    alarme->fecha();
    captura->config().layout.emailAlarme = QStringLiteral("ti.empresa.com.br");
    tique("10:00:03", linhaEmail);
    ASSERT_TRUE(alarme->aberto());
    alarme->aguardaEnvio();
    EXPECT_EQ(servidor.recebidas().size(), 1);
    ASSERT_TRUE(drop.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drop.readAll().endsWith("Hora - 10:00:03\r\n"));
}

TEST_F(AlarmeRegistroTest, FalhasDosAvisosVaoParaOLogEAJanelaContinua)
{
    // No mail server configured, and a drop folder that does not exist.
    captura->config().layout.emailAlarme = QStringLiteral("ti@empresa.com.br");
    // The drop folder does not exist, so both warnings fail. Each failure goes to the log file
    // while the alarm stays open and keeps counting.
    tique("09:30:01", pasta.filePath(QStringLiteral("nao/existe/")));
    alarme->aguardaEnvio();
    EXPECT_TRUE(alarme->aberto());
    EXPECT_EQ(tempos, QStringList{QStringLiteral("00:30:01")});
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << "the alarm never shows a message box";
    QFile log(ambiente->arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("e-mail não enviado"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("zumbrel.raw não gravado"))) << texto.toStdString();
}
