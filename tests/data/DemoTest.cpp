#include "data/Demo.h"
#include "support/BancoTeste.h"

#include <QDate>
#include <QSet>

using namespace quelta;
using quelta::teste::BancoTeste;

namespace {

QString hhmm(int minuto)
{
    return QStringLiteral("%1%2")
        .arg(minuto / 60, 2, 10, QLatin1Char('0'))
        .arg(minuto % 60, 2, 10, QLatin1Char('0'));
}

bool soDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

class DemoTest : public BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        const ErroBanco e = Demo::carrega(banco);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    Registros le(const QString& sqlTexto, const QVariantList& parametros = {})
    {
        Registros r;
        const ErroBanco e = banco.consulta(sqlTexto, parametros, &r);
        EXPECT_TRUE(e.ok()) << sqlTexto.toStdString() << ": " << e.descricao.toStdString();
        return r;
    }

    QSet<QString> conjunto(const QString& sqlTexto)
    {
        QSet<QString> s;
        const Registros r = le(sqlTexto);
        for (const auto& l : r.linhas())
            s.insert(l.at(0).toString());
        return s;
    }

    // Every minute of the day falls in exactly one band (limits inclusive, HHMM text).
    void cobreODia(const Registros& faixas, const std::string& oQue)
    {
        for (int m = 0; m < 24 * 60; ++m) {
            int n = 0;
            for (const auto& f : faixas.linhas())
                if (f.at(0).toString() <= hhmm(m) && hhmm(m) <= f.at(1).toString())
                    ++n;
            ASSERT_EQ(n, 1) << oQue << " às " << hhmm(m).toStdString();
        }
    }

    // The class of a local number, as the local prefixes give it (longest of 4..1 digits).
    QString classeLocal(const QString& numero)
    {
        for (int n = 4; n >= 1; --n) {
            const Registros r =
                le(QStringLiteral("SELECT TIPO FROM tareslr WHERE ESTACAO = ?"), {numero.left(n).toInt()});
            if (!r.vazio())
                return r.valor(0, 0).toString();
        }
        return QStringLiteral("1");
    }

    // The step of a national number (area code + number) by the longest known prefix.
    int degrau(const QString& digitos)
    {
        for (int n = 6; n >= 1; --n) {
            const Registros r =
                le(QStringLiteral("SELECT DEGRAU FROM tarlocs WHERE substr(CHAVE, 1, ?) = ? ORDER BY rowid"),
                   {n, digitos.left(n)});
            if (!r.vazio())
                return r.valor(0, 0).toInt();
        }
        return -1;
    }
};

TEST_F(DemoTest, ReferencesPointToRowsThatExist)
{
    const Registros empresa = le(QStringLiteral("SELECT e.NUML, n.UF, e.ESTADO, n.CAPITAL FROM empresa e "
                                                "JOIN tarnoml n ON n.NUML = e.NUML"));
    ASSERT_EQ(empresa.contagem(), 1);
    EXPECT_EQ(empresa.valor(0, 1), empresa.valor(0, 2));
    EXPECT_EQ(empresa.valor(0, 3).toString(), QStringLiteral("S"));

    for (const char* tabela : {"tarlocs", "tareslr", "tarespc"}) {
        const Registros r =
            le(QStringLiteral("SELECT count(*) FROM %1 WHERE NUML NOT IN (SELECT NUML FROM tarnoml)")
                   .arg(QString::fromLatin1(tabela)));
        EXPECT_EQ(r.valor(0, 0).toInt(), 0) << tabela;
    }
    EXPECT_EQ(
        le(QStringLiteral("SELECT count(*) FROM tarrams WHERE SETOR NOT IN (SELECT SETOR FROM tarsetor)"))
            .valor(0, 0)
            .toInt(),
        0);
    EXPECT_EQ(le(QStringLiteral("SELECT count(*) FROM tarrams WHERE SIGILO = 1")).valor(0, 0).toInt(), 1);
    EXPECT_EQ(le(QStringLiteral("SELECT count(*) FROM tarprest WHERE P_SERVICOS LIKE '%LOCAL%'"))
                  .valor(0, 0)
                  .toInt(),
              1);
    EXPECT_EQ(le(QStringLiteral("SELECT count(*) FROM tarfer")).valor(0, 0).toInt(), 9);
    EXPECT_EQ(
        le(QStringLiteral("SELECT NOME FROM tarfer WHERE DIA = 25 AND MES = 12")).valor(0, 0).toString(),
        QStringLiteral("NATAL"));
    const Registros ddi =
        le(QStringLiteral("SELECT min(DDI_NUM), count(*), count(DISTINCT DDI_NUM) FROM tarcddi"));
    EXPECT_GE(ddi.valor(0, 0).toInt(), 8001);
    EXPECT_EQ(ddi.valor(0, 1), ddi.valor(0, 2));

    // Loading again replaces, never doubles.
    const int antes = le(QStringLiteral("SELECT count(*) FROM tarlocs")).valor(0, 0).toInt();
    ASSERT_TRUE(Demo::carrega(banco).ok());
    EXPECT_EQ(le(QStringLiteral("SELECT count(*) FROM tarlocs")).valor(0, 0).toInt(), antes);
    EXPECT_EQ(le(QStringLiteral("SELECT count(*) FROM empresa")).valor(0, 0).toInt(), 1);
}

TEST_F(DemoTest, PrefixesCarryTheirStepsAndClasses)
{
    // The mobile prefix of each area: step 5 in the company's state, 6 elsewhere.
    const Registros moveis =
        le(QStringLiteral("SELECT l.CHAVE, l.DEGRAU, n.UF FROM tarlocs l JOIN tarnoml n "
                          "ON n.NUML = l.NUML WHERE length(l.CHAVE) = 3 AND l.CHAVE LIKE '__9'"));
    EXPECT_GE(moveis.contagem(), 30);
    for (const auto& m : moveis.linhas()) {
        if (m.at(1).toInt() == 0)
            continue; // an area outside the step matrix
        EXPECT_EQ(m.at(1).toInt(), m.at(2).toString() == QLatin1String("SP") ? 5 : 6)
            << m.at(0).toString().toStdString();
    }
    EXPECT_EQ(
        conjunto(QStringLiteral("SELECT DISTINCT DEGRAU FROM tarlocs")),
        (QSet<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(conjunto(QStringLiteral("SELECT DISTINCT TIPO FROM tareslr")),
              (QSet<QString>{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"),
                             QStringLiteral("7"), QStringLiteral("8")}));
}

TEST_F(DemoTest, BandsCoverEveryMinuteOfEveryDayType)
{
    const Registros convencionais =
        le(QStringLiteral("SELECT P_CODIGO FROM tarprest WHERE P_PRESTIPO = 'C'"));
    for (const auto& p : convencionais.linhas())
        for (int tipo = 0; tipo <= 2; ++tipo)
            cobreODia(le(QStringLiteral(
                             "SELECT h_hinicio, h_hfim FROM tarhora WHERE H_PRESTADO = ? AND h_tipo_dia = ?"),
                         {p.at(0), tipo}),
                      "prestadora " + p.at(0).toString().toStdString() + " dia " + std::to_string(tipo));
    for (const char* classe : {"1", "2", "3", "5", "7", "8"})
        for (int tipo = 0; tipo <= 2; ++tipo)
            cobreODia(
                le(QStringLiteral("SELECT L_HINICIO, L_HFIM FROM tarlocal WHERE L_TARIFA = ? AND L_TIPO = ?"),
                   {QString::fromLatin1(classe), tipo}),
                std::string("classe ") + classe + " dia " + std::to_string(tipo));
    // Every rate name a band uses has a factor for the conurbation step and the four distance steps.
    for (const QString& taxa : conjunto(QStringLiteral("SELECT DISTINCT H_TAXA FROM tarhora")))
        EXPECT_EQ(conjunto(QStringLiteral("SELECT TX_DEGRAU FROM tartaxas WHERE TX_TAXA = '%1'").arg(taxa)),
                  (QSet<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"), QStringLiteral("4")}))
            << taxa.toStdString();
    // Each carrier offering DDI prices every group its kind of carrier reads.
    const Registros comDdi =
        le(QStringLiteral("SELECT P_CODIGO, P_PRESTIPO FROM tarprest WHERE P_SERVICOS LIKE '%DDI%'"));
    for (const auto& p : comDdi.linhas()) {
        const QString coluna =
            p.at(1).toString() == QLatin1String("C") ? QStringLiteral("GRUPO") : QStringLiteral("GRUPO2");
        EXPECT_EQ(conjunto(QStringLiteral("SELECT DISTINCT DDI_DG FROM tarddi WHERE DDI_PRESTA = %1")
                               .arg(p.at(0).toInt())),
                  conjunto(QStringLiteral("SELECT DISTINCT %1 FROM tarcddi").arg(coluna)))
            << p.at(0).toString().toStdString();
    }
}

TEST_F(DemoTest, CollectionFileIsCutByTheDefaultLayout)
{
    const QByteArray bruto = Demo::arquivoColeta();
    ASSERT_TRUE(bruto.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(bruto).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    for (const QString& l : linhas) {
        ASSERT_FALSE(l.isEmpty()) << "uma linha vazia encerraria a reprodução";
        ASSERT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')));
    }

    const Registros cfg = le(QStringLiteral("SELECT * FROM config"));
    auto pos = [&](const char* coluna) { return cfg.valor(0, QString::fromLatin1(coluna)).toInt(); };
    auto corta = [&](const QString& linha, const char* p, const char* t) {
        return linha.mid(pos(p) - 1, pos(t)).trimmed();
    };
    QStringList cabecalhos;
    for (int i = 1; i <= 5; ++i)
        cabecalhos << cfg.valor(0, QStringLiteral("CABEC%1").arg(i)).toString();
    const QString marca = cfg.valor(0, QStringLiteral("ID_ENTRADA_TEXTO")).toString();
    const QSet<QString> troncos = conjunto(QStringLiteral("SELECT CAST(NUMPABX AS INTEGER) FROM tarlinha"));
    const QSet<QString> ramais = conjunto(QStringLiteral("SELECT RAMAL FROM tarrams"));

    int cabecalho = 0, entradas = 0, semCadastro = 0;
    QSet<QString> classesLocais;
    QSet<int> degraus;
    QSet<QString> formas;
    for (const QString& l : linhas) {
        bool ehCabecalho = false;
        for (const QString& c : cabecalhos)
            ehCabecalho = ehCabecalho || l.contains(c, Qt::CaseInsensitive);
        if (ehCabecalho) {
            ++cabecalho;
            continue;
        }
        SCOPED_TRACE(l.toStdString());
        ASSERT_GT(l.size(), 29);
        const QDate data(2000 + corta(l, "POS_ANO", "TAM_ANO").toInt(),
                         corta(l, "POS_MES", "TAM_MES").toInt(), corta(l, "POS_DIA", "TAM_DIA").toInt());
        EXPECT_TRUE(data.isValid());
        EXPECT_TRUE(soDigitos(corta(l, "POS_HORA", "TAM_HORA")) &&
                    corta(l, "POS_HORA", "TAM_HORA").toInt() < 24);
        EXPECT_TRUE(soDigitos(corta(l, "POS_MIN", "TAM_MIN")) && corta(l, "POS_MIN", "TAM_MIN").toInt() < 60);
        const QString ramal = corta(l, "POS_RAMAL", "TAM_RAMAL");
        EXPECT_TRUE(soDigitos(ramal));
        semCadastro += ramais.contains(ramal) ? 0 : 1;
        EXPECT_TRUE(troncos.contains(QString::number(corta(l, "POS_TRONCO", "TAM_TRONCO").toInt())));
        for (const auto& [p, t] :
             {std::pair{"DF_HORA_PO", "DF_HORA_TA"}, std::pair{"DF_MIN_POS", "DF_MIN_TAM"},
              std::pair{"DF_SEG_POS", "DF_SEG_TAM"}})
            EXPECT_TRUE(soDigitos(corta(l, p, t)));
        const QString sentido = l.mid(pos("ID_ENTRADA_POS") - 1, pos("ID_ENTRADA_TAM"));
        ASSERT_TRUE(sentido == QLatin1String("S") || sentido == QLatin1String("E"));
        const QString numero = corta(l, "POS_FONE", "TAM_FONE");
        if (marca.contains(sentido)) {
            ++entradas;
            EXPECT_TRUE(numero.isEmpty() || soDigitos(numero));
            continue;
        }
        ASSERT_TRUE(soDigitos(numero));
        if (numero.startsWith(QLatin1String("000")))
            formas << QStringLiteral("000");
        else if (numero.startsWith(QLatin1String("00")))
            formas << QStringLiteral("00");
        else if (numero.startsWith(QLatin1String("0800")) || numero.startsWith(QLatin1String("0300")))
            formas << QStringLiteral("0800");
        else if (numero.startsWith(QLatin1Char('0')))
            degraus << degrau(numero.mid(3));
        else if (numero.startsWith(QLatin1String("90")))
            formas << numero.left(4);
        else if (numero.startsWith(QLatin1Char('1')))
            formas << QStringLiteral("1xx");
        else
            classesLocais << classeLocal(numero);
    }
    EXPECT_EQ(cabecalho, 2);
    EXPECT_GE(linhas.size() - cabecalho, 45);
    EXPECT_LE(linhas.size() - cabecalho, 65);
    EXPECT_GE(entradas, 5);
    EXPECT_EQ(semCadastro, 1);
    EXPECT_EQ(classesLocais, (QSet<QString>{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"),
                                            QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(degraus, (QSet<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(formas, (QSet<QString>{QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("0800"),
                                     QStringLiteral("9090"), QStringLiteral("9021"), QStringLiteral("1xx")}));
}
