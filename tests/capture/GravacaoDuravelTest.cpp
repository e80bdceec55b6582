#include "capture/CapturaTeste.h"
#include "support/TravaEscrita.h"

#include <QFileInfo>

using namespace quelta;
using namespace quelta::captura;
using quelta::teste::registroPadrao;

class GravacaoDuravelTest : public teste::CapturaTeste
{
protected:
    QString arquivoSpool() const { return ambiente->arquivoPrograma(QStringLiteral("gravacao.spool")); }

    // The session closes (as a killed program's would, its queue given up) and a new one starts.
    void reinicia()
    {
        captura.reset();
        captura = std::make_unique<SessaoCaptura>(*ambiente, settings, barra);
        ASSERT_FALSE(captura->recarregaLayout());
        const QString erro = captura->ligaSpool();
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }

    void liga()
    {
        ASSERT_FALSE(captura->recarregaLayout());
        const QString erro = captura->ligaSpool();
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }

    qint64 conta(const QString& sql)
    {
        QVariant n;
        EXPECT_TRUE(ambiente->banco().escalar(sql, {}, &n).ok());
        return n.toLongLong();
    }

    QStringList telefones(const char* tabela)
    {
        Registros r;
        EXPECT_TRUE(ambiente->banco()
                        .consulta(QStringLiteral("SELECT TELEFONE FROM %1 ORDER BY rowid").arg(QLatin1String(tabela)),
                                  {}, &r)
                        .ok());
        QStringList t;
        for (int i = 0; i < r.contagem(); ++i)
            t << r.valor(i, 0).toString().trimmed();
        return t;
    }
};

// Calls the database refused stay in the spool when the program goes; the
// next start stores them once, ahead of what arrives meanwhile, and a third
// start finds nothing left to store.
TEST_F(GravacaoDuravelTest, CallsLeftByAClosedSessionAreStoredOnceAtTheNextStartInOrder)
{
    liga();
    {
        teste::TravaEscrita trava(ambiente->arquivoBanco());
        ASSERT_TRUE(trava.ok());
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10"));
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:13", "3999", "002", "30311235", "00:01:00"));
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:20", "2021", "002", "", "00:00:45", "E"));
        EXPECT_EQ(captura->fila().pendentes(), 3);
        EXPECT_EQ(captura->duravel().spool().abertos(), 3);
        reinicia();
        // Still locked: the old calls wait, and a new one waits behind them.
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:30", "2040", "001", "30311236", "00:02:00"));
        captura->atualizaStatusPorta();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 0);
        EXPECT_TRUE(barra.texto(2).contains(QStringLiteral("4 chamadas aguardando gravação")))
            << barra.texto(2).toStdString();
    }
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 0);
    EXPECT_EQ(telefones("chamsai"), (QStringList{QStringLiteral("30311234"), QStringLiteral("30311235"),
                                                 QStringLiteral("30311236")}));
    EXPECT_EQ(telefones("chament"), QStringList{QStringLiteral("0")});
    // The unknown extension was registered once with its call.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM tarrams WHERE RAMAL = 3999")), 1);
    EXPECT_EQ(captura->duravel().spool().abertos(), 0);

    reinicia();
    EXPECT_EQ(captura->duravel().aRetomar(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chament")), 1);
}

// A block read in one go (a burst over the network) is one commit, announced
// by one mark that syncs the spool along; nothing is stored before it.
TEST_F(GravacaoDuravelTest, ABurstReadInOneGoIsOneCommit)
{
    liga();
    QByteArray rajada;
    for (const char* numero : {"30311234", "30311235", "30311236"})
        rajada += registroPadrao("03/11/26", "08:12", "2040", "001", numero, "00:02:10");
    int linhasAoGravar = -1;
    captura->gravador().aoConcluir = [&, antes = captura->gravador().aoConcluir](const ChamadaEmCurso& c) {
        if (linhasAoGravar < 0) {
            QFile f(arquivoSpool());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            linhasAoGravar = int(f.readAll().count('\n'));
        }
        antes(c);
    };
    captura->recebe(rajada);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 3);
    // Three calls and the commit's mark were on file before the first call was done.
    EXPECT_EQ(linhasAoGravar, 4);
    QFile f(arquivoSpool());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 8); // 3 calls, 1 mark, 3 done, and the last line end
    EXPECT_TRUE(linhas.at(3).endsWith(" T 1,2,3")) << linhas.at(3).toStdString();
}

// A call the department's minimums drop is done as well: it is not replayed
// at every start.
TEST_F(GravacaoDuravelTest, ADroppedCallIsMarkedDone)
{
    liga();
    captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:00:05"));
    ASSERT_EQ(captura->gravador().descartadas(), 1);
    EXPECT_EQ(captura->duravel().spool().abertos(), 0);
    reinicia();
    EXPECT_EQ(captura->duravel().aRetomar(), 0);
    EXPECT_EQ(captura->gravador().recebidas(), 0);
}

// The program stopped after a commit was under way and before its calls were
// marked done: the database says whether it went through, and the call is
// stored once either way.
TEST_F(GravacaoDuravelTest, ACommitWhoseMarkWasLostIsSettledWithTheDatabase)
{
    for (const bool confirmada : {true, false}) {
        SCOPED_TRACE(confirmada ? "commit went through" : "commit lost");
        ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DELETE FROM chamsai")).ok());
        reinicia();
        // Two equal calls in one commit need two equal rows.
        captura->fila().defineLote(2);
        const QByteArray r = registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10");
        captura->recepcao().recebePabx(r);
        captura->recepcao().recebePabx(r);
        ASSERT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 2);
        captura.reset();
        // The done marks are the last lines: the process died right after the commit.
        QFile f(arquivoSpool());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray dados = f.readAll();
        for (int i = 0; i < 2; ++i) {
            const qsizetype inicio = dados.lastIndexOf('\n', dados.size() - 2) + 1;
            ASSERT_TRUE(dados.mid(inicio).contains(" D ")) << dados.toStdString();
            dados.truncate(inicio);
        }
        ASSERT_TRUE(f.resize(dados.size()));
        f.close();
        // As if the commit had not happened: one equal row left is no proof.
        if (!confirmada) {
            ASSERT_TRUE(ambiente->banco()
                            .executa(QStringLiteral("DELETE FROM chamsai WHERE rowid = (SELECT max(rowid) FROM chamsai)"))
                            .ok());
        }
        reinicia();
        captura->fila().conclui();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), confirmada ? 2 : 3);
        EXPECT_EQ(captura->duravel().spool().abertos(), 0);
    }
}

// A caller-ID row skips the recorder: it is caught as it enters the queue,
// with whether it was answered.
TEST_F(GravacaoDuravelTest, ACallerIdRowIsKeptToo)
{
    liga();
    {
        teste::TravaEscrita trava(ambiente->arquivoBanco());
        ASSERT_TRUE(trava.ok());
        ChamadaPendente p;
        p.entrada = true;
        p.valores = {2040, QStringLiteral("2026-12-13"), QStringLiteral("1030"), 0, QStringLiteral("1133334444"),
                     1, 10, QStringLiteral("SAO PAULO"), 0.0, 7000, QStringLiteral("E"), QVariant()};
        p.atendida = QStringLiteral("N");
        captura->fila().acrescenta(p);
        EXPECT_EQ(captura->duravel().spool().abertos(), 1);
        reinicia();
    }
    captura->temporizador().tique();
    Registros r;
    ASSERT_FALSE(ambiente->banco().consulta(QStringLiteral("SELECT TELEFONE, ATENDIDA, HORA FROM chament"), {}, &r));
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, 0).toString(), QStringLiteral("1133334444"));
    EXPECT_EQ(r.valor(0, 1).toString(), QStringLiteral("N"));
    EXPECT_EQ(captura->duravel().spool().abertos(), 0);
}

// A spool that cannot be opened never holds a call back: it goes to the
// database, and the status bar and the program log say the spool is off.
TEST_F(GravacaoDuravelTest, WithoutTheSpoolCallsStillGoToTheDatabase)
{
    ASSERT_TRUE(QDir().mkpath(arquivoSpool())); // a folder where the file should be
    ASSERT_FALSE(captura->recarregaLayout());
    EXPECT_FALSE(captura->ligaSpool().isEmpty());
    EXPECT_TRUE(barra.texto(2).contains(QStringLiteral("sem spool de gravação"))) << barra.texto(2).toStdString();
    captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10"));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 1);
    QFile log(ambiente->arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("indisponível")));
}
