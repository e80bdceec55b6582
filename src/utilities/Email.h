#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {

// The SMTP server the program sends through (reports, the no-record alarm).
// Kept in "email_smtp.ini" in the program folder, readable by its owner only:
// the password has to be sent to the server as typed, so it cannot be hashed.
struct ConfiguracaoEmail
{
    enum class Seguranca
    {
        Nenhuma,
        StartTls, // plain connection upgraded with STARTTLS, which is required
        Tls       // TLS from the first byte (smtps)
    };

    QString servidor;
    int porta = 587;
    Seguranca seguranca = Seguranca::StartTls;
    QString usuario;
    QString senha;
    QString remetente;

    static constexpr const char* NomeArquivo = "email_smtp.ini";

    bool configurada() const { return !servidor.trimmed().isEmpty() && !remetente.trimmed().isEmpty(); }
    // The usual port of each kind of security.
    static int portaPadrao(Seguranca s);

    // Missing file: the defaults, and true. A file others may read is made
    // private again before it is read.
    static bool le(const QString& pastaPrograma, ConfiguracaoEmail* saida, QString* erro);
    // Written whole, private to its owner from the first byte.
    bool grava(const QString& pastaPrograma, QString* erro) const;
    static QString arquivo(const QString& pastaPrograma);
};

struct AnexoEmail
{
    QString nome;
    QString tipo = QStringLiteral("application/octet-stream");
    QByteArray conteudo;
};

struct MensagemEmail
{
    QStringList para;
    QStringList copia;
    QString assunto;
    QString texto;
    QList<AnexoEmail> anexos;
};

// Sends one message through the configured server. Blocks until the server
// accepted or refused it (within the time limits); `erro` gets the reason in
// Portuguese with the server's own words.
class EnvioEmail
{
public:
    explicit EnvioEmail(ConfiguracaoEmail configuracao) : m_configuracao(std::move(configuracao)) {}

    bool envia(const MensagemEmail& mensagem, QString* erro, const QDateTime& agora = QDateTime::currentDateTime());

    // Addresses of a list typed by a user: separated by ';' or ',', blanks trimmed.
    static QStringList enderecos(const QString& lista);
    static bool enderecoValido(const QString& endereco);

private:
    ConfiguracaoEmail m_configuracao;
};

} // namespace quelta
