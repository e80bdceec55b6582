#pragma once

#include "data/Dbase.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"
#include "tariff/PacotesReferencia.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace quelta::teste {

// Columns of a dBase file written as "NOME:C20 VALOR:N10.4 QTD:N5".
inline QList<CampoDbase> colunasDbase(const char* especificacao)
{
    QList<CampoDbase> campos;
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9_]+):([CN])(\\d+)(?:\\.(\\d+))?$"));
    for (const QString& parte :
         QString::fromLatin1(especificacao).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto m = re.match(parte);
        EXPECT_TRUE(m.hasMatch()) << parte.toStdString();
        campos.append({m.captured(1), m.captured(2).at(0).toLatin1(), m.captured(3).toInt(),
                       m.captured(4).isEmpty() ? 0 : m.captured(4).toInt()});
    }
    return campos;
}

// Writes a whole dBase file under exactly this name (the library would
// lower-case the extension), as a finished copy lands in a folder.
inline void escreveDbase(const QString& caminho, const QList<CampoDbase>& campos,
                         const QList<QVariantList>& linhas)
{
    const QString temporario = caminho + QStringLiteral(".escrevendo.dbf");
    {
        TabelaDbase t;
        const ErroBanco e = TabelaDbase::cria(temporario, campos, &t);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        for (const QVariantList& l : linhas)
            ASSERT_TRUE(t.acrescenta(l).ok());
    }
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::rename(temporario, caminho));
}

// A program folder with a database and a package scan on it; packages are
// real dBase files written into the folder.
class PacotesTeste : public BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        pacotes = std::make_unique<PacotesReferencia>(banco, erros, pasta.path(), relogio);
    }

    void escreve(const QString& nome, const QList<CampoDbase>& campos, const QList<QVariantList>& linhas)
    {
        escreveDbase(pasta.filePath(nome), campos, linhas);
    }

    // A package is taken on the second tick that finds it unchanged.
    QList<ResultadoPacote> duasVezes()
    {
        pacotes->verifica();
        return pacotes->verifica();
    }

    static const ResultadoPacote* de(const QList<ResultadoPacote>& resultados, const QString& arquivo)
    {
        for (const ResultadoPacote& r : resultados)
            if (r.arquivo == arquivo)
                return &r;
        return nullptr;
    }

    int conta(const QString& tabela)
    {
        QVariant v;
        EXPECT_TRUE(banco.escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela), {}, &v).ok());
        return v.toInt();
    }

    bool existe(const QString& nome) const { return QFile::exists(pasta.filePath(nome)); }

    // Files kept aside after a failed load.
    QStringList guardados() const
    {
        return QDir(pasta.filePath(PacotesReferencia::PastaFalhas)).entryList(QDir::Files);
    }

    QString log() const
    {
        QFile f(pasta.filePath(QStringLiteral("Quelta.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    MensagensGravadas mensagens;
    RelogioFixo relogio{QDateTime(QDate(2026, 11, 3), QTime(8, 15, 30))};
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta.log")), relogio};
    std::unique_ptr<PacotesReferencia> pacotes;
};

} // namespace quelta::teste
