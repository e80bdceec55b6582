#include "data/Banco.h"

#include "data/ConjuntoEditavel.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quelta {

namespace {

QAtomicInt g_contador;

bool contem(const QString& texto, const char* trecho)
{
    return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
}

ErroBanco prepara(QSqlQuery& q, const QString& sql, const QVariantList& parametros)
{
    if (!q.prepare(sql))
        return ErroBanco::de(q.lastError());
    for (const QVariant& v : parametros)
        q.addBindValue(v);
    return {};
}

} // namespace

ErroBanco ErroBanco::de(const QSqlError& erro)
{
    if (erro.type() == QSqlError::NoError)
        return {};
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    const QString codigo = erro.nativeErrorCode();
    if (contem(texto, "UNIQUE constraint") || contem(texto, "PRIMARY KEY") || codigo == QLatin1String("2067") ||
        codigo == QLatin1String("1555") || codigo == QLatin1String("23505"))
        return {ErroChaveDuplicada, texto};
    if (contem(texto, "cannot store") || contem(texto, "datatype mismatch") || codigo == QLatin1String("3091") ||
        codigo == QLatin1String("20") || codigo == QLatin1String("22P02"))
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
    QSqlQuery q(db(c));
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, milissegundos)));
}

bool Banco::aberto() const
{
    return m_aberto;
}

ErroBanco Banco::abre(const QString& arquivo, bool criar)
{
    fecha();
    if (arquivo.trimmed().isEmpty())
        return ErroBanco::generico(QStringLiteral("Caminho do banco de dados vazio."));
    const QFileInfo info(arquivo);
    if (!criar && !info.isFile())
        return ErroBanco::generico(QStringLiteral("Banco de dados não encontrado: %1").arg(arquivo));
    for (Conexao c : {Conexao::Principal, Conexao::Chamadas}) {
        ErroBanco erro;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao(c));
            db.setDatabaseName(arquivo);
            // A writer on the other connection (or another program) makes us wait, not fail at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                erro = ErroBanco::de(db.lastError());
            } else {
                QSqlQuery q(db);
                // Reading the header tells a database from any other file before we write to it.
                if (!q.exec(QStringLiteral("PRAGMA schema_version"))) {
                    erro = ErroBanco::de(q.lastError());
                } else {
                    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
                }
            }
        }
        if (erro) {
            fecha();
            return erro;
        }
    }
    m_arquivo = arquivo;
    m_aberto = true;
    return {};
}

void Banco::fecha()
{
    for (auto& mapa : m_preparadas)
        mapa.clear();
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

ErroBanco Banco::consulta(const QString& sql, const QVariantList& parametros, Registros* saida, Conexao c) const
{
    *saida = Registros();
    QSqlQuery q(db(c));
    q.setForwardOnly(true);
    if (ErroBanco e = prepara(q, sql, parametros))
        return e;
    if (!q.exec())
        return ErroBanco::de(q.lastError());
    const QSqlRecord rec = q.record();
    QStringList campos;
    campos.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        campos << rec.fieldName(i);
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        l.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            l << q.value(i);
        linhas.append(std::move(l));
    }
    if (q.lastError().type() != QSqlError::NoError)
        return ErroBanco::de(q.lastError());
    *saida = Registros(std::move(campos), std::move(linhas));
    return {};
}

ErroBanco Banco::escalar(const QString& sql, const QVariantList& parametros, QVariant* saida, Conexao c) const
{
    *saida = QVariant();
    QSqlQuery q(db(c));
    q.setForwardOnly(true);
    if (ErroBanco e = prepara(q, sql, parametros))
        return e;
    if (!q.exec())
        return ErroBanco::de(q.lastError());
    if (q.next())
        *saida = q.value(0);
    return {};
}

ErroBanco Banco::executa(const QString& sql, const QVariantList& parametros, int* afetadas, Conexao c) const
{
    QSqlQuery q(db(c));
    if (ErroBanco e = prepara(q, sql, parametros))
        return e;
    if (!q.exec())
        return ErroBanco::de(q.lastError());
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
            QSqlQuery q(db(c));
            if (!q.exec(atual))
                return ErroBanco::de(q.lastError());
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty()) {
        QSqlQuery q(db(c));
        if (!q.exec(atual))
            return ErroBanco::de(q.lastError());
    }
    return {};
}

QSqlQuery* Banco::preparada(const QString& sql, ErroBanco* erro, Conexao c)
{
    auto& mapa = m_preparadas[c == Conexao::Principal ? 0 : 1];
    auto it = mapa.find(sql);
    if (it != mapa.end()) {
        it.value()->finish();
        return it.value().get();
    }
    auto q = std::make_shared<QSqlQuery>(db(c));
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (erro)
            *erro = ErroBanco::de(q->lastError());
        return nullptr;
    }
    mapa.insert(sql, q);
    return q.get();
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
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabela)))
        return ErroBanco::de(q.lastError());
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        *saida << rec.fieldName(i);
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
    QString sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(campos.join(QStringLiteral(", ")), tabela);
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;
    QSqlQuery q(db(c));
    q.setForwardOnly(true);
    if (ErroBanco e = prepara(q, sql, parametros))
        return e;
    if (!q.exec())
        return ErroBanco::de(q.lastError());
    saida->m_banco = this;
    saida->m_conexao = c;
    saida->m_tabela = tabela;
    saida->m_campos = campos;
    while (q.next()) {
        ConjuntoEditavel::Linha l;
        l.rowid = q.value(0).toLongLong();
        for (int i = 0; i < campos.size(); ++i)
            l.valores << q.value(i + 1);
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

ErroBanco Banco::compacta(const QString& origem, const QString& destino)
{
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

Transacao::Transacao(const Banco& banco, Banco::Conexao c) : m_db(banco.db(c))
{
    m_ativa = m_db.transaction();
}

Transacao::~Transacao()
{
    desfaz();
}

ErroBanco Transacao::confirma()
{
    if (!m_ativa)
        return ErroBanco::generico(QStringLiteral("Nenhuma transação em andamento."));
    if (!m_db.commit()) {
        const ErroBanco e = ErroBanco::de(m_db.lastError());
        desfaz();
        return e;
    }
    m_ativa = false;
    return {};
}

void Transacao::desfaz()
{
    if (m_ativa) {
        m_db.rollback();
        m_ativa = false;
    }
}

} // namespace quelta
