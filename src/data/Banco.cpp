#include "data/Banco.h"

#include "data/ConjuntoEditavel.h"
#include "data/ConsultaPreparada.h"
#include "data/Esquema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <cerrno>

namespace quelta {

namespace {

QAtomicInt g_contador;

bool contem(const QString& texto, const char* trecho)
{
    return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
}

// The driver's error, never "no error" for a statement that failed (a closed
// connection fails some calls without saying why).
ErroBanco falhou(const QSqlError& erro)
{
    ErroBanco e = ErroBanco::de(erro);
    if (e.ok())
        e = ErroBanco::generico(QStringLiteral("A conexão com o banco de dados foi perdida."));
    return e;
}

ErroBanco prepara(QSqlQuery& q, const QString& sql, const QVariantList& parametros)
{
    if (!q.prepare(sql))
        return falhou(q.lastError());
    for (const QVariant& v : parametros)
        q.addBindValue(v);
    return {};
}

// Runs `sql` with its values. PostgreSQL cannot prepare DDL, and a statement
// without values needs no preparing: it goes as it is, in one round trip.
bool roda(QSqlQuery& q, const QString& sql, const QVariantList& parametros, bool postgres, ErroBanco* erro)
{
    if (postgres && parametros.isEmpty()) {
        if (!q.exec(sql)) {
            *erro = falhou(q.lastError());
            return false;
        }
        return true;
    }
    if ((*erro = prepara(q, sql, parametros)))
        return false;
    if (!q.exec()) {
        *erro = falhou(q.lastError());
        return false;
    }
    return true;
}

// Server notices ("there is already a transaction in progress", "relation
// already exists, skipping") mean nothing to a user and would only clutter
// the collector's output.
void ignoraAviso(void*, const char*) {}

PGconn* conexaoPg(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

} // namespace

ErroBanco ErroBanco::de(const QSqlError& erro)
{
    if (erro.type() == QSqlError::NoError)
        return {};
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    const QString codigo = erro.nativeErrorCode();
    // SQLite extended codes and PostgreSQL SQLSTATEs of the two cases the windows tell apart.
    static const QStringList duplicada = {QStringLiteral("2067"), QStringLiteral("1555"), QStringLiteral("23505")};
    static const QStringList tipo = {QStringLiteral("3091"),  QStringLiteral("20"),    QStringLiteral("22P02"),
                                     QStringLiteral("22003"), QStringLiteral("22007"), QStringLiteral("22008"),
                                     QStringLiteral("42804")};
    if (contem(texto, "UNIQUE constraint") || contem(texto, "PRIMARY KEY") || duplicada.contains(codigo))
        return {ErroChaveDuplicada, texto};
    if (contem(texto, "cannot store") || contem(texto, "datatype mismatch") || tipo.contains(codigo))
        return {ErroTipoInvalido, texto};
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return {ok && n != 0 ? n : ErroGenerico, texto.isEmpty() ? erro.text() : texto};
}

Banco::Banco() : m_id(QStringLiteral("quelta-%1").arg(g_contador.fetchAndAddOrdered(1))) {}

Banco::~Banco()
{
    fecha();
}

QString Banco::nomeConexao(Conexao c) const
{
    return m_id + (c == Conexao::Principal ? QStringLiteral("-principal") : QStringLiteral("-chamadas"));
}

QSqlDatabase Banco::db(Conexao c) const
{
    return QSqlDatabase::database(nomeConexao(c), false);
}

void Banco::defineEspera(int milissegundos, Conexao c)
{
    estado(c).espera = milissegundos;
    QSqlQuery q(db(c));
    q.exec(m_dialeto.espera(milissegundos));
}

bool Banco::aberto() const
{
    return m_aberto;
}

bool Banco::emTransacao(Conexao c) const
{
    return estado(c).emTransacao;
}

ErroBanco Banco::abre(const QString& arquivo, bool criar)
{
    fecha();
    if (arquivo.trimmed().isEmpty())
        return ErroBanco::generico(QStringLiteral("Caminho do banco de dados vazio."));
    QString erroEndereco;
    EnderecoBanco endereco;
    if (!EnderecoBanco::le(arquivo, &endereco, &erroEndereco))
        return ErroBanco::generico(erroEndereco);
    m_endereco = endereco;
    m_dialeto = Dialeto(endereco.servidor() ? Dialeto::Tipo::Postgres : Dialeto::Tipo::Sqlite);
    if (!endereco.servidor()) {
        const QFileInfo info(arquivo);
        if (!criar && !info.isFile())
            return ErroBanco::generico(QStringLiteral("Banco de dados não encontrado: %1").arg(arquivo));
    } else if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        return ErroBanco::generico(
            QStringLiteral("O driver PostgreSQL do Qt não está instalado (pacote libqt6sql6-psql)."));
    }
    for (Conexao c : {Conexao::Principal, Conexao::Chamadas}) {
        estado(c) = Estado();
        const ErroBanco erro = endereco.servidor() ? abrePostgres(c) : abreSqlite(c);
        if (erro) {
            fecha();
            return erro;
        }
    }
    m_arquivo = arquivo;
    m_aberto = true;
    return {};
}

ErroBanco Banco::abreSqlite(Conexao c)
{
    ErroBanco erro;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao(c));
    db.setDatabaseName(m_endereco.texto());
    // A writer on the other connection (or another program) makes us wait, not fail at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return ErroBanco::de(db.lastError());
    QSqlQuery q(db);
    // Reading the header tells a database from any other file before we write to it.
    if (!q.exec(QStringLiteral("PRAGMA schema_version")))
        return ErroBanco::de(q.lastError());
    // Already in WAL mode (every file we made) this only reads: opening never
    // waits for another program's write lock.
    q.exec(QStringLiteral("PRAGMA journal_mode"));
    if (!q.next() || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return erro;
}

ErroBanco Banco::abrePostgres(Conexao c) const
{
    const QString nome = nomeConexao(c);
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(m_endereco.host());
    db.setPort(m_endereco.porta());
    db.setUserName(m_endereco.usuario());
    db.setDatabaseName(m_endereco.nomeBanco());
    // A server that does not answer is given up after a while instead of
    // freezing the program; the URI may say otherwise.
    QString opcoes = m_endereco.opcoesConexao();
    if (!opcoes.contains(QLatin1String("connect_timeout=")))
        opcoes += QStringLiteral(" connect_timeout='10'");
    db.setConnectOptions(opcoes.trimmed());
    if (!db.open())
        return ErroBanco::generico(QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                                       .arg(m_endereco.texto(), db.lastError().text().trimmed()));
    if (PGconn* pg = conexaoPg(db))
        PQsetNoticeProcessor(pg, ignoraAviso, nullptr);
    QSqlQuery q(db);
    if (!q.exec(m_dialeto.espera(estado(c).espera)))
        return ErroBanco::de(q.lastError());
    return {};
}

void Banco::fecha()
{
    // Before the driver closes them: SQLite keeps a connection open while a statement of it lives.
    for (Conexao c : {Conexao::Principal, Conexao::Chamadas})
        ConsultaPreparada::esquece(db(c));
    for (auto& e : m_estado) {
        e.preparadas.clear();
        e.emTransacao = false;
    }
    m_aposentadas.clear();
    for (Conexao c : {Conexao::Principal, Conexao::Chamadas}) {
        const QString nome = nomeConexao(c);
        if (QSqlDatabase::contains(nome)) {
            {
                QSqlDatabase db = QSqlDatabase::database(nome, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        }
    }
    m_aberto = false;
}

bool Banco::viva(Conexao c) const
{
    if (!m_dialeto.postgres())
        return true;
    PGconn* pg = conexaoPg(db(c));
    if (!pg || PQstatus(pg) != CONNECTION_OK)
        return false;
    // An idle connection has nothing to read. A server that went away has
    // closed the socket, often saying why first, which only a read shows:
    // anything waiting on an idle connection (we listen for nothing) is taken
    // as the server's goodbye, and the connection is made anew.
    char byte = 0;
    const ssize_t n = ::recv(PQsocket(pg), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    // The rest of a result being read row by row is no news.
    return n > 0 && PQtransactionStatus(pg) == PQTRANS_ACTIVE;
}

bool Banco::reconecta(Conexao c) const
{
    Estado& e = estado(c);
    if (!m_aberto || !m_dialeto.postgres() || e.emTransacao)
        return false;
    // Callers may still hold these for the statement they are running.
    for (auto it = e.preparadas.cbegin(); it != e.preparadas.cend(); ++it)
        m_aposentadas.push_back(it.value());
    e.preparadas.clear();
    // A new driver: the old statements lose theirs and never send anything to the new connection.
    {
        QSqlDatabase d = db(c);
        d.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao(c));
    return abrePostgres(c).ok();
}

bool Banco::garante(Conexao c) const
{
    if (!m_dialeto.postgres() || estado(c).emTransacao || viva(c))
        return true;
    return reconecta(c);
}

bool Banco::disponivel(Conexao c) const
{
    return m_aberto && garante(c);
}

Registros Banco::registros(QSqlQuery& q, const QString& sql) const
{
    const QSqlRecord rec = q.record();
    QStringList campos;
    QList<int> indices;
    // PostgreSQL's row address column stays out of sight unless the select
    // list names it, as SQLite's does (a "*" never brings it); names come back
    // as the schema spells them.
    const qsizetype de = sql.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    int linhasVisiveis = !m_dialeto.postgres() || sql.left(de < 0 ? sql.size() : de).contains(Dialeto::colunaLinha(), Qt::CaseInsensitive)
                             ? rec.count()
                             : 0;
    if (m_dialeto.postgres() && linhasVisiveis > 0 && sql.left(de < 0 ? sql.size() : de).contains(QLatin1Char('*')))
        linhasVisiveis = 1;
    for (int i = 0; i < rec.count(); ++i) {
        const QString nome = rec.fieldName(i);
        if (m_dialeto.postgres() && nome == Dialeto::colunaLinha() && linhasVisiveis-- <= 0)
            continue;
        // Only a name the server folded: a quoted alias ("Codigo") keeps its own spelling.
        campos << (m_dialeto.postgres() && nome == nome.toLower() ? Esquema::grafia(nome) : nome);
        indices << i;
    }
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        l.reserve(indices.size());
        for (int i : indices)
            l << q.value(i);
        linhas.append(std::move(l));
    }
    return Registros(std::move(campos), std::move(linhas));
}

ErroBanco Banco::consulta(const QString& sql, const QVariantList& parametros, Registros* saida, Conexao c) const
{
    *saida = Registros();
    for (int tentativa = 0;; ++tentativa) {
        garante(c);
        ErroBanco erro;
        QSqlQuery q(db(c));
        q.setForwardOnly(true);
        if (roda(q, sql, parametros, m_dialeto.postgres(), &erro)) {
            Registros r = registros(q, sql);
            if (q.lastError().type() == QSqlError::NoError) {
                *saida = std::move(r);
                return {};
            }
            erro = ErroBanco::de(q.lastError());
        }
        // A read lost with the connection is simply read again on a new one.
        if (tentativa > 0 || !m_dialeto.postgres() || estado(c).emTransacao || viva(c) || !reconecta(c))
            return erro;
    }
}

ErroBanco Banco::escalar(const QString& sql, const QVariantList& parametros, QVariant* saida, Conexao c) const
{
    *saida = QVariant();
    for (int tentativa = 0;; ++tentativa) {
        garante(c);
        ErroBanco erro;
        QSqlQuery q(db(c));
        q.setForwardOnly(true);
        if (roda(q, sql, parametros, m_dialeto.postgres(), &erro)) {
            if (q.next())
                *saida = q.value(0);
            return {};
        }
        if (tentativa > 0 || !m_dialeto.postgres() || estado(c).emTransacao || viva(c) || !reconecta(c))
            return erro;
    }
}

ErroBanco Banco::executa(const QString& sql, const QVariantList& parametros, int* afetadas, Conexao c) const
{
    garante(c);
    ErroBanco erro;
    QSqlQuery q(db(c));
    if (!roda(q, sql, parametros, m_dialeto.postgres(), &erro))
        return erro;
    if (afetadas)
        *afetadas = q.numRowsAffected();
    return {};
}

ErroBanco Banco::executaScript(const QString& script, Conexao c) const
{
    // Statements end with ';' at the end of a line; "--" lines are comments.
    QString atual;
    const QStringList linhas = script.split(QLatin1Char('\n'));
    for (const QString& linhaBruta : linhas) {
        const QString linha = linhaBruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1String("--")))
            continue;
        atual += linhaBruta + QLatin1Char('\n');
        if (linha.endsWith(QLatin1Char(';'))) {
            if (ErroBanco e = executa(atual, {}, nullptr, c))
                return e;
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        return executa(atual, {}, nullptr, c);
    return {};
}

QSqlQuery* Banco::preparada(const QString& sql, ErroBanco* erro, Conexao c)
{
    garante(c);
    auto& mapa = estado(c).preparadas;
    auto it = mapa.find(sql);
    if (it != mapa.end()) {
        it.value()->finish();
        return it.value().get();
    }
    auto q = std::make_shared<QSqlQuery>(db(c));
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (erro)
            *erro = falhou(q->lastError());
        return nullptr;
    }
    mapa.insert(sql, q);
    return q.get();
}

ErroBanco Banco::insereLinhas(const QString& tabela, const QStringList& colunas, const QList<QVariantList>& linhas,
                              Conexao c, const QString& sufixo)
{
    if (!identificadorValido(tabela) || colunas.isEmpty())
        return ErroBanco::generico(QStringLiteral("Nome de tabela inválido: %1").arg(tabela));
    for (const QString& coluna : colunas)
        if (!identificadorValido(coluna))
            return ErroBanco::generico(QStringLiteral("Nome de coluna inválido: %1").arg(coluna));
    const QString uma = QLatin1Char('(') + QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    auto sql = [&](int n) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 %4")
            .arg(tabela, colunas.join(QStringLiteral(", ")), QStringList(n, uma).join(QLatin1Char(',')), sufixo)
            .trimmed();
    };
    // Whole groups go in one statement; the few left over one by one, so only
    // two statements per table are ever prepared.
    const int porGrupo = int(qMax<qsizetype>(1, qMin<qsizetype>(100, 2000 / colunas.size())));
    for (qsizetype i = 0; i < linhas.size();) {
        const int n = linhas.size() - i >= porGrupo ? porGrupo : 1;
        // On SQLite straight through the library: the driver's per-value work dominated bulk loads.
        ConsultaPreparada q = ConsultaPreparada::prepara(*this, sql(n), c);
        if (!q.valida())
            return q.erro();
        for (int k = 0; k < n; ++k) {
            const QVariantList& linha = linhas.at(i + k);
            if (linha.size() != colunas.size())
                return ErroBanco::generico(QStringLiteral("%1: linha com %2 valores para %3 colunas.")
                                               .arg(tabela)
                                               .arg(linha.size())
                                               .arg(colunas.size()));
            for (const QVariant& v : linha)
                q.liga(v);
        }
        if (!q.executa())
            return q.erro();
        i += n;
    }
    return {};
}

bool Banco::identificadorValido(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

ErroBanco Banco::colunas(const QString& tabela, QStringList* saida) const
{
    saida->clear();
    if (!identificadorValido(tabela))
        return ErroBanco::generico(QStringLiteral("Nome de tabela inválido: %1").arg(tabela));
    Registros r;
    if (ErroBanco e = consulta(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabela), {}, &r))
        return e;
    *saida = r.campos();
    return {};
}

ErroBanco Banco::abreEditavel(const QString& tabela, const QString& filtro, const QVariantList& parametros,
                              ConjuntoEditavel* saida, const QStringList& colunas, Conexao c)
{
    *saida = ConjuntoEditavel();
    if (!identificadorValido(tabela))
        return ErroBanco::generico(QStringLiteral("Nome de tabela inválido: %1").arg(tabela));
    QStringList campos = colunas;
    if (campos.isEmpty()) {
        if (ErroBanco e = this->colunas(tabela, &campos))
            return e;
    }
    for (const QString& campo : campos)
        if (!identificadorValido(campo))
            return ErroBanco::generico(QStringLiteral("Nome de coluna inválido: %1").arg(campo));
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                      .arg(Dialeto::colunaLinha(), campos.join(QStringLiteral(", ")), tabela);
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;
    Registros r;
    if (ErroBanco e = consulta(sql, parametros, &r, c))
        return e;
    saida->m_banco = this;
    saida->m_conexao = c;
    saida->m_tabela = tabela;
    saida->m_campos = campos;
    for (const QVariantList& valores : r.linhas()) {
        ConjuntoEditavel::Linha l;
        l.rowid = valores.at(0).toLongLong();
        l.valores = valores.mid(1);
        l.alterados = QList<bool>(campos.size(), false);
        saida->m_linhas.append(std::move(l));
    }
    return {};
}

ErroBanco Banco::abreTabela(const QString& tabela, ConjuntoEditavel* saida, Conexao c)
{
    *saida = ConjuntoEditavel();
    QStringList campos;
    if (ErroBanco e = colunas(tabela, &campos))
        return e;
    saida->m_banco = this;
    saida->m_conexao = c;
    saida->m_tabela = tabela;
    saida->m_campos = campos;
    return {};
}

ErroBanco Banco::transacaoConfirmada(const QString& identificador, bool* confirmada, Conexao c) const
{
    *confirmada = false;
    if (!m_dialeto.postgres() || identificador.isEmpty())
        return ErroBanco::generico(QStringLiteral("Transação sem identificador."));
    QVariant situacao;
    if (ErroBanco e = escalar(QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))"), {identificador},
                              &situacao, c))
        return e;
    const QString s = situacao.toString();
    if (s == QLatin1String("committed")) {
        *confirmada = true;
        return {};
    }
    if (s == QLatin1String("aborted"))
        return {};
    return {ErroConfirmacaoIncerta, QStringLiteral("A transação %1 ainda não terminou no servidor.").arg(identificador)};
}

ErroBanco Banco::compacta(const QString& origem, const QString& destino)
{
    if (EnderecoBanco::ehUri(origem))
        return ErroBanco::generico(QStringLiteral("A compactação se aplica a arquivos de banco de dados."));
    if (!QFileInfo(origem).isFile())
        return ErroBanco::generico(QStringLiteral("Banco de dados não encontrado: %1").arg(origem));
    if (QFile::exists(destino) && !QFile::remove(destino))
        return {ErroArquivoEmUso, QStringLiteral("Não foi possível remover %1").arg(destino)};
    const QString nome = QStringLiteral("quelta-compacta-%1").arg(g_contador.fetchAndAddOrdered(1));
    ErroBanco resultado;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(origem);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            resultado = ErroBanco::de(db.lastError());
        } else {
            QSqlQuery q(db);
            // A writer elsewhere holds the file: report it as "in use", as the window expects.
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                resultado = {ErroArquivoEmUso, q.lastError().text()};
            } else {
                q.exec(QStringLiteral("ROLLBACK"));
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(destino);
                if (!q.exec())
                    resultado = ErroBanco::de(q.lastError());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return resultado;
}

Transacao::Transacao(const Banco& banco, Banco::Conexao c) : m_banco(&banco), m_conexao(c)
{
    Banco::Estado& e = banco.estado(c);
    if (e.emTransacao)
        return;
    banco.garante(c);
    m_db = banco.db(c);
    m_ativa = m_db.transaction();
    e.emTransacao = m_ativa;
}

Transacao::~Transacao()
{
    desfaz();
}

ErroBanco Transacao::confirma()
{
    if (!m_ativa)
        return ErroBanco::generico(QStringLiteral("Nenhuma transação em andamento."));
    const bool postgres = m_banco->dialeto().postgres();
    if (postgres) {
        // Known before the commit, so a commit whose answer never comes can be looked up.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT CAST(pg_current_xact_id() AS text)")) || !q.next()) {
            const ErroBanco e = falhou(q.lastError());
            desfaz();
            return e;
        }
        m_identificador = q.value(0).toString();
    }
    if (m_db.commit()) {
        m_ativa = false;
        m_banco->estado(m_conexao).emTransacao = false;
        return {};
    }
    const ErroBanco e = falhou(m_db.lastError());
    const bool perdida = postgres && !m_banco->viva(m_conexao);
    desfaz();
    if (!perdida)
        return e;
    // The connection went with the commit: ask the server what became of it.
    bool confirmada = false;
    const ErroBanco situacao = m_banco->transacaoConfirmada(m_identificador, &confirmada, m_conexao);
    if (situacao)
        return {ErroConfirmacaoIncerta, e.descricao};
    return confirmada ? ErroBanco{} : e;
}

void Transacao::desfaz()
{
    if (!m_ativa)
        return;
    m_db.rollback();
    m_ativa = false;
    m_banco->estado(m_conexao).emTransacao = false;
    // Let go of the connection first: a dropped one is replaced right here.
    m_db = QSqlDatabase();
    m_banco->garante(m_conexao);
}

} // namespace quelta
