/*
 * Tests FilaGravacao, which holds pending calls until the database accepts them, against a real
 * SQLite file from BancoTeste. Trava plays a second program that holds the write lock. chamada
 * builds a call whose aoGravar callback records the order in which calls are stored.
 * MensagensMudas counts messages so tests can require that none are shown. The tests add calls
 * with acrescenta, retry with tenta and finish a group with conclui, and read pendentes and
 * gravadas as counters.
 */
#include "capture/FilaGravacao.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace quelta;
using namespace quelta::captura;

namespace {

class MensagensMudas : public Mensagens
{
public:
    // Counts messages instead of showing them; pergunta always declines.
    void mostra(const QString&, Icone, const QString&) override { ++mostradas; }
    bool pergunta(const QString&, const QString&) override { return false; }
    int mostradas = 0;
};

// Another program holding the database file for writing.
class Trava
{
public:
    explicit Trava(const QString& arquivo)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome());
        db.setDatabaseName(arquivo);
        db.open();
        // BEGIN IMMEDIATE takes the write lock at once and keeps it until the ROLLBACK in solta,
        // so writers on other connections find the file busy.
        QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~Trava()
    {
        // solta returns early when the connection is missing or already closed, so an explicit
        // earlier solta is not repeated here.
        solta();
        // Runs after solta's local handle has gone out of scope, so no QSqlDatabase copy of this
        // connection remains.
        QSqlDatabase::removeDatabase(nome());
    }
    void solta()
    {
        if (!QSqlDatabase::contains(nome()))
            return;
        QSqlDatabase db = QSqlDatabase::database(nome(), false);
        if (db.isOpen()) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    static QString nome() { return QStringLiteral("outro-programa"); }
};

ChamadaPendente chamada(int ramal, const QString& telefone, QStringList* ordem, QVariant ramalNovo = {})
{
    ChamadaPendente c;
    // Thirteen values in the queue's column order; the incoming test below passes twelve.
    c.valores = {ramal,
                 QStringLiteral("2026-12-13"),
                 QStringLiteral("1030"),
                 60,
                 telefone,
                 1,
                 99999,
                 QStringLiteral("SAO PAULO"),
                 0.35,
                 7000,
                 QStringLiteral("1"),
                 QVariant(),
                 15};
    c.ramalNovo = ramalNovo;
    // ordem is captured by pointer and must outlive the queue's storing of the call.
    c.aoGravar = [ordem, telefone] { ordem->append(telefone); };
    return c;
}

} // namespace

class FilaGravacaoTest : public teste::BancoTeste
{
protected:
    int linhas(const char* tabela)
    {
        QVariant v;
        banco.escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)), {}, &v);
        return v.toInt();
    }
    QByteArray logPrograma()
    {
        QFile f(pasta.filePath(QStringLiteral("programa.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    MensagensMudas mensagens;
    // Declared after mensagens, which it holds by reference, so mensagens is constructed first.
    RelatorErros relator{mensagens, pasta.filePath(QStringLiteral("programa.log"))};
};

TEST_F(FilaGravacaoTest, ALockedDatabaseDelaysCallsWithoutLosingThem)
{
    banco.defineEspera(50, Banco::Conexao::Chamadas);
    FilaGravacao fila(banco, &relator);
    QStringList ordem;
    {
        Trava trava(arquivo);
        fila.acrescenta(chamada(2001, QStringLiteral("33334444"), &ordem, 2001));
        fila.acrescenta(chamada(2001, QStringLiteral("55556666"), &ordem, 2001));
        // While the lock is held both calls stay pending, nothing is stored and no callback runs.
        EXPECT_EQ(fila.pendentes(), 2);
        EXPECT_FALSE(fila.tenta());
        EXPECT_FALSE(fila.tenta());
        EXPECT_TRUE(ordem.isEmpty());
        trava.solta();
        // Once the lock is released, a single tenta stores both calls, in arrival order as ordem
        // shows.
        EXPECT_TRUE(fila.tenta());
    }
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("33334444"), QStringLiteral("55556666")}));
    EXPECT_EQ(linhas("chamsai"), 2);
    // The extension is registered once however many of its calls waited.
    EXPECT_EQ(linhas("tarrams"), 1);
    // One log line for the whole outage, and nothing shown.
    EXPECT_EQ(logPrograma().count('\n'), 1);
    EXPECT_EQ(mensagens.mostradas, 0);
}

TEST_F(FilaGravacaoTest, BulkModeCommitsInGroupsAndStoresEverything)
{
    FilaGravacao fila(banco, &relator);
    fila.defineLote(3);
    QStringList ordem;
    for (int i = 0; i < 5; ++i)
        fila.acrescenta(chamada(2000 + i, QString::number(33330000 + i), &ordem));
    // With a group of 3, the third acrescenta commits extensions 2000 to 2002 and leaves two calls
    // pending.
    EXPECT_EQ(linhas("chamsai"), 3);
    EXPECT_EQ(fila.pendentes(), 2);
    EXPECT_FALSE(fila.tenta()); // ticks do not break a group
    // conclui commits the partial group, bringing the total to 5.
    EXPECT_TRUE(fila.conclui());
    EXPECT_EQ(linhas("chamsai"), 5);
    EXPECT_EQ(ordem.size(), 5);
    EXPECT_EQ(fila.gravadas(), 5);
}

TEST_F(FilaGravacaoTest, IncomingCallsGoToTheirTableWithoutCarrier)
{
    FilaGravacao fila(banco, &relator);
    ChamadaPendente c;
    c.entrada = true;
    c.valores = {2001,
                 QStringLiteral("2026-12-13"),
                 QStringLiteral("1030"),
                 60,
                 QStringLiteral("0"),
                 2,
                 10,
                 QString(),
                 0.0,
                 7000,
                 QStringLiteral("E"),
                 QVariant()};
    // Without defineLote the call is stored at once, so nothing stays pending.
    fila.acrescenta(std::move(c));
    EXPECT_EQ(fila.pendentes(), 0) << fila.ultimoErro().toStdString();
    EXPECT_EQ(linhas("chament"), 1);
    EXPECT_EQ(linhas("chamsai"), 0);
}
