#pragma once

#include "data/Banco.h"
#include "data/Mensagens.h"
#include "data/Relogio.h"
#include "data/TrataErro.h"

#include <QString>

namespace quelta {

// One opened program folder: where the files are, the database (both
// connections), and the services every part of the program reports through.
// The front end builds one and hands it by reference to everything it starts
// (windows, CLI verbs, the recorder); nothing reaches it through a global.
//
// Files of the program folder: "bilvora.ini" (first line: the database path
// or a PostgreSQL URI, see EnderecoBanco),
// "email.ini" (first line: folder of the alarm's mail-drop file), the program
// log, "arqpabx.log", "DEMO.BIL", "integra.txt" and dropped packages. The data
// folder is the folder of the database file and also holds report definitions.
class Ambiente
{
public:
    // `mensagens` and `relogio` belong to the front end and must outlive this object.
    Ambiente(QString pastaPrograma, Mensagens& mensagens, const Relogio& relogio = relogioSistema());
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    // The program folder: `--home` when given, else $QUELTA_HOME, else the user's
    // application data location. Never empty.
    static QString escolhePasta(const QString& opcaoHome);

    // Reads the settings files, opens both connections and checks the schema
    // version. On failure the user has already been told (the missing settings
    // message, or TrataErro "modPublic - AbriConexão") and the caller must end.
    // Runs again after compaction: the connections are reopened.
    bool AbriConexao();

    const QString& pastaPrograma() const { return m_pastaPrograma; }
    // Folder of the database file: the first line of bilvora.ini up to its last
    // '/' or '\'; with a database on a PostgreSQL server, the program folder's
    // "dados". Empty before AbriConexao.
    const QString& pastaDados() const { return m_pastaDados; }
    // The database path as read from bilvora.ini (made absolute against the
    // program folder when relative), or the PostgreSQL URI it names.
    const QString& arquivoBanco() const { return m_arquivoBanco; }
    // True when the database is on a PostgreSQL server rather than in a file.
    bool bancoServidor() const { return EnderecoBanco::ehUri(m_arquivoBanco); }
    // First line of email.ini, or empty when the file is missing.
    const QString& pastaEmail() const { return m_pastaEmail; }
    // The program log, "Quelta1_4_0.log" in the program folder.
    QString arquivoLog() const;
    // A file in the program folder ("arqpabx.log", "DEMO.BIL", ...).
    QString arquivoPrograma(const QString& nome) const;
    // A file in the data folder (report definitions).
    QString arquivoDados(const QString& nome) const;

    Banco& banco() { return m_banco; }
    const Banco& banco() const { return m_banco; }
    Mensagens& mensagens() const { return m_mensagens; }
    const Relogio& relogio() const { return m_relogio; }
    RelatorErros& erros() { return m_erros; }
    // Shorthand for erros().TrataErro.
    void TrataErro(const QString& rotulo, const ErroBanco& erro) { m_erros.TrataErro(rotulo, erro); }

    static constexpr const char* ArquivoConfiguracao = "bilvora.ini";
    static constexpr const char* ArquivoEmail = "email.ini";
    static constexpr const char* ArquivoBancoPadrao = "Bilvora.mdb";

    // The first line of a text file without its line end (CR LF or LF) and
    // without a leading byte-order mark; empty when the file cannot be read.
    static QString primeiraLinha(const QString& arquivo);
    // Text up to, not including, the last '/' or '\'; empty when there is none.
    static QString pastaDe(const QString& caminho);

private:
    QString m_pastaPrograma;
    QString m_pastaDados;
    QString m_arquivoBanco;
    QString m_pastaEmail;
    Mensagens& m_mensagens;
    const Relogio& m_relogio;
    Banco m_banco;
    RelatorErros m_erros;
};

} // namespace quelta
