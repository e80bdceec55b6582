/*
 * Reads and writes dBase (.dbf) tables with the shapelib DBF functions, after checking the header
 * itself before the library opens anything. localiza finds a table's file in a folder ignoring
 * case; abre and abreArquivo check the header, open the file and list the records not marked
 * deleted; cria writes a new file with the given columns. A TabelaDbase owns its library handle
 * through Impl, which closes it on destruction, on fecha or when the object is moved over. The row
 * numbers used by valor are positions in the list of live records, and acrescenta appends one
 * record and adds it to that list.
 */
#include "data/Dbase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <cstring>

namespace quelta {

namespace {

// Swallows the library's error messages.
void semMensagens(const char*) {}

SAHooks ganchos()
{
    SAHooks h;
    // Uses the default file hooks, with only the error callback replaced.
    SASetupDefaultHooks(&h);
    // The library would print to stderr; a refused file is reported by our own result.
    h.Error = &semMensagens;
    return h;
}

// Reads the header ourselves: the library trusts it, and a file of any other
// kind (or a truncated one) must be refused, never misread.
ErroBanco confereCabecalho(const QString& caminho, QList<CampoDbase>* campos, int* linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return ErroBanco::generico(QStringLiteral("Arquivo não encontrado: %1").arg(caminho));
    const qint64 tamanho = f.size();
    // The fixed part of the header is 32 bytes; anything shorter is refused.
    const QByteArray inicio = f.read(32);
    auto invalido = [&]() {
        return ErroBanco::generico(QStringLiteral("O arquivo não é uma tabela dBase: %1").arg(caminho));
    };
    if (inicio.size() < 32)
        return invalido();
    // Reads byte i as unsigned, so the multi-byte fields below are assembled low byte first: bytes
    // 0x10 0x01 give 272.
    const auto u8 = [&](const QByteArray& b, int i) { return quint32(quint8(b.at(i))); };
    const quint8 versao = quint8(inicio.at(0));
    static const quint8 versoes[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x43,
                                     0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    // Only the first-byte values in the list above are accepted.
    if (std::find(std::begin(versoes), std::end(versoes), versao) == std::end(versoes))
        return invalido();
    const quint32 registros =
        u8(inicio, 4) | (u8(inicio, 5) << 8) | (u8(inicio, 6) << 16) | (u8(inicio, 7) << 24);
    const int tamCabecalho = int(u8(inicio, 8) | (u8(inicio, 9) << 8));
    const int tamRegistro = int(u8(inicio, 10) | (u8(inicio, 11) << 8));
    // A header must hold the 32-byte fixed part, at least one 32-byte descriptor and the end byte
    // (65 bytes in all), and must fit in the file; a record needs the deletion flag plus at least
    // one byte.
    if (tamCabecalho < 65 || tamCabecalho > tamanho || tamRegistro < 2)
        return invalido();
    const QByteArray descritores = f.read(tamCabecalho - 32);
    if (descritores.size() != tamCabecalho - 32)
        return invalido();
    QList<CampoDbase> lidos;
    int soma = 1; // the deletion flag
    bool terminou = false;
    // Descriptors are 32 bytes each. A partial descriptor stops the scan, and since no end byte
    // was then seen, the file is refused.
    for (int p = 0; p < descritores.size(); p += 32) {
        if (quint8(descritores.at(p)) == 0x0D) {
            terminou = true;
            break;
        }
        if (p + 32 > descritores.size())
            break;
        CampoDbase c;
        const QByteArray nome = descritores.mid(p, 11);
        const int fim = nome.indexOf('\0');
        // The name takes up to 11 bytes, is cut at the first zero byte and is trimmed.
        c.nome = QString::fromLatin1(fim < 0 ? nome : nome.left(fim)).trimmed();
        c.tipo = descritores.at(p + 11);
        c.largura = int(u8(descritores, p + 16));
        c.decimais = int(u8(descritores, p + 17));
        // For character columns the decimals byte is the high byte of the width: a width byte of 4
        // and a decimals byte of 1 give 260 characters.
        if (c.tipo == 'C') {
            c.largura += c.decimais * 256;
            c.decimais = 0;
        }
        // Only the types C, N, F, L, D and M are accepted.
        if (c.nome.isEmpty() || c.largura < 1 || !QByteArray("CNFLDM").contains(c.tipo))
            return invalido();
        soma += c.largura;
        lidos.append(c);
    }
    // The field widths plus the one-byte deletion flag must fit in the declared record length.
    if (lidos.isEmpty() || soma > tamRegistro)
        return invalido();
    if (!terminou)
        return invalido();
    // The row count is capped at what the file can hold: a header claiming 100 rows of 50 bytes,
    // with 2000 bytes after the header, gives 40.
    const qint64 cabem = (tamanho - tamCabecalho) / tamRegistro;
    *linhas = int(std::min<qint64>(registros, cabem));
    *campos = lidos;
    return {};
}

} // namespace

struct TabelaDbase::Impl
{
    DBFHandle h = nullptr;
    // valor's row numbers index this list, so deleted records are skipped.
    QList<int> registros; // record numbers of the rows not marked deleted
    ~Impl()
    {
        if (h)
            DBFClose(h);
    }
};

TabelaDbase::TabelaDbase() = default;
// Defaulted here, where Impl is a complete type, as unique_ptr needs to destroy it.
TabelaDbase::~TabelaDbase() = default;
TabelaDbase::TabelaDbase(TabelaDbase&&) noexcept = default;
TabelaDbase& TabelaDbase::operator=(TabelaDbase&&) noexcept = default;

QString TabelaDbase::localiza(const QString& pasta, const QString& tabela)
{
    QString nome = tabela.trimmed();
    // Names holding a path separator are refused, so only files directly inside `pasta` can be
    // found.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')))
        return QString();
    // A name without an extension gets .dbf, so "locais" is looked up as "locais.dbf".
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".dbf");
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList(QDir::Files);
    // The match ignores case, so LOCAIS.DBF is found for "locais".
    for (const QString& a : arquivos)
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(a);
    return QString();
}

ErroBanco TabelaDbase::abre(const QString& pasta, const QString& tabela, TabelaDbase* saida, bool escrita)
{
    const QString caminho = localiza(pasta, tabela);
    if (caminho.isEmpty()) {
        *saida = TabelaDbase();
        return ErroBanco::generico(QStringLiteral("Arquivo não encontrado: %1").arg(tabela));
    }
    return abreArquivo(caminho, saida, escrita);
}

ErroBanco TabelaDbase::abreArquivo(const QString& caminho, TabelaDbase* saida, bool escrita)
{
    *saida = TabelaDbase();
    QList<CampoDbase> campos;
    int linhas = 0;
    if (ErroBanco e = confereCabecalho(caminho, &campos, &linhas))
        return e;
    SAHooks h = ganchos();
    DBFHandle d = DBFOpenLL(QFile::encodeName(caminho).constData(), escrita ? "rb+" : "rb", &h);
    // The library's field count must agree with the descriptors counted here; otherwise the file
    // is refused.
    if (d && DBFGetFieldCount(d) != campos.size()) {
        DBFClose(d);
        d = nullptr;
    }
    if (!d)
        return ErroBanco::generico(QStringLiteral("O arquivo não é uma tabela dBase: %1").arg(caminho));
    auto impl = std::make_unique<Impl>();
    impl->h = d;
    // Each record up to the checked count is tested once; deleted records never get a row number.
    for (int i = 0; i < linhas; ++i)
        if (!DBFIsRecordDeleted(d, i))
            impl->registros.append(i);
    saida->m_impl = std::move(impl);
    saida->m_caminho = caminho;
    saida->m_campos = campos;
    saida->m_linhas = int(saida->m_impl->registros.size());
    return {};
}

ErroBanco TabelaDbase::cria(const QString& caminho, const QList<CampoDbase>& campos, TabelaDbase* saida)
{
    *saida = TabelaDbase();
    if (campos.isEmpty())
        return ErroBanco::generico(QStringLiteral("Tabela dBase sem colunas: %1").arg(caminho));
    // Any existing file at the path is removed first.
    QFile::remove(caminho);
    SAHooks h = ganchos();
    DBFHandle d = DBFCreateLL(QFile::encodeName(caminho).constData(), "LDID/87", &h);
    if (!d)
        return ErroBanco::generico(QStringLiteral("Não foi possível criar %1").arg(caminho));
    for (const CampoDbase& c : campos) {
        const QByteArray nome = c.nome.toLatin1();
        int r = -1;
        // Any other type, M and F included, leaves r at -1, so the file is closed and an error
        // returned.
        switch (c.tipo) {
        case 'C':
            r = DBFAddField(d, nome.constData(), FTString, c.largura, 0);
            break;
        case 'N':
            // An N column with decimals becomes a double column, and one without decimals an
            // integer column.
            r = DBFAddField(d, nome.constData(), c.decimais > 0 ? FTDouble : FTInteger, c.largura,
                            c.decimais);
            break;
        case 'L':
            r = DBFAddField(d, nome.constData(), FTLogical, 1, 0);
            break;
        case 'D':
            // Dates are added by their native type letter, with width 8.
            r = DBFAddNativeFieldType(d, nome.constData(), 'D', 8, 0);
            break;
        default:
            break;
        }
        if (r < 0) {
            DBFClose(d);
            return ErroBanco::generico(QStringLiteral("Coluna dBase inválida: %1").arg(c.nome));
        }
    }
    auto impl = std::make_unique<Impl>();
    impl->h = d;
    saida->m_impl = std::move(impl);
    saida->m_caminho = caminho;
    saida->m_campos = campos;
    // The kept descriptions take the widths the file got for L and D columns, whatever the caller
    // passed.
    for (CampoDbase& c : saida->m_campos)
        if (c.tipo == 'L')
            c.largura = 1;
        else if (c.tipo == 'D')
            c.largura = 8;
    return {};
}

bool TabelaDbase::aberta() const
{
    return m_impl && m_impl->h;
}

void TabelaDbase::fecha()
{
    m_impl.reset();
    m_linhas = 0;
}

QStringList TabelaDbase::nomes() const
{
    QStringList r;
    for (const CampoDbase& c : m_campos)
        r << c.nome;
    return r;
}

int TabelaDbase::indice(const QString& nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TabelaDbase::valor(int linha, int coluna) const
{
    if (!aberta() || linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_campos.size())
        return QVariant();
    // The row is mapped to its record number in the file.
    const char* bruto = DBFReadStringAttribute(m_impl->h, m_impl->registros.at(linha), coluna);
    if (!bruto)
        return QVariant();
    // Fields are read as Latin-1 and trimmed of padding before they are converted.
    const QString texto = QString::fromLatin1(bruto).trimmed();
    const CampoDbase& c = m_campos.at(coluna);
    // Text and memo columns give their text as it is, even when empty.
    if (c.tipo == 'C' || c.tipo == 'M')
        return texto;
    // An empty field, or one starting with '*', gives no value.
    if (texto.isEmpty() || texto.startsWith(QLatin1Char('*')))
        return QVariant();
    bool ok = false;
    switch (c.tipo) {
    case 'N':
    case 'F':
        // Whole numbers come back as qlonglong; if that fails (e.g. "12.5" in a column declared
        // without decimals), the text is tried as a double.
        if (c.decimais == 0) {
            const qlonglong n = texto.toLongLong(&ok);
            if (ok)
                return n;
        }
        {
            const double d = texto.toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
    case 'L': {
        const QChar l = texto.at(0).toUpper();
        // T, Y and S give true, F and N give false, and anything else gives no value.
        if (QStringLiteral("TYS").contains(l))
            return true;
        if (QStringLiteral("FN").contains(l))
            return false;
        return QVariant();
    }
    case 'D': {
        // Dates are stored as 8 digits in yyyyMMdd order; an invalid one gives no value.
        const QDate d = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        return texto;
    }
}

QVariant TabelaDbase::valor(int linha, const QString& nome) const
{
    return valor(linha, indice(nome));
}

ErroBanco TabelaDbase::acrescenta(const QVariantList& valores)
{
    if (!aberta())
        return ErroBanco::generico(QStringLiteral("Tabela dBase não aberta."));
    DBFHandle d = m_impl->h;
    // The new record's number is the current count, so it goes at the end.
    const int linha = DBFGetRecordCount(d);
    for (int i = 0; i < m_campos.size(); ++i) {
        const CampoDbase& c = m_campos.at(i);
        // Values missing at the end of the list are written as NULL.
        const QVariant v = i < valores.size() ? valores.at(i) : QVariant();
        int ok = 1;
        if (!v.isValid() || v.isNull()) {
            ok = DBFWriteNULLAttribute(d, linha, i);
        } else if (c.tipo == 'C') {
            const QByteArray b = v.toString().toLatin1();
            ok = DBFWriteStringAttribute(d, linha, i, b.constData());
        } else if (c.tipo == 'N' && c.decimais == 0) {
            ok = DBFWriteIntegerAttribute(d, linha, i, v.toInt());
        } else if (c.tipo == 'N') {
            ok = DBFWriteDoubleAttribute(d, linha, i, v.toDouble());
        } else if (c.tipo == 'L') {
            ok = DBFWriteLogicalAttribute(d, linha, i, v.toBool() ? 'T' : 'F');
        } else if (c.tipo == 'D') {
            // The library would format a date column as a number; the bytes go in as they are.
            QByteArray b = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
            ok = b.size() == 8 ? DBFWriteAttributeDirectly(d, linha, i, b.data())
                               : DBFWriteNULLAttribute(d, linha, i);
        }
        // The library reports a value cut to the column width as a failure; the row is still written.
        (void)ok;
    }
    // The append counts as done only when the record count grew by exactly one.
    if (DBFGetRecordCount(d) != linha + 1)
        return ErroBanco::generico(QStringLiteral("Não foi possível gravar em %1").arg(m_caminho));
    // The new record becomes the last row.
    m_impl->registros.append(linha);
    m_linhas = int(m_impl->registros.size());
    return {};
}

// Every cell goes through valor, so the rows get the same conversions as single reads.
Registros TabelaDbase::registros() const
{
    QList<QVariantList> linhas;
    linhas.reserve(m_linhas);
    for (int l = 0; l < m_linhas; ++l) {
        QVariantList v;
        v.reserve(m_campos.size());
        for (int c = 0; c < m_campos.size(); ++c)
            v << valor(l, c);
        linhas.append(std::move(v));
    }
    return Registros(nomes(), std::move(linhas));
}

void TabelaDbase::defineDataAlteracao(int ano, int mes, int dia)
{
    // The year is passed as an offset from 1900.
    if (aberta())
        DBFSetLastModifiedDate(m_impl->h, ano - 1900, mes, dia);
}

} // namespace quelta
