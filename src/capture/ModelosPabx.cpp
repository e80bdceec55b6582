/*
 * Parses a text library of PABX models and writes each model as a one-row package file.
 * LeModelosPabx walks the text line by line and collects "COLUMN = value" pairs under the current
 * [name] header. Each new header, and the end of the text, closes the previous block through
 * monta, which refuses unknown columns and non-numeric numbers and builds the package with
 * PacoteDeColunas. GeraModelosPabx reads the file as UTF-8 and parses all of it before it creates
 * the target folder. It then writes the models in order with EscrevePacotePabx and stops at the
 * first error.
 */
#include "capture/ModelosPabx.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace quelta {

namespace {

ErroBanco monta(const QString& arquivo, const QHash<QString, QString>& v, ModeloPabx* saida)
{
    // The known names are built once, on the first call, from ColunasPacotePabx. Keys arrive
    // uppercased from LeModelosPabx, so a key matches only if it equals one of those names
    // exactly.
    static const QStringList conhecidas = [] {
        QStringList r;
        for (const CampoDbase& c : ColunasPacotePabx())
            r << c.nome;
        return r;
    }();
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (!conhecidas.contains(it.key()))
            return ErroBanco::generico(QStringLiteral("%1: coluna desconhecida %2").arg(arquivo, it.key()));
    bool ok = true;
    // A missing or empty value counts as 0. Text that toInt refuses gives 0 and clears ok. The
    // check comes after PacoteDeColunas has read every column, so one bad value fails the whole
    // block; for example "POS_RAMAL = 1a" does.
    auto n = [&](const char* nome) {
        const QString t = v.value(QString::fromLatin1(nome));
        if (t.isEmpty())
            return 0;
        bool x = false;
        const int r = t.toInt(&x);
        ok = ok && x;
        return r;
    };
    auto s = [&](const char* nome) { return v.value(QString::fromLatin1(nome)); };
    PacotePabx p = PacoteDeColunas(n, s);
    if (!ok)
        return ErroBanco::generico(QStringLiteral("%1: valor numérico inválido").arg(arquivo));
    *saida = {arquivo, std::move(p)};
    return {};
}

} // namespace

ErroBanco LeModelosPabx(const QString& texto, QList<ModeloPabx>* saida)
{
    saida->clear();
    QString atual;
    QHash<QString, QString> valores;
    // There is nothing to close before the first header. On success the model is appended and the
    // values are cleared, so the next block starts empty.
    auto fecha = [&]() -> ErroBanco {
        if (atual.isEmpty())
            return {};
        ModeloPabx m;
        if (ErroBanco e = monta(atual, valores, &m))
            return e;
        saida->append(std::move(m));
        valores.clear();
        return {};
    };
    // Blank and comment lines are counted too, so a message gives the line's real position in the
    // text.
    int numero = 0;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        ++numero;
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            if (ErroBanco e = fecha())
                return e;
            // The bracketed name becomes the file name under the destination folder. A slash or
            // backslash is refused, so the name cannot reach into another folder.
            atual = linha.mid(1, linha.size() - 2).trimmed();
            if (atual.isEmpty() || atual.contains(QLatin1Char('/')) || atual.contains(QLatin1Char('\\')))
                return ErroBanco::generico(QStringLiteral("linha %1: nome de modelo inválido").arg(numero));
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Refused: a pair before any header, a line with no '=' (index -1), or one that starts
        // with '=' (index 0, an empty column name).
        if (atual.isEmpty() || igual <= 0)
            return ErroBanco::generico(QStringLiteral("linha %1: esperado COLUNA = valor").arg(numero));
        // The text is split at the first '=', so "OBS = a=b" stores "a=b". If a column repeats in
        // one block, its last value wins.
        valores.insert(linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1).trimmed());
    }
    // The last block has no header after it, so it is closed here.
    return fecha();
}

ErroBanco GeraModelosPabx(const QString& arquivoTexto, const QString& pastaDestino, QStringList* gerados)
{
    QFile f(arquivoTexto);
    if (!f.open(QIODevice::ReadOnly))
        return ErroBanco::generico(QStringLiteral("Não foi possível ler %1").arg(arquivoTexto));
    QList<ModeloPabx> modelos;
    if (ErroBanco e = LeModelosPabx(QString::fromUtf8(f.readAll()), &modelos))
        return e;
    // The folder is created only after the whole text has parsed without error.
    if (!QDir().mkpath(pastaDestino))
        return ErroBanco::generico(QStringLiteral("Não foi possível criar %1").arg(pastaDestino));
    for (const ModeloPabx& m : modelos) {
        const QString caminho = QDir(pastaDestino).filePath(m.arquivo);
        // A failure stops the loop; files already written stay, and gerados lists only those.
        if (ErroBanco e = EscrevePacotePabx(caminho, m.pacote))
            return e;
        if (gerados)
            gerados->append(caminho);
    }
    return {};
}

} // namespace quelta
