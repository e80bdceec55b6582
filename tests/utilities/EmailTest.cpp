/*
 * Tests for saving and reading the e-mail settings file and for sending messages through an SMTP
 * server that runs on the loopback address inside the test. The settings tests write to a
 * temporary folder and then read the file back with `le`, checking its values and its permission
 * bits. The sending tests build a `MensagemEmail`, send it with `EnvioEmail::envia` and then
 * inspect what `ServidorSmtp::recebidas` recorded: envelope sender and recipients, the login
 * exchange and the raw message data. Each `ServidorSmtp` is created before its `porta()` is put
 * into the settings.
 */
#include "utilities/Email.h"
#include "support/ServidorSmtp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::ServidorSmtp;

namespace {

// Builds settings aimed at the given loopback port, with no transport security and a fixed sender,
// so each test sets only the fields it checks.
ConfiguracaoEmail local(int porta)
{
    ConfiguracaoEmail c;
    c.servidor = QStringLiteral("127.0.0.1");
    c.porta = porta;
    c.seguranca = ConfiguracaoEmail::Seguranca::Nenhuma;
    c.remetente = QStringLiteral("quelta@empresa.com.br");
    return c;
}

// The body of the MIME part whose headers contain `marca`, base64-decoded.
QByteArray parteBase64(const QByteArray& dados, const QByteArray& marca)
{
    // A missing marker yields an empty array, which never equals a non-empty expected attachment.
    const int inicio = dados.indexOf(marca);
    if (inicio < 0)
        return {};
    // The part body starts just past the first blank line after the marker; the +4 skips the CR LF
    // CR LF pair.
    const int corpo = dados.indexOf("\r\n\r\n", inicio) + 4;
    // The body ends at the next CR LF followed by dashes, the start of a boundary line; the line
    // breaks inside the base64 text are removed before decoding.
    const int fim = dados.indexOf("\r\n--", corpo);
    return QByteArray::fromBase64(dados.mid(corpo, fim - corpo).replace("\r\n", ""));
}

} // namespace

TEST(ConfiguracaoEmailTest, GravaSoParaODonoELeDeVolta)
{
    QTemporaryDir pasta;
    ConfiguracaoEmail c = local(2525);
    c.seguranca = ConfiguracaoEmail::Seguranca::Tls;
    c.usuario = QStringLiteral("relatorios");
    // Leading and trailing blanks plus an '=' check that writing and reading the key=value file
    // neither trims the value nor splits it at the '='.
    c.senha = QStringLiteral(" s3nh@=com espaço ");
    QString erro;
    ASSERT_TRUE(c.grava(pasta.path(), &erro)) << erro.toStdString();
    const QString arquivo = ConfiguracaoEmail::arquivo(pasta.path());
    // In Qt's permission flags, 0x0070 holds the group bits and 0x0007 the other bits.
    EXPECT_EQ(QFile::permissions(arquivo) & 0x0077, 0) << "group/other bits must be clear";

    ConfiguracaoEmail lida;
    ASSERT_TRUE(ConfiguracaoEmail::le(pasta.path(), &lida, &erro));
    EXPECT_EQ(lida.servidor, c.servidor);
    EXPECT_EQ(lida.porta, 2525);
    EXPECT_EQ(lida.seguranca, ConfiguracaoEmail::Seguranca::Tls);
    EXPECT_EQ(lida.usuario, c.usuario);
    EXPECT_EQ(lida.senha, c.senha) << "the password is kept exactly, blanks and '=' included";
    EXPECT_EQ(lida.remetente, c.remetente);
}

TEST(ConfiguracaoEmailTest, ArquivoLegivelPorOutrosVoltaASerPrivadoSemArquivoDaOPadrao)
{
    QTemporaryDir pasta;
    ConfiguracaoEmail lida;
    QString erro;
    // With no file in the folder, reading still succeeds and gives the defaults: not configured,
    // port 587.
    ASSERT_TRUE(ConfiguracaoEmail::le(pasta.path(), &lida, &erro));
    EXPECT_FALSE(lida.configurada());
    EXPECT_EQ(lida.porta, 587);

    QFile f(ConfiguracaoEmail::arquivo(pasta.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "abc" is not a number, so reading must derive the port from `seguranca=nenhuma` instead.
    f.write("servidor=smtp.exemplo.com\nporta=abc\nseguranca=nenhuma\nremetente=a@b.com\n");
    f.close();
    // The file is made readable by others on purpose; reading it must clear that bit again.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(ConfiguracaoEmail::le(pasta.path(), &lida, &erro));
    EXPECT_EQ(QFile::permissions(f.fileName()) & QFileDevice::ReadOther, 0);
    EXPECT_EQ(lida.porta, 25) << "an unreadable port falls back to the usual one of the security";
}

TEST(ConfiguracaoEmailTest, QuebraDeLinhaNaoEntraNoArquivo)
{
    QTemporaryDir pasta;
    ConfiguracaoEmail c = local(25);
    // A line break in a value would put a forged `servidor=` line into the key=value file, so
    // `grava` refuses it and no file is created at all.
    c.senha = QStringLiteral("a\nservidor=outro");
    QString erro;
    EXPECT_FALSE(c.grava(pasta.path(), &erro));
    EXPECT_FALSE(QFile::exists(ConfiguracaoEmail::arquivo(pasta.path())));
}

TEST(EnvioEmailTest, EntregaTextoEAnexoComAssuntoAcentuadoECopia)
{
    ServidorSmtp servidor;
    ConfiguracaoEmail c = local(servidor.porta());
    c.usuario = QStringLiteral("relatorios");
    c.senha = QStringLiteral("segredo");
    MensagemEmail m;
    m.para = {QStringLiteral("gerente@empresa.com.br")};
    m.copia = {QStringLiteral("suporte@quelta.com.br")};
    m.assunto = QStringLiteral("ALARME DO BILVORA QUELTA DEMONSTRAÇÃO LTDA");
    m.texto = QStringLiteral("Empresa: Ação\r\n\r\nLinha dois");
    // The bytes include control codes and 0xff; `sizeof bruto - 1` leaves out the literal's
    // terminating NUL, so `pdf` holds exactly the written bytes.
    static const char bruto[] = "%PDF-1.4\n\x01\x02\xff binario\n";
    const QByteArray pdf(bruto, sizeof bruto - 1);
    m.anexos.append({QStringLiteral("rp_alarme.pdf"), QStringLiteral("application/pdf"), pdf});
    QString erro;
    // The third argument sets the message time, so the output does not depend on the clock.
    ASSERT_TRUE(EnvioEmail(c).envia(m, &erro, QDateTime(QDate(2026, 12, 1), QTime(10, 0))))
        << erro.toStdString();

    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1);
    const auto& r = recebidas.first();
    EXPECT_EQ(r.de, "<quelta@empresa.com.br>");
    // The envelope lists the To address and then the Cc address, each in angle brackets.
    EXPECT_EQ(r.para, (QList<QByteArray>{"<gerente@empresa.com.br>", "<suporte@quelta.com.br>"}));
    EXPECT_TRUE(r.autenticacao.contains("relatorios") && r.autenticacao.contains("segredo"));
    EXPECT_TRUE(r.dados.contains("To: gerente@empresa.com.br"));
    EXPECT_TRUE(r.dados.contains("Cc: suporte@quelta.com.br"));
    // The subject travels as RFC 2047 words and reads back whole.
    const QRegularExpression palavra(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]+)\\?="));
    // The decoded words are joined, because one subject may be sent as several encoded words.
    QString assunto;
    const QString dados = QString::fromLatin1(r.dados);
    const int linhaAssunto = int(dados.indexOf(QStringLiteral("Subject:")));
    const QString cabecalho =
        dados.mid(linhaAssunto, dados.indexOf(QStringLiteral("\r\n"), linhaAssunto) - linhaAssunto);
    for (auto it = palavra.globalMatch(cabecalho); it.hasNext();)
        assunto += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    EXPECT_EQ(assunto, m.assunto);
    EXPECT_EQ(parteBase64(r.dados, "filename=\"rp_alarme.pdf\""), pdf)
        << "the attachment arrives byte for byte";
    EXPECT_TRUE(r.dados.contains("application/pdf"));
}

TEST(EnvioEmailTest, RecusasDoServidorEEnderecosInvalidosDizemPorque)
{
    // The first recipient below starts with the text given to this server, so the server refuses
    // it and nothing is delivered.
    ServidorSmtp servidor(QByteArrayLiteral("naoexiste@"));
    MensagemEmail m;
    m.assunto = QStringLiteral("teste");
    m.texto = QStringLiteral("x");
    QString erro;

    m.para = {QStringLiteral("naoexiste@empresa.com.br")};
    EXPECT_FALSE(EnvioEmail(local(servidor.porta())).envia(m, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O e-mail não foi enviado"))) << erro.toStdString();
    EXPECT_TRUE(servidor.recebidas().isEmpty());

    // Refused before anything is sent: a header injection through an address.
    m.para = {QStringLiteral("a@b.com\r\nBcc: c@d.com")};
    EXPECT_FALSE(EnvioEmail(local(servidor.porta())).envia(m, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("inválido"))) << erro.toStdString();

    // An empty recipient list is rejected with its own message.
    m.para = {};
    EXPECT_FALSE(EnvioEmail(local(servidor.porta())).envia(m, &erro));
    EXPECT_EQ(erro, QStringLiteral("Informe ao menos um destinatário."));

    m.para = {QStringLiteral("a@b.com")};
    // Default settings count as not configured, so sending fails with that message.
    EXPECT_FALSE(EnvioEmail(ConfiguracaoEmail()).envia(m, &erro));
    EXPECT_EQ(erro, QStringLiteral("O servidor de e-mail não está configurado."));
}

TEST(EnvioEmailTest, StartTlsExigidoNaoCaiParaTextoAberto)
{
    // The loopback server offers no STARTTLS: the message must not go in the clear.
    ServidorSmtp servidor;
    ConfiguracaoEmail c = local(servidor.porta());
    c.seguranca = ConfiguracaoEmail::Seguranca::StartTls;
    c.usuario = QStringLiteral("u");
    c.senha = QStringLiteral("segredo");
    MensagemEmail m;
    m.para = {QStringLiteral("a@b.com")};
    QString erro;
    // `StartTls` is required and the server does not offer it, so `envia` fails and the server
    // records no message.
    EXPECT_FALSE(EnvioEmail(c).envia(m, &erro));
    EXPECT_TRUE(servidor.recebidas().isEmpty());
}

TEST(EnvioEmailTest, ListasDigitadasSeparamPorPontoEVirgulaOuVirgula)
{
    // Both separators are accepted, surrounding blanks are trimmed, and the empty entries from
    // ";;" and from the trailing ";" are dropped.
    EXPECT_EQ(EnvioEmail::enderecos(QStringLiteral(" a@b.com; c@d.com ,e@f.com;; ")),
              (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com"), QStringLiteral("e@f.com")}));
}
