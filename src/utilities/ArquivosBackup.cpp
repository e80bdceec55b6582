/*
 * Describes the column layout of the four backup dBase files and the table column each one holds.
 * It also writes empty template files from those layouts and converts department class flags
 * between file and table. Every other part reads its layouts through arquivo(): the templates, the
 * structure check and the backup writer all use the same campos list. A column's position in that
 * list is therefore its position in the file.
 */
#include "utilities/ArquivosBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quelta::backup {

namespace {

// Widths hold every value the tables take: whole numbers to the full 32-bit
// range with sign, money to four places, rates to six, texts wider than the
// entry boxes that fill them.
Campo inteiro(const char* nome, const char* coluna)
{
    // Example: −2147483648 is 11 characters, the field's width.
    return {{QString::fromLatin1(nome), 'N', 11, 0}, QString::fromLatin1(coluna)};
}
Campo texto(const char* nome, const char* coluna, int largura)
{
    return {{QString::fromLatin1(nome), 'C', largura, 0}, QString::fromLatin1(coluna)};
}
Campo decimal(const char* nome, const char* coluna, int casas)
{
    // The 19 characters include the decimal point and the `casas` places: 4 for costs, 6 for
    // rates.
    return {{QString::fromLatin1(nome), 'N', 19, casas}, QString::fromLatin1(coluna)};
}
Campo classe(const char* nome, const char* coluna)
{
    // The trailing true marks a class flag, written to the file as a logical instead of the
    // table's 0/1.
    return {{QString::fromLatin1(nome), 'L', 1, 0}, QString::fromLatin1(coluna), true};
}

QList<Campo> camposChamada()
{
    return {inteiro("RAMAL", "RAMAL"),
            texto("TELEFONE", "TELEFONE", 40),
            {{QStringLiteral("DATA"), 'D', 8, 0}, QStringLiteral("DATA")},
            texto("HORA", "HORA", 8),
            inteiro("duracao", "DURACAO"),
            decimal("custo", "CUSTO", 4),
            inteiro("setor", "SETOR"),
            inteiro("tronco", "TRONCO"),
            texto("nome", "NOME", 80),
            texto("atendida", "ATENDIDA", 1),
            inteiro("numl", "NUML"),
            texto("TIPO", "TIPO", 1)};
}

QList<Campo> camposSetor()
{
    // Each of the five classes adds four columns in this order, giving 2 + 5 × 4 = 22 columns. For
    // letter "c" they are ctaxa, cval_min, cdur_min and celular, with table columns CTAXA,
    // CVAL_MIN, CDUR_MIN and CELULAR.
    QList<Campo> c{inteiro("Setor", "SETOR"), texto("nome", "NOME", 80)};
    const char* const letras[] = {"c", "l", "d", "r", "i"};
    const char* const classes[][2] = {
        {"celular", "CELULAR"}, {"local", "LOCAL"}, {"ddd", "DDD"}, {"Regional", "REGIONAL"}, {"ddi", "DDI"}};
    for (int i = 0; i < 5; ++i) {
        const QByteArray l(letras[i]);
        const QByteArray taxa = l + "taxa", val = l + "val_min", dur = l + "dur_min";
        c << decimal(taxa.constData(), taxa.toUpper().constData(), 6)
          << decimal(val.constData(), val.toUpper().constData(), 6)
          << inteiro(dur.constData(), dur.toUpper().constData()) << classe(classes[i][0], classes[i][1]);
    }
    return c;
}

QList<Campo> camposRamal()
{
    return {inteiro("Ramal", "RAMAL"), texto("nome", "NOME", 80), inteiro("sigilo", "SIGILO"),
            decimal("ram_taxa", "RAM_TAXA", 6), inteiro("setor", "SETOR")};
}

} // namespace

const Arquivo& arquivo(Tipo tipo)
{
    // Built once on the first call. The array is indexed by the enum's value, so its rows must
    // stay in the order Saida, Entrada, Setores, Ramais.
    static const Arquivo arquivos[] = {
        {Tipo::Saida, "BKSAIDA.DBF", "chamsai", "CHAMADA", camposChamada()},
        {Tipo::Entrada, "BKENTRAD.DBF", "chament", "ENTRADA", camposChamada()},
        {Tipo::Setores, "BKSETOR.DBF", "tarsetor", "SETOR", camposSetor()},
        {Tipo::Ramais, "BKRAMAL.DBF", "tarrams", "RAMAL", camposRamal()},
    };
    return arquivos[int(tipo)];
}

bool ehChamada(Tipo tipo)
{
    return tipo == Tipo::Saida || tipo == Tipo::Entrada;
}

QString caminhoModelo(const QString& pasta, Tipo tipo)
{
    return QDir(pasta).filePath(QString::fromLatin1(arquivo(tipo).nome));
}

ErroBanco instalaModelos(const QString& pasta)
{
    for (Tipo t : Tipos) {
        const QString caminho = caminhoModelo(pasta, t);
        // An existing template is never rewritten, whatever its columns.
        if (QFileInfo::exists(caminho))
            continue;
        QList<CampoDbase> campos;
        for (const Campo& c : arquivo(t).campos)
            campos << c.dbase;
        // The dBase library names the file in lower case: it is renamed to the name the window looks for.
        const QString criado = caminho.chopped(4) + QStringLiteral(".dbf");
        {
            // The table lives in its own block so it is closed before the rename.
            TabelaDbase tabela;
            if (const ErroBanco e = TabelaDbase::cria(criado, campos, &tabela))
                return e;
            // Templates are the same bytes on every installation.
            tabela.defineDataAlteracao(2000, 1, 1);
        }
        // If the rename fails, the lower-case file is removed so no template is left under the
        // wrong name.
        if (!QFile::rename(criado, caminho)) {
            QFile::remove(criado);
            return ErroBanco::generico(QStringLiteral("Não foi possível criar %1").arg(caminho));
        }
    }
    return {};
}

int classeDoDbase(const QVariant& valor)
{
    // Null, invalid or blank values give 0, and a bool is taken as is. Example: "1" or "2.5" give
    // 1; "0" gives 0; "T" gives 1; "N" or "F" give 0.
    if (!valor.isValid() || valor.isNull())
        return 0;
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? 1 : 0;
    const QString t = valor.toString().trimmed().toUpper();
    if (t.isEmpty())
        return 0;
    bool numero = false;
    const double n = t.toDouble(&numero);
    if (numero)
        return n != 0 ? 1 : 0;
    // Only the first letter of non-numeric text counts, so any word starting with one of these
    // four letters gives 1.
    return QStringLiteral("TSYV").contains(t.at(0)) ? 1 : 0;
}

bool classeParaDbase(const QVariant& valor)
{
    // Uses the same rule as classeDoDbase, so a flag read from the table reaches the file as the
    // matching logical.
    return classeDoDbase(valor) == 1;
}

bool mesmaEstrutura(const TabelaDbase& t, Tipo tipo)
{
    const QList<Campo>& campos = arquivo(tipo).campos;
    // Only the column count and the names are compared, in order and ignoring case; types and
    // widths are not checked.
    if (t.colunas() != campos.size())
        return false;
    for (int i = 0; i < campos.size(); ++i)
        if (t.campos().at(i).nome.compare(campos.at(i).dbase.nome, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace quelta::backup
