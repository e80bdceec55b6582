/*
 * Turns a chart's data into spreadsheet CSV bytes and saves them: MontaTabela first lays the data
 * out as a table, then the header and each row are encoded field by field and joined with ';'.
 */
#include "reports/CsvGrafico.h"

#include <QDir>
#include <QSaveFile>

namespace quelta::graficos {

namespace {

QByteArray campo(const QString& valor)
{
    // Only fields holding ';', a quote or a line break are quoted, with inner quotes doubled, so
    // a"b becomes "a""b".
    if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('"')) &&
        !valor.contains(QLatin1Char('\n')) && !valor.contains(QLatin1Char('\r')))
        return valor.toUtf8();
    QString v = valor;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + v.toUtf8() + '"';
}

QByteArray linha(const QStringList& campos, bool semNome)
{
    QByteArray b;
    for (int i = 0; i < campos.size(); ++i) {
        // When the table marks the name as hidden, the second field is dropped from the header and
        // from every row alike.
        if (i == 1 && semNome)
            continue;
        if (i > 0)
            b += ';';
        b += campo(campos.at(i));
    }
    return b + "\r\n";
}

} // namespace

QByteArray TextoCsvGrafico(const DadosGrafico& dados)
{
    const TabelaGrafico t = MontaTabela(dados);
    QByteArray b("\xEF\xBB\xBF");
    b += linha(t.cabecalho, t.nomeOculto);
    for (const QStringList& l : t.linhas)
        b += linha(l, t.nomeOculto);
    return b;
}

ErroBanco GravaCsvGrafico(const DadosGrafico& dados, const QString& arquivo)
{
    QSaveFile f(arquivo);
    const QByteArray texto = TextoCsvGrafico(dados);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
        return ErroBanco::generico(QStringLiteral("Não foi possível gravar %1: %2")
                                       .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    return {};
}

} // namespace quelta::graficos
