/*
 * Reads the first line of the settings file as either a file path or a PostgreSQL URI, and splits
 * a URI into host, port, user, database name and extra options. le() does all the parsing into a
 * freshly reset EnderecoBanco, and the accessors and opcoesConexao() only read what it stored.
 * Text that starts with neither scheme is taken as a file path with no further checks. A URI is
 * refused at the first part that breaks a rule.
 */
#include "data/EnderecoBanco.h"

#include <QUrl>

namespace quelta {

namespace {

// URI parameters handed to libpq. Each is a documented connection setting that
// cannot run anything; "password" is refused apart, with its own message.
const char* const ParametrosAceitos[] = {"host",        "port",    "user",        "sslmode",
                                         "sslrootcert", "sslcert", "sslkey",      "sslcrl",
                                         "passfile",    "options", "application_name", "connect_timeout",
                                         "target_session_attrs", "keepalives", "keepalives_idle"};

// Linear, case-sensitive match against ParametrosAceitos, so "SSLMODE" counts as an unknown
// parameter.
bool aceito(const QString& chave)
{
    for (const char* p : ParametrosAceitos)
        if (chave == QLatin1String(p))
            return true;
    return false;
}

// Undoes %XX escapes on a part that has already been split out, so an escaped "@", ":" or "/"
// stays inside that part.
QString decodifica(const QString& texto)
{
    return QUrl::fromPercentEncoding(texto.toUtf8());
}

} // namespace

bool EnderecoBanco::ehUri(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool EnderecoBanco::le(const QString& textoBruto, EnderecoBanco* saida, QString* erro)
{
    *saida = EnderecoBanco();
    const QString texto = textoBruto.trimmed();
    saida->m_texto = texto;
    if (!ehUri(texto)) {
        saida->m_tipo = Tipo::Arquivo;
        return true;
    }
    saida->m_tipo = Tipo::Postgres;
    auto falha = [&](const QString& motivo) {
        *erro = QStringLiteral("Endereço do banco de dados inválido (%1): %2").arg(texto, motivo);
        return false;
    };
    QString resto = texto.mid(texto.indexOf(QLatin1String("://")) + 3);
    QString consulta;
    if (const qsizetype q = resto.indexOf(QLatin1Char('?')); q >= 0) {
        consulta = resto.mid(q + 1);
        resto.truncate(q);
    }
    const qsizetype barra = resto.indexOf(QLatin1Char('/'));
    if (barra < 0)
        return falha(QStringLiteral("falta o nome do banco de dados depois de \"/\""));
    QString autoridade = resto.left(barra);
    saida->m_nomeBanco = decodifica(resto.mid(barra + 1));
    if (saida->m_nomeBanco.isEmpty() || saida->m_nomeBanco.contains(QLatin1Char('/')))
        return falha(QStringLiteral("falta o nome do banco de dados depois de \"/\""));
    const QString senhaProibida =
        QStringLiteral("a senha não pode ficar no bilvora.ini; use ~/.pgpass ou a variável PGPASSWORD");
    // The last "@" ends the user part, so "a@b@host" takes "a@b" as the user. A ":" in that part
    // would carry a password, so it is refused with the same message as ?password=.
    if (const qsizetype arroba = autoridade.lastIndexOf(QLatin1Char('@')); arroba >= 0) {
        const QString usuario = autoridade.left(arroba);
        if (usuario.contains(QLatin1Char(':')))
            return falha(senhaProibida);
        saida->m_usuario = decodifica(usuario);
        autoridade = autoridade.mid(arroba + 1);
    }
    QString porta;
    // A bracketed IPv6 host keeps its own colons, and only a ":" right after "]" starts a port, as
    // in [::1]:5432.
    if (autoridade.startsWith(QLatin1Char('['))) {
        const qsizetype fim = autoridade.indexOf(QLatin1Char(']'));
        if (fim < 0)
            return falha(QStringLiteral("endereço IPv6 sem \"]\""));
        saida->m_host = autoridade.mid(1, fim - 1);
        const QString depois = autoridade.mid(fim + 1);
        if (depois.startsWith(QLatin1Char(':')))
            porta = depois.mid(1);
        else if (!depois.isEmpty())
            return falha(QStringLiteral("texto inesperado depois do endereço IPv6"));
    } else if (const qsizetype doisPontos = autoridade.lastIndexOf(QLatin1Char(':')); doisPontos >= 0) {
        saida->m_host = decodifica(autoridade.left(doisPontos));
        porta = autoridade.mid(doisPontos + 1);
    } else {
        saida->m_host = decodifica(autoridade);
    }
    // A key without "=" gets an empty value. A repeated host, port or user keeps the last value,
    // while other repeated keys are appended again.
    for (const QString& par : consulta.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        const QString chave = decodifica(igual < 0 ? par : par.left(igual));
        const QString valor = igual < 0 ? QString() : decodifica(par.mid(igual + 1));
        if (chave == QLatin1String("password"))
            return falha(senhaProibida);
        if (!aceito(chave))
            return falha(QStringLiteral("parâmetro desconhecido \"%1\"").arg(chave));
        // The driver splits its options at ';'.
        if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('\n')))
            return falha(QStringLiteral("valor inválido para \"%1\"").arg(chave));
        if (chave == QLatin1String("host"))
            saida->m_host = valor;
        else if (chave == QLatin1String("port"))
            porta = valor;
        else if (chave == QLatin1String("user"))
            saida->m_usuario = valor;
        else
            saida->m_opcoes.append({chave, valor});
    }
    // The port may come from the authority or the query and is checked only here; an empty port
    // leaves m_porta at -1, and "0" or "70000" are refused.
    if (!porta.isEmpty()) {
        bool ok = false;
        const int n = porta.toInt(&ok);
        if (!ok || n < 1 || n > 65535)
            return falha(QStringLiteral("porta inválida \"%1\"").arg(porta));
        saida->m_porta = n;
    }
    // Host, user and database name are checked here whichever source filled them, because a ';' or
    // newline would split the driver's options.
    for (const QString* parte : {&saida->m_host, &saida->m_usuario, &saida->m_nomeBanco})
        if (parte->contains(QLatin1Char(';')) || parte->contains(QLatin1Char('\n')))
            return falha(QStringLiteral("caractere inválido"));
    return true;
}

// Backslashes are doubled before quotes are escaped, or the backslash added for a quote would be
// doubled too: a'b\c becomes k='a\'b\\c'.
QString EnderecoBanco::opcoesConexao() const
{
    QStringList partes;
    for (const auto& [chave, valor] : m_opcoes) {
        QString v = valor;
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('\''), QLatin1String("\\'"));
        partes << chave + QStringLiteral("='") + v + QLatin1Char('\'');
    }
    return partes.join(QLatin1Char(' '));
}

} // namespace quelta
