/*
 * Copies selected call, department and extension tables into dBase files in a chosen folder, then
 * optionally deletes the saved calls from the database. executa confirms the request with the user
 * through Mensagens and installs the templates. It copies each target (the file already there, or
 * the template when it is to be replaced) to a "_novo" copy, and fills each copy through previa
 * and gravaLinhas, which reads every value back. Only then are all copies renamed over their
 * files. Deleting calls runs last, in the transaction opened before the rows were read, and is
 * undone unless the deleted count matches the rows saved.
 */
#include "utilities/Backup.h"

#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Dbase.h"
#include "data/Money.h"
#include "data/Valores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace quelta::backup {

namespace {

// Title of every error message box.
const QString Erro = QStringLiteral("Erro");

// Columns follow campos order, so row values line up by index with the file columns in
// gravaLinhas.
QString colunasSelect(Tipo tipo)
{
    QStringList c;
    for (const Campo& campo : arquivo(tipo).campos)
        c << campo.coluna;
    return c.join(QStringLiteral(", "));
}

// Department files are keyed by SETOR; extension files by RAMAL.
QString colunaChave(Tipo tipo)
{
    return tipo == Tipo::Setores ? QStringLiteral("SETOR") : QStringLiteral("RAMAL");
}

// A value of the table as the file column takes it.
QVariant paraDbase(const Campo& c, const QVariant& v)
{
    // Class flags are handled first, so a null flag reaches the file as false rather than as an
    // empty value.
    if (c.classe)
        return classeParaDbase(v);
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (c.dbase.tipo) {
    case 'D':
        return DataDoBanco(v);
    case 'N':
        if (c.dbase.decimais == 0)
            return v.toLongLong();
        // Cost values pass through Money before becoming a double; other decimals convert
        // directly.
        if (c.coluna == QLatin1String("CUSTO"))
            return Money::fromVariant(v).toDouble();
        return v.toDouble();
    default:
        return v.toString();
    }
}

// Whether the file gave back what was written.
bool igual(const Campo& c, const QVariant& escrito, const QVariant& lido)
{
    const bool nuloE = !escrito.isValid() || escrito.isNull();
    const bool nuloL = !lido.isValid() || lido.isNull();
    switch (c.dbase.tipo) {
    case 'C':
        // Written text is trimmed before comparing, while the text read back is compared as the
        // library returns it.
        return (nuloE ? QString() : escrito.toString().trimmed()) == (nuloL ? QString() : lido.toString());
    case 'L':
        // A null logical read back counts as false.
        return escrito.toBool() == (nuloL ? false : lido.toBool());
    case 'D':
        return nuloE == nuloL && (nuloE || escrito.toDate() == lido.toDate());
    default:
        if (nuloE || nuloL)
            return nuloE == nuloL;
        if (c.dbase.decimais == 0)
            return escrito.toLongLong() == lido.toLongLong();
        // Decimals are compared after scaling to whole units of the last place. Example: with 4
        // places, 12.34567 scales to 123456.7 and rounds to 123457; a read-back 12.3457 also gives
        // 123457, so the two match.
        const double escala = std::pow(10.0, c.dbase.decimais);
        return std::llround(escrito.toDouble() * escala) == std::llround(lido.toDouble() * escala);
    }
}

// Appends `linhas` to the file at `caminho` and reads them back.
ErroBanco gravaLinhas(Tipo tipo, const QString& caminho, const Registros& linhas)
{
    const Arquivo& a = arquivo(tipo);
    QList<QVariantList> escritas;
    int antes = 0;
    {
        // The writable table lives in this block so it is closed before the file is reopened to
        // read back.
        TabelaDbase t;
        if (const ErroBanco e = TabelaDbase::abreArquivo(caminho, &t, true))
            return e;
        // A file of another layout is refused, because values are written by column position.
        if (!mesmaEstrutura(t, tipo))
            return ErroBanco::generico(
                QStringLiteral("As colunas de %1 não são as do modelo.").arg(QString::fromLatin1(a.nome)));
        // Existing rows are counted so the appended ones are found from index antes on.
        antes = t.linhas();
        escritas.reserve(linhas.contagem());
        for (const QVariantList& linha : linhas.linhas()) {
            QVariantList v;
            v.reserve(a.campos.size());
            // value(i) gives a null QVariant for a missing column, which reaches the file as empty
            // (or false for a class flag).
            for (int i = 0; i < a.campos.size(); ++i)
                v << paraDbase(a.campos.at(i), linha.value(i));
            if (const ErroBanco e = t.acrescenta(v))
                return e;
            escritas.append(std::move(v));
        }
    }
    TabelaDbase t;
    if (const ErroBanco e = TabelaDbase::abreArquivo(caminho, &t))
        return e;
    // Example: 3 rows before and 5 written must read back as 8; otherwise the message reports how
    // many came back.
    if (t.linhas() != antes + escritas.size())
        return ErroBanco::generico(QStringLiteral("%1 linha(s) gravada(s), %2 lida(s) de volta.")
                                       .arg(escritas.size())
                                       .arg(t.linhas() - antes));
    for (int l = 0; l < escritas.size(); ++l)
        for (int i = 0; i < a.campos.size(); ++i)
            if (!igual(a.campos.at(i), escritas.at(l).at(i), t.valor(antes + l, i)))
                return ErroBanco::generico(
                    QStringLiteral("O valor \"%1\" da coluna %2 não coube no arquivo.")
                        .arg(escritas.at(l).at(i).toString(), a.campos.at(i).dbase.nome));
    return {};
}

// The copy a file is written to before it takes the file's place; the dBase
// library only opens names ending in ".dbf".
QString novo(const QString& caminho)
{
    const QFileInfo f(caminho);
    // Example: "/bk/BKSAIDA.DBF" becomes "/bk/BKSAIDA_novo.DBF"; completeBaseName keeps any dots
    // before the last one.
    return f.dir().filePath(f.completeBaseName() + QStringLiteral("_novo.") + f.suffix());
}

} // namespace

QString condicaoChamadas(const Filtro& filtro, QVariantList* parametros)
{
    // Rows without an extension are always excluded. Each date bound adds a placeholder and its
    // value in the same order. The delete reuses this condition, so it covers the same rows the
    // backup read.
    QString sql = QStringLiteral("RAMAL IS NOT NULL");
    if (filtro.dataInicio) {
        sql += QStringLiteral(" AND DATA >= ?");
        *parametros << DataParaBanco(*filtro.dataInicio);
    }
    if (filtro.dataFim) {
        sql += QStringLiteral(" AND DATA <= ?");
        *parametros << DataParaBanco(*filtro.dataFim);
    }
    return sql;
}

Backup::Backup(Ambiente& ambiente) : m_ambiente(ambiente) {}

ErroBanco Backup::datas(Tipo tipo, QList<QDate>* saida) const
{
    saida->clear();
    Registros r;
    const ErroBanco e = m_ambiente.banco().consulta(
        QStringLiteral("SELECT DISTINCT DATA FROM %1 WHERE RAMAL IS NOT NULL ORDER BY DATA")
            .arg(QString::fromLatin1(arquivo(tipo).tabela)),
        {}, &r);
    // Values that do not convert to a valid date are skipped; the query's error is still returned.
    for (const QVariantList& l : r.linhas())
        if (const QDate d = DataDoBanco(l.value(0)); d.isValid())
            saida->append(d);
    return e;
}

ErroBanco Backup::codigos(Tipo tipo, QList<qlonglong>* saida) const
{
    saida->clear();
    Registros r;
    const QString chave = colunaChave(tipo);
    const ErroBanco e = m_ambiente.banco().consulta(
        QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
            .arg(chave, QString::fromLatin1(arquivo(tipo).tabela)),
        {}, &r);
    for (const QVariantList& l : r.linhas())
        saida->append(l.value(0).toLongLong());
    return e;
}

ErroBanco Backup::previa(Tipo tipo, const Filtro& filtro, Registros* saida) const
{
    QVariantList p;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ")
                      .arg(colunasSelect(tipo), QString::fromLatin1(arquivo(tipo).tabela));
    // Calls are filtered by date; departments and extensions by an optional range of their key.
    if (ehChamada(tipo)) {
        sql += condicaoChamadas(filtro, &p) + QStringLiteral(" ORDER BY DATA, HORA, RAMAL");
    } else {
        const QString chave = colunaChave(tipo);
        sql += chave + QStringLiteral(" IS NOT NULL");
        if (filtro.codigoInicio) {
            sql += QStringLiteral(" AND %1 >= ?").arg(chave);
            p << *filtro.codigoInicio;
        }
        if (filtro.codigoFim) {
            sql += QStringLiteral(" AND %1 <= ?").arg(chave);
            p << *filtro.codigoFim;
        }
        sql += QStringLiteral(" ORDER BY ") + chave;
    }
    return m_ambiente.banco().consulta(sql, p, saida);
}

QString Backup::normalizaPasta(const QString& texto) const
{
    QString p = texto.trimmed();
    if (p.isEmpty())
        return m_ambiente.pastaPrograma();
    // Trailing separators are removed one at a time, but a single character is kept, so "/" stays.
    // Empty text means the program folder.
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

Resultado Backup::executa(const Pedido& pedido, Mensagens& m)
{
    Resultado r;
    bool algum = false;
    bool apagaArquivo = false;
    // Only a selected file's apagaArquivo counts; an unselected file's setting is ignored.
    for (Tipo t : Tipos) {
        algum = algum || pedido.filtro(t).marcado;
        apagaArquivo = apagaArquivo || (pedido.filtro(t).marcado && pedido.filtro(t).apagaArquivo);
    }
    if (!algum) {
        m.mostra(QStringLiteral("Nenhum arquivo foi selecionado para Backup. Verifique !"),
                 Mensagens::Icone::Aviso);
        return r;
    }
    if (!m.pergunta(QStringLiteral("Confirma a geração do Backup ?")))
        return r;
    const QString pasta = pedido.pasta.trimmed();
    if (pasta.isEmpty()) {
        m.mostra(QStringLiteral("Favor informar o diretório para Backup"), Mensagens::Icone::Aviso);
        r.fim = Resultado::Fim::FocoPasta;
        return r;
    }
    // The folders are compared by absolute path and, when the target exists, by canonical path.
    // This also catches a link to the program folder, or another spelling of it.
    const QString programa = QFileInfo(m_ambiente.pastaPrograma()).absoluteFilePath();
    if (QFileInfo(pasta).absoluteFilePath() == programa ||
        (QFileInfo::exists(pasta) &&
         QFileInfo(pasta).canonicalFilePath() == QFileInfo(programa).canonicalFilePath())) {
        m.mostra(QStringLiteral("O backup deve ser feito em um diretório diferente da aplicação."),
                 Mensagens::Icone::Aviso);
        r.fim = Resultado::Fim::FocoPasta;
        return r;
    }
    // The old files are replaced only once the new ones are complete.
    if (apagaArquivo && !m.pergunta(QStringLiteral("Confirma deleção dos dados dos arquivos selecionados.")))
        return r;
    QDir dir(pasta);
    if (!dir.exists()) {
        if (!m.pergunta(QStringLiteral("Diretório não existe. Deseja cria-lo ?")))
            return r;
        if (!QDir().mkpath(pasta)) {
            m.mostra(QStringLiteral("Diretório inválido, ou problemas ao cria-lo."), Mensagens::Icone::Erro,
                     Erro);
            r.fim = Resultado::Fim::Falhou;
            return r;
        }
    }
    // From here on, any early return reports Falhou.
    r.fim = Resultado::Fim::Falhou;
    if (const ErroBanco e = instalaModelos(m_ambiente.pastaPrograma())) {
        m_ambiente.TrataErro(QStringLiteral("frmBackup - Backup"), e);
        return r;
    }

    QStringList copias, finais;
    auto limpa = [&copias] {
        for (const QString& c : copias)
            QFile::remove(c);
    };
    // The copies, from the file already there or from the template.
    for (Tipo t : Tipos) {
        const Filtro& f = pedido.filtro(t);
        if (!f.marcado)
            continue;
        const QString destino = dir.filePath(QString::fromLatin1(arquivo(t).nome));
        const QString existente = TabelaDbase::localiza(pasta, QString::fromLatin1(arquivo(t).nome));
        // Appending keeps the existing file as the source. Replacing it, or having no file, starts
        // from the empty template. The copy sits next to the file it will replace.
        const QString origem = !f.apagaArquivo && !existente.isEmpty()
                                   ? existente
                                   : caminhoModelo(m_ambiente.pastaPrograma(), t);
        const QString copia = novo(existente.isEmpty() ? destino : existente);
        // A leftover copy from an earlier run is removed first, since QFile::copy does not
        // overwrite an existing file.
        QFile::remove(copia);
        QFile fonte(origem);
        if (!fonte.copy(copia)) {
            m.mostra(QStringLiteral("Erro ao copiar o arquivo %1\n%2").arg(destino, fonte.errorString()),
                     Mensagens::Icone::Erro, Erro);
            limpa();
            return r;
        }
        // The copy is made owner-writable so rows can be appended even when its source was
        // read-only.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        copias << copia;
        finais << (existente.isEmpty() ? destino : existente);
    }

    Banco& banco = m_ambiente.banco();
    // The transaction opens before any row is read, so the later delete runs in the same
    // transaction as the reads.
    Transacao transacao(banco);
    int indice = 0;
    std::array<Registros, 4> linhas;
    for (Tipo t : Tipos) {
        if (!pedido.filtro(t).marcado)
            continue;
        // copias holds one entry per selected kind, in Tipos order, so a running index finds each
        // one.
        const QString copia = copias.at(indice++);
        ErroBanco e = previa(t, pedido.filtro(t), &linhas[size_t(t)]);
        if (!e)
            e = gravaLinhas(t, copia, linhas[size_t(t)]);
        if (e) {
            m.mostra(QStringLiteral("Erro ao gravar o arquivo %1\n%2")
                         .arg(QDir(pasta).filePath(QString::fromLatin1(arquivo(t).nome)), e.descricao),
                     Mensagens::Icone::Erro, Erro);
            limpa();
            return r;
        }
        // Each kind's rows are kept so the delete can compare its count with what was saved.
        r.gravadas[size_t(t)] = linhas[size_t(t)].contagem();
    }
    // Every file is complete: each takes its old one's place in one step.
    for (int i = 0; i < copias.size(); ++i) {
        // Renames start only after every copy was written and verified. A failure removes the
        // copies still at their temporary paths.
        if (std::rename(QFile::encodeName(copias.at(i)).constData(),
                        QFile::encodeName(finais.at(i)).constData()) != 0) {
            m.mostra(QStringLiteral("Erro ao copiar os arquivos."), Mensagens::Icone::Erro, Erro);
            limpa();
            return r;
        }
    }
    bool apagou = false;
    // Only the two call tables can be emptied, and only when the kind is both selected and marked
    // for deletion from the database.
    for (Tipo t : {Tipo::Saida, Tipo::Entrada}) {
        const Filtro& f = pedido.filtro(t);
        if (!f.marcado || !f.apagaProducao)
            continue;
        QVariantList p;
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                                .arg(QString::fromLatin1(arquivo(t).tabela), condicaoChamadas(f, &p));
        int afetadas = 0;
        ErroBanco e = banco.executa(sql, p, &afetadas);
        // A call stored since the rows were read is not in the file: it stays.
        if (!e && afetadas != linhas[size_t(t)].contagem())
            e = ErroBanco::generico(QStringLiteral("Chamadas novas chegaram durante o backup."));
        if (e) {
            // Undoing the transaction also restores a call table already emptied earlier in this
            // loop. The database keeps all its calls while the files stay written.
            transacao.desfaz();
            m.mostra(QStringLiteral("O backup foi gravado, mas as chamadas não foram apagadas do banco de "
                                    "dados.\n%1")
                         .arg(e.descricao),
                     Mensagens::Icone::Erro, Erro);
            return r;
        }
        r.apagadas[size_t(t)] = afetadas;
        apagou = true;
    }
    if (apagou) {
        if (const ErroBanco e = transacao.confirma()) {
            // A failed commit deletes nothing, so the reported counts go back to zero.
            r.apagadas = {};
            m.mostra(QStringLiteral("O backup foi gravado, mas as chamadas não foram apagadas do banco de "
                                    "dados.\n%1")
                         .arg(e.descricao),
                     Mensagens::Icone::Erro, Erro);
            return r;
        }
    }
    // This is also reached when nothing was deleted; the transaction is then never confirmed.
    r.fim = Resultado::Fim::Concluido;
    m.mostra(QStringLiteral("Backup efetuado com sucesso !"), Mensagens::Icone::Informacao);
    return r;
}

} // namespace quelta::backup
