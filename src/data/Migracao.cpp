/*
 * Copies an SQLite database into an empty PostgreSQL database, table by table, inside one
 * transaction on the destination, while a write transaction on the source blocks other writers and
 * is rolled back at the end. For each table, copiaTabela reads the rows in row-column order and
 * turns money and decimal values into the text the server column takes. It sends them in multi-row
 * INSERTs, moves the serial sequences past the copied values, then compares row counts and exact
 * per-column sums in billionths. copia checks the preconditions and loops over the tables.
 * migraPasta resolves the folder's database file, runs copia, and only then points the
 * configuration at the server.
 */
#include "data/Migracao.h"

#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "data/Money.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace quelta::Migracao {

namespace {

// Sums are kept exactly, in billionths: wide enough for any column total.
__extension__ typedef __int128 Soma;
// Both sides are compared at nine decimal places: file values are parsed to this many places, and
// the server sum rounds each value to the same count before adding.
constexpr int Casas = 9;

ErroBanco falha(const QString& texto)
{
    return ErroBanco::generico(texto);
}

// A decimal text ("-12.5", "0.000000001") in billionths, rounded half away
// from zero as PostgreSQL's round() does; false when it is not a plain number.
bool emBilionesimos(const QString& texto, Soma* saida)
{
    // Rounding works on the magnitude before the sign is applied, so halves go away from zero on
    // both sides. Example "-12.5": the sign is dropped, the integer part "12" gives 12, then the
    // nine fraction digits "500000000" give 12500000000, stored as -12500000000. In "0.0000000015"
    // only the tenth fraction digit, 5, decides, so 1 becomes 2. "." and "-" have neither part and
    // give false, and an exponent fails the digit test.
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? t : t.left(ponto);
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    if (inteira.isEmpty() && fracao.isEmpty())
        return false;
    Soma v = 0;
    for (QChar c : inteira) {
        if (!c.isDigit())
            return false;
        v = v * 10 + c.digitValue();
    }
    for (int i = 0; i < Casas; ++i) {
        const QChar c = i < fracao.size() ? fracao.at(i) : QLatin1Char('0');
        if (!c.isDigit())
            return false;
        v = v * 10 + c.digitValue();
    }
    if (fracao.size() > Casas) {
        if (!fracao.at(Casas).isDigit())
            return false;
        if (fracao.at(Casas).digitValue() >= 5)
            ++v;
    }
    *saida = negativo ? -v : v;
    return true;
}

// Keeps at least two decimals and drops trailing zeros beyond them. Example -12500000000: the
// magnitude modulo 10^9 is 500000000, which is trimmed to "50", and the integer part is 12, giving
// "-12.50". Zero gives "0.00".
QString textoSoma(Soma v)
{
    const bool negativo = v < 0;
    if (negativo)
        v = -v;
    Soma escala = 1;
    for (int i = 0; i < Casas; ++i)
        escala *= 10;
    // The do-while makes a zero part print as "0" instead of an empty string.
    auto digitos = [](Soma n) {
        QString s;
        do {
            s.prepend(QChar(u'0' + int(n % 10)));
            n /= 10;
        } while (n > 0);
        return s;
    };
    QString fracao = digitos(v % escala).rightJustified(Casas, QLatin1Char('0'));
    while (fracao.size() > 2 && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + digitos(v / escala) + QLatin1Char('.') + fracao;
}

// Only these two column types get summed and checked; every other type is copied as read.
bool numerica(Esquema::TipoColuna t)
{
    return t == Esquema::TipoColuna::Decimal || t == Esquema::TipoColuna::Dinheiro;
}

// A value of the file as the server column takes it: money at its four places,
// other decimals as the shortest text of the stored number (the value meant),
// everything else as it is.
QVariant valorDestino(const QVariant& v, Esquema::TipoColuna tipo)
{
    // For numeric columns the result is always text when not null, which lets the loop below parse
    // the same value it binds. Example: money 1.5 becomes "1.5000". A decimal stored as the double
    // nearest 0.1 becomes "0.1", not its full binary expansion. Integer-typed decimals go through
    // toString, e.g. "12".
    if (v.isNull() || !numerica(tipo))
        return v;
    if (tipo == Esquema::TipoColuna::Dinheiro)
        return Money::fromVariant(v).toString(4);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

// The write lock of the file for the whole copy, given back however it ends.
class TravaOrigem
{
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so it fails here rather than midway if
    // another connection is writing. The source is only read, so the destructor rolls back. When
    // the lock was not taken, nothing is rolled back. m_banco is a reference, so the Banco must
    // outlive this object.
    explicit TravaOrigem(const Banco& banco) : m_banco(banco)
    {
        m_ok = banco.executa(QStringLiteral("BEGIN IMMEDIATE")).ok();
    }
    ~TravaOrigem()
    {
        if (m_ok)
            m_banco.executa(QStringLiteral("ROLLBACK"));
    }
    bool ok() const { return m_ok; }

private:
    const Banco& m_banco;
    bool m_ok = false;
};

ErroBanco copiaTabela(const Banco& origem, const Banco& destino, const Esquema::Tabela& tabela,
                      Conferencia* conf)
{
    // The row column comes first in both the SELECT and the INSERT, so each row keeps its address
    // on the server. Bound values are therefore laid out per row as the row value, then each
    // schema column in order.
    const QString linha = Dialeto::colunaLinha();
    QStringList colunas;
    for (const Esquema::Coluna& c : tabela.colunas)
        colunas << c.nome;
    // Each row binds the schema columns plus the row column. The batch keeps each statement near
    // 30000 placeholders, capped at 500 rows and at least 1. Example: 9 columns give porLinha 10
    // and 3000, capped to 500 rows. 99 columns give porLinha 100 and 300 rows.
    const int porLinha = int(colunas.size()) + 1;
    // Many rows per statement: fewer round trips, and the change marks move once per statement.
    const int lote = qMax(1, qMin(500, 30000 / porLinha));
    // Builds `linhas` groups of porLinha placeholders. With two columns and three rows that is
    // "(?,?,?),(?,?,?),(?,?,?)". Table and column names are spliced in as text.
    auto insercao = [&](int linhas) {
        const QString uma = QLatin1Char('(') + QStringList(porLinha, QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
            .arg(tabela.nome, linha, colunas.join(QStringLiteral(", ")),
                 QStringList(linhas, uma).join(QLatin1Char(',')));
    };
    // The full-batch statement is prepared once and reused for every full batch; only a smaller
    // final batch needs its own statement.
    QSqlQuery inteira(destino.db());
    if (!inteira.prepare(insercao(lote)))
        return ErroBanco::de(inteira.lastError());

    QSqlQuery le(origem.db());
    // Forward-only reading avoids caching the whole table; the ORDER BY delivers rows in address
    // order.
    le.setForwardOnly(true);
    if (!le.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                     .arg(linha, colunas.join(QStringLiteral(", ")), tabela.nome)))
        return ErroBanco::de(le.lastError());

    // Indexed like colunas; entries for non-numeric columns stay 0 and are never compared.
    QList<Soma> somas(colunas.size(), 0);
    QVariantList pendentes;
    int linhasPendentes = 0;
    // The number of bound values must match the placeholders of q. That holds because inteira is
    // used only when exactly lote rows are pending, and resto is prepared for linhasPendentes
    // rows. Errors get the table name prefixed.
    auto grava = [&](QSqlQuery& q) -> ErroBanco {
        for (const QVariant& v : pendentes)
            q.addBindValue(v);
        if (!q.exec()) {
            ErroBanco e = ErroBanco::de(q.lastError());
            e.descricao = tabela.nome + QStringLiteral(": ") + e.descricao;
            return e;
        }
        pendentes.clear();
        linhasPendentes = 0;
        return {};
    };
    qint64 total = 0;
    while (le.next()) {
        pendentes << le.value(0);
        for (int i = 0; i < colunas.size(); ++i) {
            const Esquema::TipoColuna tipo = tabela.colunas.at(i).tipo;
            // The converted value is both bound and summed, so the check compares what was
            // actually sent.
            const QVariant v = valorDestino(le.value(i + 1), tipo);
            if (numerica(tipo) && !v.isNull()) {
                Soma s = 0;
                // A value that is not a plain decimal stops the whole copy, naming the table, the
                // row value, the column and the text.
                if (!emBilionesimos(v.toString(), &s))
                    return falha(QStringLiteral("%1, linha %2: valor inválido em %3: %4")
                                     .arg(tabela.nome, le.value(0).toString(), colunas.at(i), v.toString()));
                somas[i] += s;
            }
            pendentes << v;
        }
        ++total;
        // When the batch is full, it is flushed before the next row is read.
        if (++linhasPendentes == lote)
            if (ErroBanco e = grava(inteira))
                return e;
    }
    // A read error also makes next() return false, so it is told apart from the real end of rows
    // here.
    if (le.lastError().type() != QSqlError::NoError)
        return ErroBanco::de(le.lastError());
    // Rows left after the last full batch, e.g. 1234 rows with lote 500 give two full batches and
    // a 234-row statement.
    if (linhasPendentes > 0) {
        QSqlQuery resto(destino.db());
        if (!resto.prepare(insercao(linhasPendentes)))
            return ErroBanco::de(resto.lastError());
        if (ErroBanco e = grava(resto))
            return e;
    }

    // New rows go on after the highest address and counter the file had handed out.
    if (ErroBanco e = destino.executa(
            QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                .arg(tabela.nome.toLower(), linha)))
        return e;
    // With is_called false, the next nextval returns the value set. A counter continues after the
    // larger of the highest stored value and the value SQLite's sqlite_sequence last handed out,
    // so numbers used and then deleted in the file are not reused. Example: max 40 and seq 45 give
    // 46. Names are lowercased because PostgreSQL folds unquoted identifiers.
    for (const Esquema::Coluna& c : tabela.colunas) {
        if (c.tipo != Esquema::TipoColuna::Contador)
            continue;
        QVariant usado;
        // A table without an sqlite_sequence row leaves usado null, which is treated as 0.
        origem.escalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {tabela.nome}, &usado);
        if (ErroBanco e = destino.executa(
                QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'),"
                               " GREATEST(COALESCE(MAX(%2), 0), ?) + 1, false) FROM %1")
                    .arg(tabela.nome.toLower(), c.nome.toLower()),
                {usado.isNull() ? 0 : usado.toLongLong()}))
            return e;
    }

    // The check: the rows and sums the server holds against what the file gave.
    conf->tabela = tabela.nome;
    conf->linhas = total;
    QVariant n;
    // Three counts must agree: the file's count, taken under the write lock, the rows read, and
    // the server's count after the inserts.
    if (ErroBanco e = origem.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela.nome), {}, &n))
        return e;
    QVariant m;
    if (ErroBanco e = destino.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela.nome), {}, &m))
        return e;
    if (n.toLongLong() != total || m.toLongLong() != total)
        return falha(QStringLiteral("%1: %2 registros no arquivo, %3 copiados, %4 no servidor.")
                         .arg(tabela.nome)
                         .arg(n.toLongLong())
                         .arg(total)
                         .arg(m.toLongLong()));
    for (int i = 0; i < colunas.size(); ++i) {
        if (!numerica(tabela.colunas.at(i).tipo))
            continue;
        // The server rounds each value to nine places before summing and returns text, so the same
        // parser reads both sides and no floating point enters. A null sum, from an empty table or
        // all-null column, leaves servidor at 0, matching the file side where nothing was added.
        QVariant soma;
        if (ErroBanco e = destino.escalar(
                QStringLiteral("SELECT CAST(sum(round(%1, %2)) AS text) FROM %3").arg(colunas.at(i)).arg(Casas).arg(tabela.nome),
                {}, &soma))
            return e;
        Soma servidor = 0;
        if (!soma.isNull() && !emBilionesimos(soma.toString(), &servidor))
            return falha(QStringLiteral("%1: soma de %2 ilegível: %3").arg(tabela.nome, colunas.at(i), soma.toString()));
        // Compared exactly in billionths, so any difference, however small, aborts the migration.
        if (servidor != somas.at(i))
            return falha(QStringLiteral("%1: a soma de %2 no servidor (%3) difere da do arquivo (%4).")
                             .arg(tabela.nome, colunas.at(i), textoSoma(servidor), textoSoma(somas.at(i))));
        // Recorded as "COLUMN=sum" using the server figure, which at this point equals the file's.
        conf->somas << colunas.at(i) + QLatin1Char('=') + textoSoma(servidor);
    }
    return {};
}

} // namespace

// conferencia is cleared first and filled only after confirma succeeds, so on any error it is left
// empty.
ErroBanco copia(const Banco& origem, const Banco& destino, QList<Conferencia>* conferencia,
                const std::function<void(const Conferencia&)>& progresso)
{
    conferencia->clear();
    // Checks run in order before anything is written: the dialects, the source schema version,
    // then whether the destination is empty.
    if (origem.dialeto().postgres() || !destino.dialeto().postgres())
        return falha(QStringLiteral("A migração copia um arquivo SQLite para um banco PostgreSQL."));
    const int versao = Esquema::versao(origem);
    if (versao != Esquema::VersaoAtual)
        return falha(QStringLiteral("O banco de dados %1 é da versão %2 e esta versão do Quelta usa a %3: "
                                    "abra-o uma vez com o programa antes de migrar.")
                         .arg(origem.arquivo())
                         .arg(versao)
                         .arg(Esquema::VersaoAtual));
    bool vazio = false;
    if (ErroBanco e = Esquema::vazio(destino, &vazio))
        return e;
    if (!vazio)
        return falha(QStringLiteral("O banco de dados %1 não está vazio; nada foi alterado.").arg(destino.arquivo()));

    // The source lock is declared before the destination transaction, so t is destroyed first and
    // the destination transaction ends before the source is released.
    const TravaOrigem trava(origem);
    if (!trava.ok())
        return {ErroArquivoEmUso,
                QStringLiteral("O banco de dados %1 está sendo gravado por outro programa; feche-o e tente de novo.")
                    .arg(origem.arquivo())};
    Transacao t(destino);
    if (!t.iniciada())
        return falha(QStringLiteral("Não foi possível iniciar a transação em %1.").arg(destino.arquivo()));
    if (ErroBanco e = Esquema::criaEstrutura(destino))
        return e;
    QList<Conferencia> conferidas;
    // Tables are copied in the order Esquema::tabelas() gives. progresso sees each table only
    // after its counts and sums have been checked.
    for (const Esquema::Tabela& tabela : Esquema::tabelas()) {
        Conferencia c;
        if (ErroBanco e = copiaTabela(origem, destino, tabela, &c))
            return e;
        conferidas << c;
        if (progresso)
            progresso(c);
    }
    if (ErroBanco e = t.confirma())
        return e;
    *conferencia = conferidas;
    return {};
}

// The address must parse and name a server. The folder's configuration file must exist, and its
// first line must not already be a database address. A relative file path is resolved against the
// folder.
ErroBanco migraPasta(const QString& pasta, const QString& endereco, QList<Conferencia>* conferencia,
                     QString* arquivoAntigo, const std::function<void(const Conferencia&)>& progresso)
{
    conferencia->clear();
    EnderecoBanco destinoLido;
    QString motivo;
    if (!EnderecoBanco::le(endereco, &destinoLido, &motivo))
        return falha(motivo);
    if (!destinoLido.servidor())
        return falha(QStringLiteral("%1 não é um endereço PostgreSQL (postgresql://usuario@servidor/banco).")
                         .arg(endereco));
    const QString ini = QDir(pasta).filePath(QString::fromLatin1(Ambiente::ArquivoConfiguracao));
    if (!QFileInfo(ini).isFile())
        return falha(QStringLiteral("Arquivo de configuração do sistema não encontrado: %1").arg(ini));
    QString arquivo = Ambiente::primeiraLinha(ini).trimmed();
    if (EnderecoBanco::ehUri(arquivo))
        return falha(QStringLiteral("A pasta %1 já usa o banco de dados %2.").arg(pasta, arquivo));
    if (!arquivo.isEmpty() && QDir::isRelativePath(arquivo))
        arquivo = QDir(pasta).absoluteFilePath(arquivo);

    Banco origem;
    if (ErroBanco e = origem.abre(arquivo))
        return e;
    Banco destino;
    if (ErroBanco e = destino.abre(endereco.trimmed()))
        return e;
    if (ErroBanco e = copia(origem, destino, conferencia, progresso))
        return e;
    // Both connections are closed before the configuration is rewritten. If rewriting fails, the
    // data already sits on the server, and the message says the configuration was left unchanged.
    origem.fecha();
    destino.fecha();
    if (ErroBanco e = Instalacao::apontaBanco(pasta, endereco.trimmed())) {
        e.descricao = QStringLiteral("Os dados foram copiados para %1, mas o bilvora.ini não foi alterado: %2")
                          .arg(endereco.trimmed(), e.descricao);
        return e;
    }
    // Set only when every step succeeded.
    if (arquivoAntigo)
        *arquivoAntigo = arquivo;
    return {};
}

} // namespace quelta::Migracao
