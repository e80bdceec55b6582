/*
 * Watches the program folder for the reference packages listed in DefinicoesPacotes. Each package
 * is loaded only once two scans see the same size and time and its dBase header says it is
 * complete. Every load runs in one transaction. A table package is written as rows into its table;
 * the layout package is handed to the cargaPabx callback. Messages raised during a load are held
 * back and shown once the transaction ends. A file that loaded, was empty or was refused is
 * deleted, and a failed one is moved into PastaFalhas. m_vistos and m_presos carry what earlier
 * scans saw between calls of verifica.
 */
#include "tariff/PacotesReferencia.h"

#include "data/Banco.h"
#include "data/Dbase.h"
#include "data/TrataErro.h"
#include "data/VerificaPacote.h"
#include "tariff/InsercaoLote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace quelta {

const QString PacotesReferencia::PastaFalhas = QStringLiteral("pacotes-com-falha");

namespace {

QStringList lista(std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (const char* n : nomes)
        r << QString::fromLatin1(n);
    return r;
}

// Column names with a two-digit suffix: faixa("P_DEGR", 1, 4) gives P_DEGR01, P_DEGR02, P_DEGR03
// and P_DEGR04.
QStringList faixa(const char* prefixo, int de, int ate)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

// Messages of one package's turn, held back until its transaction is over:
// a box waits for the user, and the recorder must not wait on our lock meanwhile.
class MensagensAdiadas : public Mensagens
{
public:
    struct Mensagem
    {
        QString texto;
        Icone icone;
        QString titulo;
    };
    void mostra(const QString& texto, Icone icone, const QString& titulo) override
    {
        m_lista.append({texto, icone, titulo});
    }
    // While messages are held back, every question is answered no.
    bool pergunta(const QString&, const QString&) override { return false; }
    // turno uses this text as the reason for a result that gave none.
    QString ultimoTexto() const { return m_lista.isEmpty() ? QString() : m_lista.last().texto; }
    void repassa(Mensagens& destino) const
    {
        for (const Mensagem& m : m_lista)
            destino.mostra(m.texto, m.icone, m.titulo);
    }

private:
    QList<Mensagem> m_lista;
};

// A dBase file declares its row count and sizes up front: a file shorter than
// that is still being copied. A file without a dBase header is complete as it
// is (the structure check will refuse it); only an empty file waits.
bool completo(const QString& caminho, qint64 tamanho)
{
    // An empty file is still waiting for its copy to begin.
    if (tamanho == 0)
        return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray c = f.read(32);
    // With fewer than 32 bytes there is no header to trust, so the file counts as complete and is
    // left to the structure check.
    if (c.size() < 32)
        return true;
    auto u8 = [&](int i) { return quint64(quint8(c.at(i))); };
    // Little-endian fields of the dBase header: bytes 4 to 7 hold the row count, bytes 8 and 9 the
    // header size, and bytes 10 and 11 the row size.
    const quint64 linhas = u8(4) | (u8(5) << 8) | (u8(6) << 16) | (u8(7) << 24);
    const quint64 cabecalho = u8(8) | (u8(9) << 8);
    const quint64 registro = u8(10) | (u8(11) << 8);
    // Sizes that cannot belong to a real header mean the file is not dBase, so it is not kept
    // waiting.
    if (cabecalho < 33 || registro < 1)
        return true;
    // For example, a 33-byte header and 10 rows of 20 bytes need 233 bytes, so a 200-byte file is
    // still being copied.
    return quint64(tamanho) >= cabecalho + linhas * registro;
}

QString plural(int n, const char* singular, const char* varios)
{
    // plural(1, "linha", "linhas") gives "1 linha"; any other count takes the plural form.
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : varios));
}

} // namespace

const QList<DefinicaoPacote>& DefinicoesPacotes()
{
    static const QList<DefinicaoPacote> definicoes = [] {
        QList<DefinicaoPacote> d;
        // An empty table name sends CONFIG.DBF to carregaLayout rather than to row insertion.
        // verifica skips it when no cargaPabx callback is set.
        d.append({QStringLiteral("CONFIG.DBF"),
                  QStringLiteral("PABX"),
                  QStringLiteral("CargaPabx"),
                  QString(),
                  true,
                  {},
                  QString(),
                  QString(),
                  false});
        d.append({QStringLiteral("PREST.DBF"), QStringLiteral("PREST"), QStringLiteral("CargaPrest"),
                  QStringLiteral("tarprest"), true,
                  lista({"P_NOME", "P_CODIGO", "P_DEGRDC"}) + faixa("P_DEGR", 1, 4) +
                      lista({"P_CEL", "P_PRIMP", "P_VC2", "P_VC3", "P_VC1ESP", "P_FAZDDI"}) +
                      faixa("P_DDD", 1, 15) +
                      lista({"P_PRESTIPO", "P_ESTADON", "P_ESTADOR", "P_OESTADOR", "P_OESTADON", "P_VC2N",
                             "P_VC3N", "P_VC2R", "P_VC3R", "P_HORARIOI", "P_HORARIOF", "P_SERVICOS",
                             "P_DEGRIC", "P_DEGRRD", "P_DEGRMR"}),
                  QStringLiteral("Não há Prestadoras para atualizar."),
                  QStringLiteral("Erro ao atualizar dados da Prestadora."), false});
        d.append({QStringLiteral("tarhora.DBF"), QStringLiteral("HORA"), QStringLiteral("CargaHora"),
                  QStringLiteral("tarhora"), true,
                  lista({"h_prestado", "h_tipo_dia", "h_hinicio", "h_hfim", "h_taxa"}),
                  QStringLiteral("Não há Horas para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de Horas."), true});
        d.append({QStringLiteral("tartaxas.DBF"), QStringLiteral("TAXA"), QStringLiteral("CargaTaxa"),
                  QStringLiteral("tartaxas"), false,
                  lista({"tx_degrau", "tx_fator", "tx_fatout", "tx_minutos", "tx_acresc", "tx_taxa"}),
                  QStringLiteral("Não há Taxas para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de Taxas."), false});
        d.append({QStringLiteral("tarlocs.DBF"), QStringLiteral("LOCS"), QStringLiteral("CargaLocs"),
                  QStringLiteral("tarlocs"), true, lista({"chave", "degrau", "numl", "area"}),
                  QStringLiteral("Não há prefixos brasil para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de prefixos brasil."), false});
        d.append({QStringLiteral("tarlocal.DBF"), QStringLiteral("TLOCAL"), QStringLiteral("CargaTarlocal"),
                  QStringLiteral("tarlocal"), true,
                  lista({"L_TIPO", "L_HINICIO", "L_HFIM", "L_PULSO", "L_TARIFA", "L_DESC", "L_NOME"}),
                  QStringLiteral("Não há registros para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de Tarlocal."), false});
        d.append({QStringLiteral("tareslr.DBF"), QStringLiteral("ESLR"), QStringLiteral("CargaEslr"),
                  QStringLiteral("tareslr"), false, lista({"estacao", "numl", "tipo", "ddd_e"}),
                  QStringLiteral("Não há prefixos locais para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de prefixos locais."), false});
        d.append({QStringLiteral("tarddi.DBF"), QStringLiteral("DDI"), QStringLiteral("CargaDDI"),
                  QStringLiteral("tarddi"), true,
                  lista({"DDI_PRESTA", "DDI_DG", "DDI_REGIAO", "DDI_IDESC", "DDI_FDESC", "DDI_NPMIN",
                         "DDI_RPMIN", "DDI_NADC", "DDI_RADC"}),
                  QStringLiteral("Não há prefixos internacionais para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de prefixos internacionais."), false});
        d.append({QStringLiteral("tarcddi.DBF"), QStringLiteral("CDI"), QStringLiteral("CargaCDDI"),
                  QStringLiteral("tarcddi"), true,
                  lista({"PAIS", "AREA", "GRUPO", "DDI_NUM", "CHAVE", "GRUPO2"}),
                  QStringLiteral("Não há prefixos internacionais para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de prefixos internacionais."), false});
        d.append({QStringLiteral("tarnoml.DBF"), QStringLiteral("NOM"), QStringLiteral("CargaNoml"),
                  QStringLiteral("tarnoml"), true,
                  lista({"NUML", "NOME", "UF", "LATITUDE", "LONGITUDE", "HEMISFERIO", "CAPITAL", "REGIAO"}),
                  QStringLiteral("Não há Nome de cidades para atualizar."),
                  QStringLiteral("Erro ao atualizar dados de NOme de cidade."), false});
        return d;
    }();
    return definicoes;
}

// For example, "PREST.DBF: carregado, 3 linhas". A failed file that was moved aside also names
// where it went.
QString ResultadoPacote::descricao() const
{
    QString t = arquivo + QStringLiteral(": ");
    switch (situacao) {
    case Situacao::Carregado:
        t += QStringLiteral("carregado, ") + plural(linhas, "linha", "linhas");
        if (ignoradas > 0)
            t += QStringLiteral(" (%1 de prestadoras que não estão cadastradas, ignoradas)")
                     .arg(plural(ignoradas, "linha", "linhas"));
        return t;
    case Situacao::Vazio:
        return t + QStringLiteral("vazio: ") + motivo;
    case Situacao::Recusado:
        return t + QStringLiteral("recusado: ") + motivo;
    case Situacao::Falhou:
        t += QStringLiteral("falhou: ") + motivo;
        if (!guardadoEm.isEmpty())
            t += QStringLiteral("; arquivo guardado em ") + guardadoEm;
        return t;
    case Situacao::Adiado:
        return t + QStringLiteral("adiado: ") + motivo;
    case Situacao::Aguardando:
        return t + QStringLiteral("aguardando: ") + motivo;
    }
    return t;
}

PacotesReferencia::PacotesReferencia(Banco& banco, RelatorErros& erros, QString pastaPrograma,
                                     const Relogio& relogio)
    : m_banco(banco), m_erros(erros), m_pasta(std::move(pastaPrograma)), m_relogio(relogio)
{
}

QList<ResultadoPacote> PacotesReferencia::verifica()
{
    QList<ResultadoPacote> resultados;
    // A message box of this scan lets the timer tick again; that tick waits its turn.
    if (m_emAndamento)
        return resultados;
    m_emAndamento = true;
    struct Fim
    {
        bool& f;
        ~Fim() { f = false; }
    } fim{m_emAndamento};

    const QDir dir(m_pasta);
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name);
    for (const DefinicaoPacote& def : DefinicoesPacotes()) {
        // The layout package has no table and needs the cargaPabx callback.
        if (def.tabela.isEmpty() && !cargaPabx)
            continue;
        QString nome;
        // The file name is matched regardless of case, and the key is uppercase, so PREST.DBF and
        // prest.dbf share one state.
        for (const QString& a : arquivos)
            if (a.compare(def.arquivo, Qt::CaseInsensitive) == 0) {
                nome = a;
                break;
            }
        const QString chave = def.arquivo.toUpper();
        // Once the file is gone, its history is dropped, so a new copy starts the two-scan wait
        // from scratch.
        if (nome.isEmpty()) {
            m_vistos.remove(chave);
            m_presos.remove(chave);
            continue;
        }
        const QString caminho = dir.filePath(nome);
        const QFileInfo info(caminho);
        const Observacao agora{info.size(), info.lastModified()};
        // A file that stayed in the folder after a final outcome is left alone until its size or
        // modification time changes.
        if (m_presos.contains(chave)) {
            if (m_presos.value(chave) == agora)
                continue;
            m_presos.remove(chave);
        }
        // Loaded only once it has looked the same on two ticks in a row, and
        // holds every row its header announces: never half-copied.
        const bool estavel = m_vistos.contains(chave) && m_vistos.value(chave) == agora;
        // The first scan only records size and time; the next one that sees the same pair may load
        // the file.
        m_vistos.insert(chave, agora);
        if (!estavel || !completo(caminho, agora.tamanho)) {
            ResultadoPacote r;
            r.arquivo = nome;
            r.motivo = QStringLiteral("o arquivo ainda está sendo copiado");
            resultados << r;
            continue;
        }

        ResultadoPacote r = turno(def, caminho);
        switch (r.situacao) {
        case ResultadoPacote::Situacao::Carregado:
        case ResultadoPacote::Situacao::Vazio:
        case ResultadoPacote::Situacao::Recusado:
            retira(&r, caminho);
            break;
        case ResultadoPacote::Situacao::Falhou:
            guarda(&r, caminho);
            break;
        case ResultadoPacote::Situacao::Adiado:
        case ResultadoPacote::Situacao::Aguardando:
            break;
        }
        // A deferred load keeps its observation, so the next scan retries at once if the file is
        // unchanged. Any other outcome must be seen twice again. It is parked if the file could
        // not be removed or moved.
        if (r.situacao != ResultadoPacote::Situacao::Adiado) {
            m_vistos.remove(chave);
            if (QFile::exists(caminho))
                m_presos.insert(chave, agora);
            m_erros.GravaLog(QStringLiteral("Pacote ") + r.descricao());
        }
        resultados << r;
        if (aoConcluir)
            aoConcluir(r);
    }
    return resultados;
}

ResultadoPacote PacotesReferencia::turno(const DefinicaoPacote& def, const QString& caminho)
{
    // The user-facing sink is marked busy for the whole load, and the held-back messages reach it
    // only after ocupado(false).
    Mensagens& destino = m_erros.mensagens();
    MensagensAdiadas adiadas;
    RelatorErros erros(adiadas, m_erros.arquivoLog(), m_relogio);
    destino.ocupado(true);

    const QString nome = QFileInfo(caminho).fileName();
    ResultadoPacote r;
    // The structure check gets the lowercase file name.
    if (!VerificaPacote(nome.toLower(), def.tipo, m_pasta)) {
        r.situacao = ResultadoPacote::Situacao::Recusado;
        r.motivo = QStringLiteral("não tem a estrutura de um pacote %1").arg(def.tipo);
    } else if (def.tabela.isEmpty()) {
        r = carregaLayout(def, caminho, erros);
    } else {
        r = carregaTabela(def, caminho, erros);
    }
    r.arquivo = nome;
    // Outcomes other than Carregado that set no reason take the last held-back message, with
    // whitespace collapsed.
    if (r.motivo.isEmpty() && r.situacao != ResultadoPacote::Situacao::Carregado)
        r.motivo = adiadas.ultimoTexto().simplified();

    destino.ocupado(false);
    adiadas.repassa(destino);
    return r;
}

ResultadoPacote PacotesReferencia::carregaTabela(const DefinicaoPacote& def, const QString& caminho,
                                                 RelatorErros& erros)
{
    const QString rotulo = def.carga + QStringLiteral(" - execmanutencao");
    ResultadoPacote r;
    // The lambda reports through the held-back reporter, marks the result as failed and returns a
    // copy to return at once.
    auto falha = [&](const ErroBanco& e) {
        erros.TrataErro(rotulo, e);
        r.situacao = ResultadoPacote::Situacao::Falhou;
        r.motivo = e.descricao;
        return r;
    };

    TabelaDbase t;
    if (ErroBanco e = TabelaDbase::abreArquivo(caminho, &t))
        return falha(e);
    // Every column is checked before anything is written.
    QList<int> indices;
    for (const QString& coluna : def.colunas) {
        const int i = t.indice(coluna);
        if (i < 0)
            return falha(
                ErroBanco::generico(QStringLiteral("O pacote não tem a coluna %1.").arg(coluna.toUpper())));
        indices << i;
    }

    QList<int> linhas;
    linhas.reserve(t.linhas());
    // Rows whose H_PRESTADO is not a number, or names a carrier code missing from tarprest, are
    // skipped and counted in ignoradas.
    if (def.filtraPrestadoras) {
        Registros prestadoras;
        if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT P_CODIGO FROM tarprest"), {}, &prestadoras))
            return falha(e);
        QSet<qint64> codigos;
        for (const QVariantList& l : prestadoras.linhas())
            if (!l.at(0).isNull())
                codigos.insert(l.at(0).toLongLong());
        const int coluna = t.indice(QStringLiteral("H_PRESTADO"));
        for (int l = 0; l < t.linhas(); ++l) {
            bool ok = false;
            const qint64 codigo = t.valor(l, coluna).toString().trimmed().toLongLong(&ok);
            if (ok && codigos.contains(codigo))
                linhas << l;
            else
                ++r.ignoradas;
        }
    } else {
        for (int l = 0; l < t.linhas(); ++l)
            linhas << l;
    }
    // With nothing to write, the table is left untouched and the file counts as empty.
    if (linhas.isEmpty()) {
        erros.mensagens().mostra(QStringLiteral("Avise administrador do sistema !\n") + def.textoVazio,
                                 Mensagens::Icone::Erro);
        r.situacao = ResultadoPacote::Situacao::Vazio;
        r.motivo = def.textoVazio;
        return r;
    }

    // All or nothing: the old rows stay until every new one is in.
    Transacao transacao(m_banco);
    // A transaction that cannot start postpones the package, and the file stays for a later scan.
    if (!transacao.iniciada()) {
        r.situacao = ResultadoPacote::Situacao::Adiado;
        r.motivo = QStringLiteral("o banco de dados está ocupado com outra operação");
        return r;
    }
    // Replacing packages clear the whole table inside the transaction, so a rollback brings the
    // old rows back.
    if (def.substitui)
        if (ErroBanco e = m_banco.executa(QStringLiteral("DELETE FROM %1").arg(def.tabela))) {
            transacao.desfaz();
            return falha(e);
        }
    InsercaoEmLote insercao(m_banco, def.tabela, def.colunas);
    ErroBanco recusa;
    // The loop stops at the first refused row. Row numbers passed on are 1-based positions in the
    // package file, not in the filtered list.
    for (int n = 0; n < linhas.size() && recusa.ok(); ++n) {
        QVariantList valores;
        valores.reserve(indices.size());
        for (int i : indices)
            valores << t.valor(linhas.at(n), i);
        recusa = insercao.acrescenta(valores, linhas.at(n) + 1);
    }
    if (recusa.ok())
        recusa = insercao.conclui();
    // An error not tied to a row, where linhaRecusada is negative, is a plain failure. A refused
    // row is reported below with its number.
    if (recusa && insercao.linhaRecusada() < 0) {
        transacao.desfaz();
        return falha(recusa);
    }
    if (recusa) {
        transacao.desfaz();
        erros.mensagens().mostra(def.textoFalha, Mensagens::Icone::Aviso);
        erros.GravaLog(QStringLiteral("%1: linha %2 do pacote %3 recusada: %4")
                           .arg(rotulo)
                           .arg(insercao.linhaRecusada())
                           .arg(QFileInfo(caminho).fileName(), recusa.descricao));
        r.situacao = ResultadoPacote::Situacao::Falhou;
        r.motivo =
            QStringLiteral("linha %1 recusada: %2").arg(insercao.linhaRecusada()).arg(recusa.descricao);
        return r;
    }
    if (ErroBanco e = transacao.confirma())
        return falha(e);
    r.situacao = ResultadoPacote::Situacao::Carregado;
    // This counts the rows written, excluding any ignored by the carrier filter.
    r.linhas = int(linhas.size());
    return r;
}

ResultadoPacote PacotesReferencia::carregaLayout(const DefinicaoPacote& def, const QString& caminho,
                                                 RelatorErros& erros)
{
    ResultadoPacote r;
    int linhas = 0;
    {
        TabelaDbase t;
        if (ErroBanco e = TabelaDbase::abreArquivo(caminho, &t)) {
            erros.TrataErro(def.carga + QStringLiteral(" - execmanutencao"), e);
            r.situacao = ResultadoPacote::Situacao::Falhou;
            r.motivo = e.descricao;
            return r;
        }
        linhas = t.linhas();
    }
    // The layout is written in several steps; one transaction makes them one change.
    Transacao transacao(m_banco);
    if (!transacao.iniciada()) {
        r.situacao = ResultadoPacote::Situacao::Adiado;
        r.motivo = QStringLiteral("o banco de dados está ocupado com outra operação");
        return r;
    }
    // The callback reports its own messages and gives no reason, so turno takes the last message.
    // A package with no rows counts as empty rather than failed.
    if (!cargaPabx(erros)) {
        transacao.desfaz();
        r.situacao = linhas == 0 ? ResultadoPacote::Situacao::Vazio : ResultadoPacote::Situacao::Falhou;
        return r;
    }
    if (ErroBanco e = transacao.confirma()) {
        erros.TrataErro(def.carga + QStringLiteral(" - execmanutencao"), e);
        r.situacao = ResultadoPacote::Situacao::Falhou;
        r.motivo = e.descricao;
        return r;
    }
    // The layoutCarregado notice comes only after the commit, so any reader sees the new layout.
    if (layoutCarregado)
        layoutCarregado();
    r.situacao = ResultadoPacote::Situacao::Carregado;
    // The layout counts as one row whatever the file holds.
    r.linhas = 1;
    return r;
}

void PacotesReferencia::retira(ResultadoPacote* r, const QString& caminho)
{
    if (QFile::remove(caminho))
        return;
    // A file we cannot delete would be loaded again on every tick.
    guarda(r, caminho);
}

void PacotesReferencia::guarda(ResultadoPacote* r, const QString& caminho)
{
    const QDir dir(m_pasta);
    const QString nome = QFileInfo(caminho).fileName();
    const QString base = m_relogio.agora().toString(QStringLiteral("yyyyMMdd-HHmmss-")) + nome;
    QString relativo = PastaFalhas + QLatin1Char('/') + base;
    // Name clashes get a counter in front, starting at 2, so 2-<stamp><name> comes after
    // <stamp><name>.
    for (int n = 2; QFile::exists(dir.filePath(relativo)); ++n)
        relativo = PastaFalhas + QLatin1Char('/') + QStringLiteral("%1-%2").arg(n).arg(base);
    if (dir.mkpath(PastaFalhas) && QFile::rename(caminho, dir.filePath(relativo))) {
        r->guardadoEm = relativo;
    } else {
        // If the move fails, guardadoEm stays empty and the file stays in the folder. verifica
        // then parks it until it changes.
        m_erros.GravaLog(
            QStringLiteral("Pacote %1: não foi possível retirar o arquivo da pasta do programa.").arg(nome));
    }
}

} // namespace quelta
