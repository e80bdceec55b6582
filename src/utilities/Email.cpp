/*
 * Reads and writes the SMTP settings as a key=value text file kept private to its owner, and sends
 * one message per call through libcurl's SMTP support. ConfiguracaoEmail::le and grava use the
 * same keys, and grava refuses values with line breaks so each value stays on its own line.
 * EnvioEmail::envia checks the settings, addresses and subject, then builds the envelope, the
 * headers and a MIME body of one plain-text part plus one part per attachment, and performs the
 * transfer synchronously. The curl handle, lists and mime object are held by owning wrappers, so
 * each return path frees them.
 */
#include "utilities/Email.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quelta {

namespace {

// Read and write for the owner only; applied both to the file written and to a readable file found
// too open.
constexpr QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The names stored under "seguranca"; le maps them back, and any text other than "nenhuma" or
// "tls" reads as StartTls.
QString nomeSeguranca(ConfiguracaoEmail::Seguranca s)
{
    switch (s) {
    case ConfiguracaoEmail::Seguranca::Nenhuma:
        return QStringLiteral("nenhuma");
    case ConfiguracaoEmail::Seguranca::Tls:
        return QStringLiteral("tls");
    default:
        return QStringLiteral("starttls");
    }
}

// Rejecting CR and LF keeps a value from adding lines to the settings file or extra lines to the
// mail headers.
bool semQuebra(const QString& t)
{
    return !t.contains(QLatin1Char('\r')) && !t.contains(QLatin1Char('\n'));
}

// A header value in RFC 2047 words when it is not plain ASCII.
QByteArray cabecalhoCodificado(const QString& texto)
{
    // Control characters and DEL count as non-ASCII here, so they are encoded instead of being
    // written raw into the header.
    bool ascii = true;
    for (const QChar c : texto)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return texto.toLatin1();
    QByteArray saida;
    QString pedaco;
    // Closes the current chunk as one encoded word; words are separated by a space, which decoders
    // drop between adjacent encoded words.
    auto fecha = [&] {
        if (pedaco.isEmpty())
            return;
        if (!saida.isEmpty())
            saida += ' ';
        saida += "=?UTF-8?B?" + pedaco.toUtf8().toBase64() + "?=";
        pedaco.clear();
    };
    for (int i = 0; i < texto.size(); ++i) {
        pedaco += texto.at(i);
        // Keep surrogate pairs in one word; each word at most 45 bytes before encoding.
        if (texto.at(i).isHighSurrogate())
            continue;
        // A chunk closes once it reaches 42 bytes, and one character adds at most 4, so a chunk
        // holds at most 45 bytes; their base64 is 60 characters, and with the 12 of "=?UTF-8?B?"
        // and "?=" a word is 72, within the 75 RFC 2047 allows. Example: 21 letters 'é' of 2 bytes
        // each make 42 bytes and close a word.
        if (pedaco.toUtf8().size() >= 42)
            fecha();
    }
    // The last, shorter chunk becomes the final word.
    fecha();
    return saida;
}

// Owns a curl_slist and frees it at the end of the scope; each list here lives until envia
// returns, after the transfer that uses it.
struct Lista
{
    curl_slist* l = nullptr;
    ~Lista() { curl_slist_free_all(l); }
    void acrescenta(const QByteArray& b) { l = curl_slist_append(l, b.constData()); }
};

} // namespace

// Used whenever the file gives no port, a non-numeric one or one outside 1–65535.
int ConfiguracaoEmail::portaPadrao(Seguranca s)
{
    switch (s) {
    case Seguranca::Nenhuma:
        return 25;
    case Seguranca::Tls:
        return 465;
    default:
        return 587;
    }
}

QString ConfiguracaoEmail::arquivo(const QString& pastaPrograma)
{
    return pastaPrograma + QLatin1Char('/') + QString::fromLatin1(NomeArquivo);
}

bool ConfiguracaoEmail::le(const QString& pastaPrograma, ConfiguracaoEmail* saida, QString* erro)
{
    *saida = ConfiguracaoEmail();
    const QString nome = arquivo(pastaPrograma);
    QFile f(nome);
    if (!f.exists())
        return true;
    // Any bit beyond owner and user read and write, such as group, other or execute access, resets
    // the file to owner-only before the password is read; reading goes on whatever setPermissions
    // returns.
    if ((f.permissions() & ~(SoDono | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        f.setPermissions(SoDono);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível ler %1: %2").arg(nome, f.errorString());
        return false;
    }
    // A trailing CR is dropped from each line, so files with CRLF endings read the same as LF
    // ones.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString l : linhas) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        const int igual = l.indexOf(QLatin1Char('='));
        // A line needs a non-empty key before its first '='; lines without one and lines starting
        // with '#' are skipped, unknown keys are ignored, and a repeated key overwrites the
        // earlier value.
        if (igual <= 0 || l.startsWith(QLatin1Char('#')))
            continue;
        const QString chave = l.left(igual).trimmed();
        // Everything after the first '=' is the value, so a value may itself contain '='; only the
        // password keeps its surrounding blanks, matching grava, which writes it untrimmed.
        const QString valor = l.mid(igual + 1);
        if (chave == QLatin1String("servidor"))
            saida->servidor = valor.trimmed();
        else if (chave == QLatin1String("porta"))
            saida->porta = valor.trimmed().toInt();
        else if (chave == QLatin1String("seguranca"))
            saida->seguranca = valor.trimmed() == QLatin1String("nenhuma") ? Seguranca::Nenhuma
                               : valor.trimmed() == QLatin1String("tls")   ? Seguranca::Tls
                                                                           : Seguranca::StartTls;
        else if (chave == QLatin1String("usuario"))
            saida->usuario = valor.trimmed();
        else if (chave == QLatin1String("senha"))
            saida->senha = valor;
        else if (chave == QLatin1String("remetente"))
            saida->remetente = valor.trimmed();
    }
    // toInt gives 0 for text that is not a number, so that case falls here too; example:
    // seguranca=tls with porta=abc gives 465.
    if (saida->porta <= 0 || saida->porta > 65535)
        saida->porta = portaPadrao(saida->seguranca);
    return true;
}

bool ConfiguracaoEmail::grava(const QString& pastaPrograma, QString* erro) const
{
    // Only the four text fields can carry a line break; the port is a number and the security a
    // fixed name.
    for (const QString* campo : {&servidor, &usuario, &senha, &remetente})
        if (!semQuebra(*campo)) {
            *erro = QStringLiteral("As configurações de e-mail não podem ter quebras de linha.");
            return false;
        }
    const QString nome = arquivo(pastaPrograma);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous settings in place.
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(SoDono)) {
        *erro = QStringLiteral("Não foi possível gravar %1: %2").arg(nome, f.errorString());
        return false;
    }
    const QString texto = QStringLiteral("# Servidor de e-mail do Quelta (relatórios e alarme)\n"
                                         "servidor=%1\nporta=%2\nseguranca=%3\nusuario=%4\nsenha=%5\n"
                                         "remetente=%6\n")
                              .arg(servidor.trimmed())
                              .arg(porta)
                              .arg(nomeSeguranca(seguranca), usuario.trimmed(), senha, remetente.trimmed());
    const QByteArray b = texto.toUtf8();
    if (f.write(b) != b.size() || !f.commit()) {
        *erro = QStringLiteral("Não foi possível gravar %1: %2").arg(nome, f.errorString());
        return false;
    }
    // Set again on the final name after commit; the result is not checked.
    QFile::setPermissions(nome, SoDono);
    return true;
}

QStringList EnvioEmail::enderecos(const QString& lista)
{
    QStringList saida;
    // Example: "a@x; b@y,, ,c@z" gives ["a@x", "b@y", "c@z"]; empty and blank pieces are dropped.
    for (const QString& e : lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            saida << e.trimmed();
    return saida;
}

bool EnvioEmail::enderecoValido(const QString& endereco)
{
    // Exactly one '@' with at least one character on each side, and no blanks, angle brackets,
    // commas, semicolons or double quotes anywhere; "a@b" passes, "a b@c" fails.
    static const QRegularExpression re(QStringLiteral("^[^\\s<>@,;\"]+@[^\\s<>@,;\"]+$"));
    return re.match(endereco).hasMatch();
}

bool EnvioEmail::envia(const MensagemEmail& mensagem, QString* erro, const QDateTime& agora)
{
    const ConfiguracaoEmail& cfg = m_configuracao;
    if (!cfg.configurada()) {
        *erro = QStringLiteral("O servidor de e-mail não está configurado.");
        return false;
    }
    if (mensagem.para.isEmpty()) {
        *erro = QStringLiteral("Informe ao menos um destinatário.");
        return false;
    }
    // The sender is checked too, because it becomes both the envelope sender and the From header.
    for (const QString& e : mensagem.para + mensagem.copia + QStringList{cfg.remetente})
        if (!enderecoValido(e)) {
            *erro = QStringLiteral("Endereço de e-mail inválido: %1").arg(e);
            return false;
        }
    // The server name goes into the URL, so it is held to the same no-line-break rule as the
    // subject.
    if (!semQuebra(mensagem.assunto) || !semQuebra(cfg.servidor)) {
        *erro = QStringLiteral("O assunto não pode ter quebras de linha.");
        return false;
    }
    static std::once_flag inicio;
    // call_once runs the global libcurl initialisation a single time even when several threads
    // send at once.
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        *erro = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return false;
    }
    CURL* c = curl.get();
    const QByteArray url = (cfg.seguranca == ConfiguracaoEmail::Seguranca::Tls ? QByteArray("smtps://")
                                                                                  : QByteArray("smtp://")) +
                           cfg.servidor.trimmed().toUtf8() + ':' + QByteArray::number(cfg.porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // CURLUSESSL_ALL makes the transfer fail when STARTTLS cannot be used, instead of going on in
    // plain text.
    if (cfg.seguranca == ConfiguracaoEmail::Seguranca::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray usuario = cfg.usuario.toUtf8();
    const QByteArray senha = cfg.senha.toUtf8();
    // Credentials are sent only when a user is set; a stored password with an empty user is not
    // sent.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = '<' + cfg.remetente.trimmed().toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista destinatarios;
    // Cc addresses are envelope recipients as well; every address is wrapped in angle brackets as
    // SMTP expects.
    for (const QString& e : mensagem.para + mensagem.copia)
        destinatarios.acrescenta('<' + e.toUtf8() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.l);

    Lista cabecalhos;
    // The UTC offset in minutes becomes ±HHMM: at UTC-3 desvio is -180, 180/60*100 + 180%60 = 300,
    // padded to "0300", giving "-0300"; at +5:30, 330 gives "+0530". The C locale keeps day and
    // month names in English.
    const int desvio = agora.offsetFromUtc() / 60;
    cabecalhos.acrescenta("Date: " +
                          QLocale::c().toString(agora, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
                          (desvio < 0 ? '-' : '+') +
                          QByteArray::number(qAbs(desvio) / 60 * 100 + qAbs(desvio) % 60).rightJustified(4, '0'));
    cabecalhos.acrescenta("From: " + cfg.remetente.trimmed().toUtf8());
    cabecalhos.acrescenta("To: " + mensagem.para.join(QStringLiteral(", ")).toUtf8());
    if (!mensagem.copia.isEmpty())
        cabecalhos.acrescenta("Cc: " + mensagem.copia.join(QStringLiteral(", ")).toUtf8());
    cabecalhos.acrescenta("Subject: " + cabecalhoCodificado(mensagem.assunto));
    // The text after '@' of the sender, with a random UUID before it, makes each Message-ID
    // unique.
    const QString dominio = cfg.remetente.section(QLatin1Char('@'), 1);
    cabecalhos.acrescenta("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
                          dominio.toUtf8() + '>');
    // For SMTP, libcurl sends the CURLOPT_HTTPHEADER list as the message headers.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.l);

    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    QString corpo = mensagem.texto;
    // CRLF is first collapsed to LF so it is not doubled, then every LF becomes the CRLF SMTP
    // requires; a lone CR is left as it is.
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray corpoUtf8 = corpo.toUtf8();
    curl_mime_data(texto, corpoUtf8.constData(), size_t(corpoUtf8.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    // Quoted-printable keeps non-ASCII text and long lines within what SMTP carries.
    curl_mime_encoder(texto, "quoted-printable");
    // Each name's UTF-8 bytes are kept in nomes until envia returns.
    QList<QByteArray> nomes;
    for (const AnexoEmail& a : mensagem.anexos) {
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, a.conteudo.constData(), size_t(a.conteudo.size()));
        curl_mime_type(parte, a.tipo.toLatin1().constData());
        nomes << a.nome.toUtf8();
        curl_mime_filename(parte, nomes.last().constData());
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // 20 seconds to connect and 180 for the whole transfer; NOSIGNAL keeps libcurl from using
    // signals for these limits.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 180L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    char detalhe[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);

    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) {
        // The error buffer has the server's or libcurl's detail when one was written; otherwise
        // the generic text for the code is used.
        const QString motivo = detalhe[0] ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(r));
        *erro = QStringLiteral("O e-mail não foi enviado: %1").arg(motivo);
        return false;
    }
    return true;
}

} // namespace quelta
