#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace quelta {

// Where a database lives, as the first line of bilvora.ini names it: a file
// path (an SQLite file, the embedded default) or a PostgreSQL connection URI
//
//   postgresql://user@host:port/dbname
//   postgresql://user@/dbname?host=/socket/dir
//
// A URI never carries a password: libpq finds it in ~/.pgpass or PGPASSWORD,
// so bilvora.ini holds nothing secret. Only the parameters listed in
// EnderecoBanco.cpp are accepted; anything else in the URI is refused rather
// than passed to the connection unchecked.
class EnderecoBanco
{
public:
    enum class Tipo
    {
        Arquivo,
        Postgres
    };

    // True when the text is meant as a server URI (it may still be invalid).
    static bool ehUri(const QString& texto);
    // Reads the text; false with `erro` filled (in Portuguese) when a URI is malformed.
    static bool le(const QString& texto, EnderecoBanco* saida, QString* erro);

    Tipo tipo() const { return m_tipo; }
    bool servidor() const { return m_tipo == Tipo::Postgres; }
    // The text as given: the file path or the URI.
    const QString& texto() const { return m_texto; }

    // Connection parts of a URI (empty or -1 when the URI leaves them to libpq).
    const QString& host() const { return m_host; }
    int porta() const { return m_porta; }
    const QString& usuario() const { return m_usuario; }
    const QString& nomeBanco() const { return m_nomeBanco; }
    // The other accepted parameters, as libpq connection options ("chave='valor'" each).
    QString opcoesConexao() const;

private:
    Tipo m_tipo = Tipo::Arquivo;
    QString m_texto;
    QString m_host;
    int m_porta = -1;
    QString m_usuario;
    QString m_nomeBanco;
    QList<QPair<QString, QString>> m_opcoes;
};

} // namespace quelta
