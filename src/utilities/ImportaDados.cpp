/*
 * Loads dBase files, those of the older product or the backup files this program writes, into the
 * four tables. Each function opens the file anew with TabelaDbase::abre; datas and previa fill the
 * window's date list and preview, and importa runs importaArquivo for each kind with a file name
 * and builds the final message from the counts. importaArquivo converts each field through
 * paraTabela into its column's form, counts the rows that cannot convert or whose key is already
 * stored, and inserts the rest in batches inside one transaction. Four-element arrays are indexed
 * by size_t(Tipo), and the two-element call arrays by the same index, which needs the two call
 * kinds to come first.
 */
#include "utilities/ImportaDados.h"

#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Dbase.h"
#include "data/Money.h"
#include "data/Valores.h"
#include "data/VerificaPacote.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <limits>

namespace quelta::backup {

namespace {

// Indexed by int(Tipo), in the order of the four kinds.
const QString Titulos[] = {QStringLiteral("Chamadas Saída"), QStringLiteral("Chamadas Entrada"),
                           QStringLiteral("Arquivo Setores"), QStringLiteral("Arquivo Ramais")};

// The call filter of the window: an extension above 0, the date in the range.
bool chamadaEntra(const TabelaDbase& t, int linha, const std::optional<QDate>& inicio,
                  const std::optional<QDate>& fim)
{
    const QVariant ramal = t.valor(linha, QStringLiteral("RAMAL"));
    bool ok = false;
    // A RAMAL that is null, not a number or at most 0 excludes the row whatever its date.
    if (ramal.isNull() || ramal.toDouble(&ok) <= 0 || !ok)
        return false;
    // With no range the date is not looked at, so a call with an unreadable date passes here;
    // importaArquivo still rejects it, as DATA is required there.
    if (!inicio && !fim)
        return true;
    const QDate d = DataDoBanco(t.valor(linha, QStringLiteral("DATA")));
    // Both ends are included; with any end set, a row whose date cannot be read is left out.
    return d.isValid() && (!inicio || d >= *inicio) && (!fim || d <= *fim);
}

// A number of the file as a whole number, when it is one that fits.
std::optional<qlonglong> inteiro(const QVariant& v)
{
    bool ok = false;
    // Read through text so numbers stored as strings convert too: "12.0" gives 12, "12.5" gives
    // nullopt, and "3000000000" gives nullopt, as only the int range is accepted.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return qlonglong(d);
}

bool nulo(const QVariant& v)
{
    // Blank text counts as missing, like an invalid or null value.
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// One file value for its table column; nullopt when the column cannot take it.
std::optional<QVariant> paraTabela(const Campo& c, const QVariant& v, bool obrigatorio)
{
    // Class fields go through classeDoDbase whatever they hold, even when empty, so they never
    // reject a row.
    if (c.classe)
        return QVariant(classeDoDbase(v));
    // A missing value rejects the row only in a required column; elsewhere it is stored as NULL.
    if (nulo(v))
        return obrigatorio ? std::nullopt : std::optional<QVariant>(QVariant());
    switch (c.dbase.tipo) {
    case 'D': {
        const QDate d = DataDoBanco(v);
        if (!d.isValid())
            return std::nullopt;
        return QVariant(DataParaBanco(d));
    }
    case 'N': {
        if (c.dbase.decimais == 0) {
            const auto n = inteiro(v);
            return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
        }
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // NaN and infinity are rejected along with text that is not a number.
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        if (c.coluna == QLatin1String("CUSTO"))
            return Money::fromDouble(d).toVariant();
        return QVariant(d);
    }
    default: {
        const QString t = v.toString().trimmed();
        // The one-letter codes and the time are short by nature; names are not cut.
        if (c.dbase.largura <= 8 && t.size() > c.dbase.largura)
            return std::nullopt;
        return QVariant(t);
    }
    }
}

} // namespace

ImportaDados::ImportaDados(Ambiente& ambiente) : m_ambiente(ambiente) {}

QStringList ImportaDados::arquivos(const QString& pasta)
{
    QStringList r;
    // Files only, sorted by name ignoring case; the suffix test also ignores case, so "X.DBF" is
    // listed.
    const QFileInfoList lista = QDir(pasta).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : lista)
        if (f.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0)
            r << f.fileName();
    return r;
}

bool ImportaDados::tipoValido(const QString& pasta, const QString& arquivo, Tipo tipo)
{
    // A backup file of this kind is accepted by its package check without being opened; any other
    // file must open and match the structure.
    if (VerificaPacote(arquivo, QString::fromLatin1(backup::arquivo(tipo).pacote), pasta))
        return true;
    TabelaDbase t;
    if (TabelaDbase::abre(pasta, arquivo, &t))
        return false;
    return mesmaEstrutura(t, tipo);
}

QString ImportaDados::mensagemTipoErrado(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Saida:
        return QStringLiteral("Este arquivo não é de Chamadas. Verifique !");
    case Tipo::Entrada:
        return QStringLiteral("Este arquivo não é de Chamada de Entrada. Verifique !");
    case Tipo::Setores:
        return QStringLiteral("Este arquivo não é de Setores. Verifique !");
    case Tipo::Ramais:
        break;
    }
    return QStringLiteral("Este arquivo não é de Ramais. Verifique !");
}

ErroBanco ImportaDados::datas(const QString& pasta, const QString& arquivo, QList<QDate>* saida)
{
    saida->clear();
    TabelaDbase t;
    if (const ErroBanco e = TabelaDbase::abre(pasta, arquivo, &t))
        return e;
    // The set drops repeated dates in one pass; the list is sorted once at the end.
    QSet<QDate> vistas;
    for (int l = 0; l < t.linhas(); ++l) {
        if (!chamadaEntra(t, l, std::nullopt, std::nullopt))
            continue;
        const QDate d = DataDoBanco(t.valor(l, QStringLiteral("DATA")));
        if (d.isValid() && !vistas.contains(d)) {
            vistas.insert(d);
            saida->append(d);
        }
    }
    std::sort(saida->begin(), saida->end());
    return {};
}

ErroBanco ImportaDados::previa(const QString& pasta, const QString& arquivo, Tipo tipo,
                               std::optional<QDate> inicio, std::optional<QDate> fim, Registros* saida)
{
    *saida = Registros();
    TabelaDbase t;
    if (const ErroBanco e = TabelaDbase::abre(pasta, arquivo, &t))
        return e;
    QList<int> linhas;
    for (int l = 0; l < t.linhas(); ++l)
        if (!ehChamada(tipo) || chamadaEntra(t, l, inicio, fim))
            linhas << l;
    const QString chave = ehChamada(tipo)
                              ? QStringLiteral("DATA")
                              : (tipo == Tipo::Setores ? QStringLiteral("SETOR") : QStringLiteral("RAMAL"));
    const int c = t.indice(chave);
    // stable_sort keeps file order among equal keys; calls compare by date, registries by the
    // code's numeric value.
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
        const QVariant va = t.valor(a, c), vb = t.valor(b, c);
        if (ehChamada(tipo))
            return DataDoBanco(va) < DataDoBanco(vb);
        return va.toDouble() < vb.toDouble();
    });
    QList<QVariantList> valores;
    valores.reserve(linhas.size());
    for (int l : linhas) {
        QVariantList v;
        // Every column of the file, in the file's order, to match the header taken from t.nomes().
        for (int i = 0; i < t.colunas(); ++i)
            v << t.valor(l, i);
        valores.append(std::move(v));
    }
    *saida = Registros(t.nomes(), std::move(valores));
    return {};
}

ContagemImportacao ImportaDados::importaArquivo(const PedidoImportacao& pedido, Tipo tipo)
{
    ContagemImportacao c;
    c.importado = true;
    c.arquivo = pedido.arquivos[size_t(tipo)];
    const Arquivo& a = arquivo(tipo);
    // A name with a folder of its own (the command line's) is taken as it is.
    const QFileInfo info(QDir(pedido.pasta).filePath(c.arquivo));
    TabelaDbase t;
    // The absolute path is split back into folder and name, the form abre takes.
    if (const ErroBanco e = TabelaDbase::abre(info.absolutePath(), info.fileName(), &t)) {
        c.erro = e.descricao;
        return c;
    }
    const bool chamada = ehChamada(tipo);
    // k indexes the call arrays; registries never read them, so 0 is only a placeholder.
    const size_t k = chamada ? size_t(tipo) : 0;
    QList<int> fonte;
    // fonte maps each table field to its file column; a negative index means the file lacks it,
    // and the value is then treated as missing.
    for (const Campo& campo : a.campos)
        fonte << t.indice(campo.dbase.nome);

    Banco& banco = m_ambiente.banco();
    QSet<qlonglong> chaves;
    // Registries load every stored key first, and each accepted row adds its own, so a code
    // already stored and a code repeated in the file both count as duplicates; calls have no key
    // check.
    if (!chamada) {
        Registros r;
        const QString chave = a.campos.first().coluna;
        if (const ErroBanco e = banco.consulta(
                QStringLiteral("SELECT %1 FROM %2").arg(chave, QString::fromLatin1(a.tabela)), {}, &r)) {
            c.erro = e.descricao;
            return c;
        }
        for (const QVariantList& l : r.linhas())
            chaves.insert(l.value(0).toLongLong());
    }

    QList<QVariantList> linhas;
    for (int l = 0; l < t.linhas(); ++l) {
        if (chamada && !chamadaEntra(t, l, pedido.inicio[k], pedido.fim[k]))
            continue;
        QVariantList v;
        bool valido = true;
        for (int i = 0; i < a.campos.size() && valido; ++i) {
            // The key, and a call's date, cannot be missing.
            const bool obrigatorio = i == 0 || (chamada && a.campos.at(i).coluna == QLatin1String("DATA"));
            const auto x = paraTabela(a.campos.at(i), fonte.at(i) < 0 ? QVariant() : t.valor(l, fonte.at(i)),
                                      obrigatorio);
            if (x)
                v << *x;
            else
                valido = false;
        }
        // One field that cannot convert makes the whole row invalid; its remaining fields are not
        // converted.
        if (!valido) {
            ++c.invalidas;
            continue;
        }
        if (!chamada) {
            const qlonglong chave = v.first().toLongLong();
            if (chaves.contains(chave)) {
                ++c.duplicadas;
                continue;
            }
            chaves.insert(chave);
        }
        linhas.append(std::move(v));
    }

    QStringList colunas;
    for (const Campo& campo : a.campos)
        colunas << campo.coluna;
    Transacao transacao(banco);
    ErroBanco e;
    // The table is emptied only when there is something to insert, so a selection that gives no
    // rows never empties it.
    if (chamada && pedido.apagaAntes[k] && !linhas.isEmpty())
        e = banco.executa(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(a.tabela)));
    // Batches of 500 rows: 1200 rows go in as 500, 500 and 200; the first error stops the loop.
    for (qsizetype i = 0; !e && i < linhas.size(); i += 500)
        e = banco.insereLinhas(QString::fromLatin1(a.tabela), colunas, linhas.mid(i, 500));
    if (!e)
        e = transacao.confirma();
    // On failure nothing of the file stays; the skip counts are cleared and importadas stays 0, so
    // the summary shows only the error.
    if (e) {
        transacao.desfaz();
        c.erro = e.descricao;
        c.duplicadas = c.invalidas = 0;
        return c;
    }
    c.importadas = int(linhas.size());
    return c;
}

bool ImportaDados::importa(const PedidoImportacao& pedido, Mensagens& m,
                           std::array<ContagemImportacao, 4>* saida)
{
    *saida = {};
    bool algum = false;
    // A name made only of blanks counts as no file.
    for (const QString& a : pedido.arquivos)
        algum = algum || !a.trimmed().isEmpty();
    if (!algum) {
        m.mostra(QStringLiteral("Informar ao menos um arquivo para importação"), Mensagens::Icone::Aviso);
        return false;
    }
    m.ocupado(true);
    for (Tipo t : Tipos)
        if (!pedido.arquivos[size_t(t)].trimmed().isEmpty())
            (*saida)[size_t(t)] = importaArquivo(pedido, t);
    m.ocupado(false);
    // Shown even when some files failed; each failure appears on its own line of the summary.
    m.mostra(QStringLiteral("Termino normal de importação\n\n") + resumo(*saida),
             Mensagens::Icone::Informacao);
    return true;
}

QString ImportaDados::resumo(const std::array<ContagemImportacao, 4>& contagens)
{
    QStringList linhas;
    for (Tipo t : Tipos) {
        const ContagemImportacao& c = contagens[size_t(t)];
        if (!c.importado)
            continue;
        // Example line: "Arquivo Ramais (X.DBF): 10 importado(s), 3 ignorado(s) (2 com chave já
        // cadastrada, 1 com valor inválido)".
        QString l = QStringLiteral("%1 (%2): ").arg(Titulos[int(t)], c.arquivo);
        if (!c.erro.isEmpty()) {
            l += QStringLiteral("não importado (%1)").arg(c.erro);
        } else {
            l += QStringLiteral("%1 importado(s), %2 ignorado(s)").arg(c.importadas).arg(c.ignoradas());
            QStringList motivos;
            if (c.duplicadas > 0)
                motivos << QStringLiteral("%1 com chave já cadastrada").arg(c.duplicadas);
            if (c.invalidas > 0)
                motivos << QStringLiteral("%1 com valor inválido").arg(c.invalidas);
            if (!motivos.isEmpty())
                l += QStringLiteral(" (%1)").arg(motivos.join(QStringLiteral(", ")));
        }
        linhas << l;
    }
    return linhas.join(QLatin1Char('\n'));
}

} // namespace quelta::backup
