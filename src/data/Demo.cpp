/*
 * Loads the built-in demonstration data from the program's resources. le turns one ";"-separated
 * file into column names and rows, and carregaTabelas empties each named table and inserts those
 * rows inside a Transacao, committing only when that Transacao began one itself. arquivoColeta and
 * arquivoIdc return the raw bytes of two other resource files.
 */
#include "data/Demo.h"

#include "data/Banco.h"

#include <QDir>
#include <QFile>

namespace quelta::Demo {

namespace {

const QString Pasta = QStringLiteral(":/demo/");

struct Tabela
{
    QStringList colunas;
    QList<QVariantList> linhas;
};

// The first line that is neither blank nor a comment is the header; every later data line must
// have as many fields. n counts every physical line, comments included, so messages name the line
// of the file.
ErroBanco le(const QString& nome, Tabela* saida)
{
    QFile f(Pasta + nome + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return ErroBanco::generico(QStringLiteral("Dados de demonstração ausentes: %1").arg(nome));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    int n = 0;
    for (QString linha : linhas) {
        ++n;
        // Drops the CR of CR LF line ends so the last field does not carry it.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // A comment line needs "#" as its very first character; an indented "#" is read as data.
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // Fields are split at every ";", with no quoting, so a value cannot contain one.
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (saida->colunas.isEmpty()) {
            // The column names are checked because they are pasted into the INSERT text, not
            // bound.
            for (const QString& c : campos)
                if (!Banco::identificadorValido(c))
                    return ErroBanco::generico(QStringLiteral("%1: coluna inválida %2").arg(nome, c));
            saida->colunas = campos;
            continue;
        }
        if (campos.size() != saida->colunas.size())
            return ErroBanco::generico(QStringLiteral("%1, linha %2: %3 campos, esperados %4")
                                           .arg(nome)
                                           .arg(n)
                                           .arg(campos.size())
                                           .arg(saida->colunas.size()));
        QVariantList valores;
        for (const QString& c : campos)
            valores << (c.isEmpty() ? QVariant() : QVariant(c));
        saida->linhas.append(valores);
    }
    // A file holding only blank or comment lines is refused.
    if (saida->colunas.isEmpty())
        return ErroBanco::generico(QStringLiteral("%1: sem cabeçalho").arg(nome));
    return {};
}

} // namespace

QStringList tabelas()
{
    // Fixed order so a failure always names the same table first.
    return {QStringLiteral("empresa"),  QStringLiteral("tarnoml"), QStringLiteral("tarprest"),
            QStringLiteral("tarlocal"), QStringLiteral("tarhora"), QStringLiteral("tartaxas"),
            QStringLiteral("tarddi"),   QStringLiteral("tarcddi"), QStringLiteral("tarlocs"),
            QStringLiteral("tareslr"),  QStringLiteral("taresbr"), QStringLiteral("tarmat"),
            QStringLiteral("tarespc"),  QStringLiteral("tarfer"),
            QStringLiteral("tarsetor"), QStringLiteral("tarrams"), QStringLiteral("tarlinha"),
            QStringLiteral("agenda")};
}

ErroBanco carregaTabelas(const Banco& banco, const QStringList& nomes)
{
    Transacao t(banco);
    for (const QString& nome : nomes) {
        Tabela tabela;
        if (ErroBanco e = le(nome, &tabela))
            return e;
        // Emptying the table first makes a second load replace its rows, not add to them.
        if (ErroBanco e = banco.executa(QStringLiteral("DELETE FROM %1").arg(nome)))
            return e;
        // Values are bound as text; the column types convert numbers exactly and
        // refuse anything that is not one.
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(nome, tabela.colunas.join(QStringLiteral(", ")),
                     QStringList(tabela.colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (const QVariantList& linha : tabela.linhas) {
            if (ErroBanco e = banco.executa(sql, linha)) {
                // The table name is put in front of the message so a failed row says which table
                // it belongs to.
                e.descricao = nome + QStringLiteral(": ") + e.descricao;
                return e;
            }
        }
    }
    // Inside a caller's transaction the rows simply join it.
    return t.iniciada() ? t.confirma() : ErroBanco{};
}

ErroBanco carrega(const Banco& banco)
{
    return carregaTabelas(banco, tabelas());
}

QStringList tabelasNacionais()
{
    return {QStringLiteral("tarnoml"), QStringLiteral("taresbr"), QStringLiteral("tarmat")};
}

QByteArray arquivoColeta()
{
    QFile f(Pasta + QStringLiteral("DEMO.BIL"));
    // An unopenable resource gives an empty QByteArray.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray arquivoIdc()
{
    QFile f(Pasta + QStringLiteral("DEMO.IDC"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace quelta::Demo
