/*
 * Creates, checks and reads the change-mark row of `tarversao`, and lets a LeituraUnica scope
 * share one reading of it among readers on the same thread. The scope arms a thread-local record
 * for one Banco; `le` fills that record on its first main-connection read and serves the stored
 * text and error from it until the scope ends. The SQL comes from the Dialeto of the open back end
 * and the reading text is built once per process for each back end.
 */
#include "data/VersaoReferencia.h"

#include "data/Banco.h"
#include "data/ConsultaPreparada.h"
#include "data/Dialeto.h"

namespace quelta::VersaoReferencia {

namespace {

// The reading a LeituraUnica holds.
struct Memoria
{
    const Banco* banco = nullptr;
    bool lida = false;
    QString texto;
    ErroBanco erro;
};
// thread_local, so scopes on different threads never see each other's reading, and within a thread
// only one Banco is remembered at a time.
thread_local Memoria t_memoria;

} // namespace

LeituraUnica::LeituraUnica(const Banco& banco)
{
    // Nested scopes: the outermost one decides.
    if (t_memoria.banco)
        return;
    // A fresh record, not yet read, so the first `le` inside the scope goes to the database.
    t_memoria = {&banco, false, {}, {}};
    m_ativa = true;
}

LeituraUnica::~LeituraUnica()
{
    // Only the scope that armed the record clears it; an inner scope, for the same or another
    // Banco, leaves the outer reading in place.
    if (m_ativa)
        t_memoria = {};
}

const QStringList& tabelas()
{
    // Sixteen tables; this order is the column order of `tarversao` and of the marks in the
    // reading.
    static const QStringList lista = {
        QStringLiteral("tarprest"), QStringLiteral("tarlocal"), QStringLiteral("tarhora"),
        QStringLiteral("tarddi"),   QStringLiteral("tarcddi"),  QStringLiteral("tarlocs"),
        QStringLiteral("tareslr"),  QStringLiteral("tarespc"),  QStringLiteral("tarnoml"),
        QStringLiteral("tarfer"),   QStringLiteral("tartaxas"), QStringLiteral("empresa"),
        QStringLiteral("agenda"),   QStringLiteral("tarrams"),  QStringLiteral("tarsetor"),
        QStringLiteral("config")};
    return lista;
}

ErroBanco cria(const Banco& banco)
{
    // All or nothing: a trigger half in place would hide changes.
    Transacao t(banco);
    // The first statement of the list runs before the columns of `tarversao` are listed; the
    // others run only after each missing column is added.
    const QStringList sql = banco.dialeto().criaMarcas(tabelas());
    if (ErroBanco e = banco.executa(sql.first()))
        return e;
    // A file made before a table had its mark gets the column before the trigger that writes it.
    QStringList presentes;
    if (ErroBanco e = banco.colunas(QStringLiteral("tarversao"), &presentes))
        return e;
    for (const QString& tabela : tabelas())
        if (!presentes.contains(tabela, Qt::CaseInsensitive))
            if (ErroBanco e = banco.executa(QStringLiteral("ALTER TABLE tarversao ADD COLUMN %1 %2 NOT NULL DEFAULT 0")
                                                .arg(tabela, banco.dialeto().postgres() ? QStringLiteral("bigint")
                                                                                        : QStringLiteral("INTEGER"))))
                return e;
    for (qsizetype i = 1; i < sql.size(); ++i)
        if (ErroBanco e = banco.executa(sql.at(i)))
            return e;
    // When the Transacao reports it did not begin, nothing is committed here and success is
    // returned; on an earlier return the transaction is left to its destructor.
    return t.iniciada() ? t.confirma() : ErroBanco{};
}

ErroBanco presentes(const Banco& banco, bool* saida)
{
    *saida = false;
    QVariant v;
    if (ErroBanco e = banco.escalar(banco.dialeto().marcasPresentes(tabelas()), {}, &v))
        return e;
    *saida = v.toBool();
    return {};
}

QString consulta(const Banco& banco)
{
    // One text column: a result column costs more to a driver than the text does.
    static const QString sqlite = Dialeto(Dialeto::Tipo::Sqlite).consultaMarcas(tabelas());
    // Function-local statics: each back end's text is built on the first call and reused
    // afterwards.
    static const QString postgres = Dialeto(Dialeto::Tipo::Postgres).consultaMarcas(tabelas());
    return banco.dialeto().postgres() ? postgres : sqlite;
}

ErroBanco le(Banco& banco, QString* texto, Banco::Conexao c)
{
    // Sharing applies only to the Banco the live scope armed, and only to its main connection;
    // other connections always query.
    const bool memoria = t_memoria.banco == &banco && c == Banco::Conexao::Principal;
    if (memoria && t_memoria.lida) {
        *texto = t_memoria.texto;
        // A stored failure is handed back again too, together with the text read with it.
        return t_memoria.erro;
    }
    const ErroBanco erro = ConsultaPreparada::textoAtual(banco, consulta(banco), texto, c);
    // Inside a scope the first result, error included, is kept for the rest of the scope.
    if (memoria)
        t_memoria = {&banco, true, *texto, erro};
    return erro;
}

QString consulta()
{
    // The same text consulta(banco) gives for SQLite, without needing a Banco.
    static const QString sqlite = Dialeto(Dialeto::Tipo::Sqlite).consultaMarcas(tabelas());
    return sqlite;
}

} // namespace quelta::VersaoReferencia
