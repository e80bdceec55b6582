/*
 * Builds a fixture database of departments, extensions, carriers, lines and pseudo-random outgoing
 * and incoming calls, and adds helpers that run shipped report definitions against it. SetUp fills
 * the tables inside one transaction. definicao writes a definition file, and prepara turns that
 * file plus named values into an Execucao. faixas then calls calculaTotais before stepping proxima
 * until it stops. Tests compare the resulting bands with sums from escalar or their own queries,
 * turning money into integers through unidades.
 */
#pragma once

#include "data/Money.h"
#include "reports/DefinicoesPadrao.h"
#include "reports/Execucao.h"
#include "support/BancoTeste.h"

#include <QDate>
#include <QFile>

#include <random>

namespace quelta::teste {

// A database with a few hundred calls spread over two months, six
// registered extensions (2001 secret) and one that is not (2099), three
// carriers and three lines; prices in whole cents, as the recorder stores them.
class RelatorioTeste : public BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Matches the default Titulo that prepara supplies, so reports that print the company name
        // agree with the title.
        sql(QStringLiteral("UPDATE empresa SET Razao = 'EMPRESA DE TESTE LTDA'"));
        // All three departments get identical tariff settings; only the code and name differ
        // between rows.
        for (const auto& s : {std::pair{10, "DIRETORIA"}, {20, "FINANCEIRO"}, {30, "COMERCIAL"}})
            sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME, CTAXA, CVAL_MIN, CDUR_MIN, CELULAR, LTAXA, LVAL_MIN,"
                               " LDUR_MIN, LOCAL, DTAXA, DVAL_MIN, DDUR_MIN, DDD, RTAXA, RVAL_MIN, RDUR_MIN, REGIONAL,"
                               " ITAXA, IVAL_MIN, IDUR_MIN, DDI) VALUES (?, ?, 0, 0, 12, 1, 0, 0, 12, 1, 10, 0.5, 12,"
                               " 1, 0, 0, 12, 0, 15, 0, 12, 1)"),
                {s.first, QString::fromUtf8(s.second)});
        // SIGILO is 1 for 2001 alone, so it is the only extension the masking tests expect hidden.
        const struct
        {
            int ramal;
            const char* nome;
            int setor;
            int sigilo;
        } ramais[] = {{2001, "PRESIDÊNCIA", 10, 1}, {2002, "SECRETARIA", 10, 0}, {2010, "CONTAS A PAGAR", 20, 0},
                      {2011, "TESOURARIA", 20, 0},  {2020, "VENDAS", 30, 0},     {2021, "MARKETING", 30, 0}};
        for (const auto& r : ramais)
            sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO, RAM_TAXA, ram_limite, ram_apto, RAM_DESC)"
                               " VALUES (?, ?, ?, ?, 0, 100, 0, 0)"),
                {r.ramal, QString::fromUtf8(r.nome), r.setor, r.sigilo});
        // These codes are the same three that CD_OPERADORA is drawn from below, so every call
        // names a registered carrier.
        for (const auto& p : {std::pair{15, "TELEFÔNICA"}, {21, "EMBRATEL"}, {31, "TELEMAR"}})
            sql(QStringLiteral("INSERT INTO tarprest (P_CODIGO, P_NOME) VALUES (?, ?)"), {p.first, QString::fromUtf8(p.second)});
        // Lines are numbered 1 to 3, the same range TRONCO is drawn from; t = 2 gives "LINHA 2"
        // with LINHA "1131450002".
        for (int t = 1; t <= 3; ++t)
            sql(QStringLiteral("INSERT INTO tarlinha (ASSINANTE, LINHA, numidc, NUMPABX) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("LINHA %1").arg(t), QStringLiteral("113145000%1").arg(t),
                 QStringLiteral("0%1").arg(t), QStringLiteral("00%1").arg(t)});

        // A fixed seed keeps the data identical on every run. All draws share this generator, so
        // adding, dropping or reordering any call to entre shifts every later row and the counts
        // the tests rely on.
        std::mt19937 sorte(20261201);
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorte); };
        // ramaisCalls and setores are indexed together by r. As a result, 2099, which tarrams
        // lacks, always carries department 99999, which tarsetor lacks.
        const int ramaisCalls[] = {2001, 2002, 2010, 2011, 2020, 2021, 2099};
        const int setores[] = {10, 10, 20, 20, 30, 30, 99999};
        // Seventeen types drawn by index 0 to 16, so any type filter in the tests finds a share of
        // the rows.
        const char* tipos[] = {"1", "X", "4", "3", "5", "7", "8", "D", "L", "R", "6", "I", "N", "A", "T", "C", "P"};
        const QDate inicio(2026, 11, 1);
        // All 420 inserts go through this transaction, and the final assertion requires its commit
        // to succeed.
        Transacao t(banco);
        for (int i = 0; i < 300; ++i) {
            const int r = entre(0, 6);
            // Fixed first rows land on the period bounds the tests use.
            const QDate dia = i < 4 ? QDate(2026, 11, i % 2 ? 30 : 15) : inicio.addDays(entre(0, 60));
            // HHMM with zero padding, so hour 8 and minute 5 give "0805". That lets text
            // comparison order times correctly.
            const QString hora = QStringLiteral("%1%2").arg(entre(0, 23), 2, 10, QLatin1Char('0')).arg(entre(0, 59), 2, 10, QLatin1Char('0'));
            const QString tipo = QString::fromLatin1(tipos[entre(0, 16)]);
            // Rows 4 and 5 cost exactly 10.50 and 20.00, the bounds of the cost filter cases;
            // other rows cost 0 to 25.00, stored as centavos / 100.0.
            const int centavos = i == 4 ? 1050 : i == 5 ? 2000 : entre(0, 2500);
            sql(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME,"
                               " ATENDIDA, NUML, TIPO, CD_OPERADORA, SENHA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {ramaisCalls[r], QStringLiteral("%1").arg(entre(20000000, 99999999)), dia.toString(Qt::ISODate), hora,
                 entre(1, 3600), centavos / 100.0, setores[r], entre(1, 3), QStringLiteral("DESTINO %1").arg(entre(1, 9)),
                 QVariant(), 110, tipo, QList<int>{15, 21, 31}.at(entre(0, 2)), QVariant()});
        }
        // nullptr leaves ATENDIDA NULL, so calls are answered ('S'), not answered ('N'), or
        // unmarked.
        const char* atendida[] = {"S", "N", nullptr};
        for (int i = 0; i < 120; ++i) {
            const int r = entre(0, 6);
            const char* a = atendida[entre(0, 2)];
            // Incoming calls all cost 0, start at "1000" and have TIPO "E". Their numbers lie in a
            // narrow range and their dates cover the same two months.
            sql(QStringLiteral("INSERT INTO chament (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME,"
                               " ATENDIDA, NUML, TIPO, SENHA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {ramaisCalls[r], QStringLiteral("%1").arg(entre(30000000, 30000020)),
                 inicio.addDays(entre(0, 60)).toString(Qt::ISODate), QStringLiteral("1000"), entre(1, 900), 0.0,
                 setores[r], entre(1, 3), QStringLiteral("CHAMADOR"), a ? QVariant(QString::fromLatin1(a)) : QVariant(),
                 110, QStringLiteral("E"), QVariant()});
        }
        ASSERT_TRUE(t.confirma().ok());
    }

    // The shipped definition `nome` ("rp_saida_det_ramal"), as a file of the test folder.
    QString definicao(const QString& nome)
    {
        const QString arquivo = pasta.filePath(nome + QStringLiteral(".rpt"));
        // A file already present is left as it is, so repeated calls in one test reuse it.
        if (!QFile::exists(arquivo)) {
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(relatorios::DefinicoesPadrao::conteudo(nome + QStringLiteral(".rpt")));
        }
        return arquivo;
    }

    // On failure the EXPECT records the report name and erro, and the null pointer is returned for
    // the caller to check.
    std::unique_ptr<relatorios::Execucao> prepara(const QString& nome, QHash<QString, QString> valores)
    {
        if (!valores.contains(QStringLiteral("Titulo")))
            valores.insert(QStringLiteral("Titulo"), QStringLiteral("EMPRESA DE TESTE LTDA"));
        QString erro;
        auto e = relatorios::Execucao::prepara(banco, definicao(nome), valores,
                                               QDateTime(QDate(2026, 12, 31), QTime(18, 30)), &erro);
        EXPECT_TRUE(e) << nome.toStdString() << ": " << erro.toStdString();
        return e;
    }

    // Every band of a run, read once.
    QList<relatorios::Faixa> faixas(const QString& nome, const QHash<QString, QString>& valores,
                                    std::unique_ptr<relatorios::Execucao>* guarda = nullptr)
    {
        auto e = prepara(nome, valores);
        QList<relatorios::Faixa> lista;
        // A failed preparation yields an empty list, and the failure has already been recorded by
        // prepara.
        if (!e)
            return lista;
        QString erro;
        // Totals are computed before the first band is read.
        EXPECT_TRUE(e->calculaTotais(&erro)) << erro.toStdString();
        relatorios::EstadoGerador g;
        relatorios::Faixa f;
        // proxima fills f and returns false both at the end and on failure; an empty erro
        // afterwards marks a normal end.
        while (e->proxima(g, &f, &erro))
            lista << f;
        EXPECT_TRUE(erro.isEmpty()) << nome.toStdString() << ": " << erro.toStdString();
        // Bands are read back through the Execucao via textoCelula, so callers that need cell text
        // keep it alive here.
        if (guarda)
            *guarda = std::move(e);
        return lista;
    }

    QVariant escalar(const QString& texto, const QVariantList& parametros = {})
    {
        QVariant v;
        // A failed query is recorded as a non-fatal failure, and the returned QVariant stays
        // invalid.
        const ErroBanco e = banco.escalar(texto, parametros, &v);
        EXPECT_TRUE(e.ok()) << texto.toStdString() << ": " << e.descricao.toStdString();
        return v;
    }

    // Money values reduced to integer units, so sums from SQL and report cells compare without
    // floating-point error.
    static qint64 unidades(const QVariant& v) { return Money::fromVariant(v).units(); }
};

} // namespace quelta::teste
