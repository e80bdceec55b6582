/*
 * Runs a report definition against the database and turns it into a stream of bands. `prepara`
 * reads the definition, resolves the named values and opens a consistent read. `proxima` then
 * yields bands one at a time from an EstadoGerador kept by the caller, so the layout can copy it
 * at page starts and replay from there. Table parts read rows through FonteLinhas, spot group
 * breaks by comparing keys, add up sums per level and queue headers, details, footers and a grand
 * total. The other parts queue text, frame or signature bands. Cell formatting, percentages of
 * part totals and {marca} substitution happen here too.
 */
#include "reports/Execucao.h"

#include "data/Banco.h"
#include "data/Money.h"
#include "data/Valores.h"
#include "reports/Formatos.h"

#include <QRegularExpression>

namespace quelta::relatorios {

// Rows of one query. A small result (a summary, a register) is kept after
// its first reading, so the second pass and the preview read it from memory;
// a large one is read again from the database instead of being held.
class FonteLinhas
{
public:
    // Results with more rows than this are not cached, and are read from the database again on
    // each pass.
    static constexpr int LimiteMemoria = 20000;

    FonteLinhas(const LeituraConsistente& leitura, QString sql, QVariantList parametros)
        : m_leitura(leitura), m_sql(std::move(sql)), m_parametros(std::move(parametros))
    {
    }

    // Opens the cursor from the first row; the position restarts at 0.
    ErroBanco abre()
    {
        m_posicao = 0;
        ErroBanco e = m_cursor.abre(m_leitura, m_sql, m_parametros);
        if (e.ok())
            m_campos = m_cursor.campos();
        m_aberta = e.ok();
        return e;
    }

    const QStringList& campos() const { return m_campos; }
    qint64 posicao() const { return m_posicao; }

    // Leaves the source so that the next row read is row `alvo` (from 0).
    ErroBanco vaiPara(qint64 alvo)
    {
        if (m_completa) {
            m_posicao = alvo;
            return {};
        }
        if (!m_aberta || alvo < m_posicao) {
            m_guardando = false;
            m_guardadas.clear();
            if (ErroBanco e = abre())
                return e;
        }
        const QVariantList* l = nullptr;
        while (m_posicao < alvo && proxima(&l)) {
        }
        return m_cursor.erro();
    }

    // The row pointer stays valid until the next read on the cursor, or as long as the cache
    // exists.
    bool proxima(const QVariantList** linha)
    {
        if (m_completa) {
            if (m_posicao >= m_guardadas.size())
                return false;
            *linha = &m_guardadas.at(m_posicao++);
            return true;
        }
        // Reaching the end while still caching and without error means the cache holds every row;
        // from then on it is the source and the cursor is closed.
        if (!m_cursor.proxima()) {
            if (m_guardando && m_cursor.erro().ok()) {
                m_completa = true;
                m_cursor.fecha();
                m_aberta = false;
            }
            m_guardando = false;
            return false;
        }
        ++m_posicao;
        if (m_guardando) {
            // The row after LimiteMemoria drops the whole cache and frees its memory, and the
            // source goes on streaming.
            if (m_guardadas.size() < LimiteMemoria) {
                m_guardadas.append(m_cursor.linha());
            } else {
                m_guardando = false;
                m_guardadas.clear();
                m_guardadas.squeeze();
            }
        }
        *linha = &m_cursor.linha();
        return true;
    }

    ErroBanco erro() const { return m_cursor.erro(); }

private:
    const LeituraConsistente& m_leitura;
    QString m_sql;
    QVariantList m_parametros;
    Cursor m_cursor;
    QStringList m_campos;
    bool m_aberta = false;
    qint64 m_posicao = 0;
    bool m_guardando = true;
    bool m_completa = false;
    QList<QVariantList> m_guardadas;
};

namespace {

// Values in these formats are handled as Money units, which are integers, so sums stay exact.
bool comoDinheiro(Formato f)
{
    return f == Formato::Dinheiro || f == Formato::Decimal || f == Formato::Percentual;
}

qint64 unidades(const QVariant& v)
{
    return Money::fromVariant(v).units();
}

// Doubles are rounded and strings are read as plain integers, or else as a general number that is
// then rounded; any other type goes through QVariant's own conversion.
qint64 inteiro(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : qRound64(ConverteNumero(v.toString()));
    }
    return v.toLongLong();
}

// Field names match regardless of case; -1 means the field is absent.
int indiceCampo(const QStringList& campos, const QString& nome)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Format names that may follow a colon in a {campo:formato} mark. The keys are lower case because
// resolveTexto lowers the suffix before looking it up.
const QHash<QString, Formato>& formatosMarca()
{
    static const QHash<QString, Formato> t = {
        {QStringLiteral("texto"), Formato::Texto},           {QStringLiteral("inteiro"), Formato::Inteiro},
        {QStringLiteral("quantidade"), Formato::Quantidade}, {QStringLiteral("dinheiro"), Formato::Dinheiro},
        {QStringLiteral("duracao"), Formato::Duracao},       {QStringLiteral("data"), Formato::Data},
        {QStringLiteral("hora"), Formato::Hora},             {QStringLiteral("classe"), Formato::Classe},
        {QStringLiteral("simnao"), Formato::SimNao},         {QStringLiteral("mes"), Formato::Mes},
        {QStringLiteral("nivel"), Formato::Nivel}};
    return t;
}

// Share of `parte` in `todo`, in ten-thousandths of a per cent.
qint64 percentual(qint64 parte, qint64 todo)
{
    // Example: 25 of 200 gives 25 × 1000000 / 200 = 125000, which is 12.5 %. A zero whole gives 0.
    if (todo == 0)
        return 0;
    return qRound64(double(parte) * 1000000.0 / double(todo));
}

} // namespace

// Any failure in reading, value resolution or opening the read returns null, with `erro` set.
std::unique_ptr<Execucao> Execucao::prepara(const Banco& banco, const QString& arquivo,
                                            const QHash<QString, QString>& valores, const QDateTime& emitidoEm,
                                            QString* erro)
{
    std::unique_ptr<Execucao> e(new Execucao());
    e->m_banco = &banco;
    e->m_emitidoEm = emitidoEm;
    if (!Definicao::le(arquivo, &e->m_definicao, erro))
        return nullptr;
    if (!e->m_valores.resolve(e->m_definicao, valores, erro))
        return nullptr;
    if (ErroBanco b = e->m_leitura.abre(banco)) {
        *erro = b.descricao;
        return nullptr;
    }
    // One EstadoParte per part; their sources are opened lazily by abreParte.
    for (int i = 0; i < e->m_definicao.partes.size(); ++i)
        e->m_partes.push_back(std::make_unique<EstadoParte>());
    return e;
}

Execucao::~Execucao()
{
    // Queries go before their connection.
    m_partes.clear();
    m_leitura.fecha();
}

QStringList Execucao::filtros() const
{
    // "!texto": always shown (the period);
    // "?A,B texto": shown when A or B narrows; "texto": when one of its values narrows.
    QStringList saida;
    for (const QString& f : m_definicao.filtros) {
        QString modelo = f;
        bool mostra = false;
        if (f.startsWith(QLatin1Char('!'))) {
            modelo = f.mid(1).trimmed();
            mostra = true;
        } else if (f.startsWith(QLatin1Char('?'))) {
            // The names run from after "?" to before the first blank; without a blank there is no
            // text, so nothing is shown.
            const int espaco = f.indexOf(QLatin1Char(' '));
            modelo = espaco < 0 ? QString() : f.mid(espaco + 1).trimmed();
            for (const QString& nome : f.mid(1, espaco < 0 ? -1 : espaco - 1).split(QLatin1Char(',')))
                mostra = mostra || m_valores.restringe(nome.trimmed());
        } else {
            // A plain entry shows when any of its {marca} marks names a value that narrows; only
            // the part before ":" is the name.
            for (const QString& marca : Definicao::marcasTexto(modelo))
                mostra = mostra || m_valores.restringe(marca.section(QLatin1Char(':'), 0, 0));
        }
        if (mostra && !modelo.isEmpty())
            saida << resolveTexto(modelo, -1, nullptr, 0);
    }
    return saida;
}

// Opens a part's query and checks its columns, groups and confidentiality field against the result
// fields. A part already open returns true at once.
bool Execucao::abreParte(int parte, QString* erro)
{
    const Parte& p = m_definicao.partes.at(parte);
    EstadoParte& ep = *m_partes.at(parte);
    if (ep.fonte)
        return true;
    QString sql;
    QVariantList parametros;
    if (!m_valores.preparaConsulta(p.consulta, &sql, &parametros, erro))
        return false;
    auto fonte = std::make_unique<FonteLinhas>(m_leitura, sql, parametros);
    if (ErroBanco e = fonte->abre()) {
        *erro = QStringLiteral("a consulta falhou: %1").arg(e.descricao);
        return false;
    }
    ep.campos = fonte->campos();
    ep.indiceColuna.clear();
    for (const Coluna& c : p.colunas) {
        int i = -1;
        // Numbered columns have no field and get -1; every other column must name a result field.
        if (!c.numero()) {
            i = indiceCampo(ep.campos, c.campoBase());
            if (i < 0) {
                *erro = QStringLiteral("a coluna \"%1\" não está no resultado da consulta").arg(c.campoBase());
                return false;
            }
        }
        ep.indiceColuna << i;
    }
    ep.indiceGrupo.clear();
    for (const Grupo& g : p.grupos) {
        const int i = indiceCampo(ep.campos, g.campo);
        if (i < 0) {
            *erro = QStringLiteral("o grupo \"%1\" não está no resultado da consulta").arg(g.campo);
            return false;
        }
        ep.indiceGrupo << i;
        // Each mark in a group's header or footer must be "#", a result field or a named value;
        // exibicao reports through `existe` whether the name is known.
        for (const QString& texto : {g.cabecalho, g.rodape})
            for (const QString& marca : Definicao::marcasTexto(texto)) {
                const QString nome = marca.section(QLatin1Char(':'), 0, 0).trimmed();
                bool existe = nome == QLatin1String("#") || indiceCampo(ep.campos, nome) >= 0;
                if (!existe)
                    m_valores.exibicao(nome, &existe);
                if (!existe) {
                    *erro = QStringLiteral("marca {%1} do grupo não é campo da consulta nem valor nomeado").arg(nome);
                    return false;
                }
            }
    }
    ep.indiceSigilo = -1;
    if (!p.campoSigilo.isEmpty()) {
        ep.indiceSigilo = indiceCampo(ep.campos, p.campoSigilo);
        if (ep.indiceSigilo < 0) {
            *erro = QStringLiteral("o campo de sigilo \"%1\" não está no resultado da consulta").arg(p.campoSigilo);
            return false;
        }
    }
    // The source is kept only after every check passes, so a failed part is opened and checked
    // again on the next call.
    ep.fonte = std::move(fonte);
    return true;
}

EstadoGerador::Acumulador Execucao::acumuladorVazio(int parte) const
{
    EstadoGerador::Acumulador a;
    a.somas = QList<qint64>(m_definicao.partes.at(parte).colunas.size(), 0);
    return a;
}

// Month grouping keys on year × 100 + month, so every date in one month shares a key; a value that
// is not a valid date falls back to its first 7 characters. A null gives an invalid QVariant, so
// nulls group together.
QVariant Execucao::chaveGrupo(int parte, int nivel, const QVariantList& linha) const
{
    const Grupo& g = m_definicao.partes.at(parte).grupos.at(nivel);
    const QVariant& v = linha.at(m_partes.at(parte)->indiceGrupo.at(nivel));
    if (g.porMes) {
        const QDate d = DataDoBanco(v);
        return d.isValid() ? QVariant(d.year() * 100 + d.month()) : QVariant(v.toString().left(7));
    }
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// Queues footers from the innermost level out to `desde`. They are filled from the previous row,
// the group's last one, and from the count of the group's rows.
void Execucao::fechaGrupos(EstadoGerador& e, int desde)
{
    const int n = int(m_definicao.partes.at(e.parte).grupos.size());
    const bool semTotais = primeiraColunaTotal(e.parte) >= m_definicao.partes.at(e.parte).colunas.size();
    for (int nivel = n - 1; nivel >= desde; --nivel) {
        const Grupo& g = m_definicao.partes.at(e.parte).grupos.at(nivel);
        // A group with nothing to total and no footer text just ends.
        if (g.rodape.isEmpty() && semTotais)
            continue;
        Faixa f;
        f.tipo = Faixa::Tipo::RodapeGrupo;
        f.parte = e.parte;
        f.nivel = nivel;
        f.texto = resolveTexto(g.rodape, e.parte, &e.anterior, e.niveis.at(nivel).linhas);
        f.celulas = rodapeCelulas(e.parte, e.niveis.at(nivel));
        e.pendentes.append(std::move(f));
    }
}

// Queues headers from `desde` inward, resets those levels' sums and restarts row numbering, so
// numbered columns count within the innermost group.
void Execucao::abreGrupos(EstadoGerador& e, int desde, const QVariantList& linha)
{
    const int n = int(m_definicao.partes.at(e.parte).grupos.size());
    for (int nivel = desde; nivel < n; ++nivel) {
        Faixa f;
        f.tipo = Faixa::Tipo::CabecalhoGrupo;
        f.parte = e.parte;
        f.nivel = nivel;
        f.texto = resolveTexto(m_definicao.partes.at(e.parte).grupos.at(nivel).cabecalho, e.parte, &linha, 0);
        e.pendentes.append(std::move(f));
        e.niveis[nivel] = acumuladorVazio(e.parte);
    }
    e.numeroLinha = 0;
}

// The first row opens every level. After that, the outermost level whose key changed closes and
// reopens itself and every deeper level. Example: (A,X) then (A,Y) gives a level-1 footer and
// header; then (B,Y) gives footers 1 and 0 and headers 0 and 1.
void Execucao::processaLinha(EstadoGerador& e, const QVariantList& linha)
{
    const Parte& p = m_definicao.partes.at(e.parte);
    const EstadoParte& ep = *m_partes.at(e.parte);
    const int n = int(p.grupos.size());
    QVariantList chaves;
    chaves.reserve(n);
    for (int nivel = 0; nivel < n; ++nivel)
        chaves << chaveGrupo(e.parte, nivel, linha);
    if (!e.temAnterior) {
        abreGrupos(e, 0, linha);
    } else {
        int muda = -1;
        for (int nivel = 0; nivel < n && muda < 0; ++nivel)
            if (chaves.at(nivel) != e.chaves.at(nivel))
                muda = nivel;
        if (muda >= 0) {
            fechaGrupos(e, muda);
            abreGrupos(e, muda, linha);
        }
    }
    // The keys and the row are kept for the next comparison and for the footers that close this
    // group later.
    e.chaves = chaves;
    e.anterior = linha;
    e.temAnterior = true;
    ++e.numeroLinha;

    // A row is confidential when its confidentiality field is not zero and the named value
    // `valorSigilo` does not read "1".
    const bool secreta = ep.indiceSigilo >= 0 && inteiro(linha.at(ep.indiceSigilo)) != 0 &&
                         m_valores.exibicao(p.valorSigilo).trimmed() != QLatin1String("1");
    Faixa f;
    f.tipo = Faixa::Tipo::Detalhe;
    f.parte = e.parte;
    f.celulas.reserve(p.colunas.size());
    for (int c = 0; c < p.colunas.size(); ++c) {
        const Coluna& col = p.colunas.at(c);
        QVariant valor;
        if (col.numero())
            valor = e.numeroLinha;
        else if (comoDinheiro(col.formato))
            valor = unidades(linha.at(ep.indiceColuna.at(c)));
        else
            valor = linha.at(ep.indiceColuna.at(c));

        // Conta adds 1, ContaSe adds 1 when the text matches `valorContado` regardless of case,
        // and other totals add the value, in units for money. Each amount goes into every level,
        // including the last accumulator, which holds the grand total.
        if (col.total != Total::Nenhum || col.percentual()) {
            qint64 soma = 0;
            switch (col.total) {
            case Total::Conta:
                soma = 1;
                break;
            case Total::ContaSe:
                soma = valor.toString().trimmed().compare(col.valorContado, Qt::CaseInsensitive) == 0 ? 1 : 0;
                break;
            default:
                soma = comoDinheiro(col.formato) ? valor.toLongLong() : inteiro(valor);
                break;
            }
            for (EstadoGerador::Acumulador& a : e.niveis)
                a.somas[c] += soma;
        }
        // Masking comes after the sums, so totals still use the real values.
        if (secreta && col.mascara)
            valor = Formatos::mascaraNumero(valor.toString());
        else if (secreta && col.oculta)
            valor = QVariant();
        f.celulas << valor;
    }
    // Row counts per level feed the {#} mark in footers and in the total.
    for (EstadoGerador::Acumulador& a : e.niveis)
        ++a.linhas;
    e.pendentes.append(std::move(f));
}

// Columns without a total get a null cell, which textoCelula shows as empty.
QVariantList Execucao::rodapeCelulas(int parte, const EstadoGerador::Acumulador& a) const
{
    const Parte& p = m_definicao.partes.at(parte);
    QVariantList celulas;
    for (int c = 0; c < p.colunas.size(); ++c) {
        const Coluna& col = p.colunas.at(c);
        if (col.total == Total::Nenhum && !col.percentual())
            celulas << QVariant();
        else
            celulas << a.somas.at(c);
    }
    return celulas;
}

// The first row of the part's query, if any, fills the field marks of the lines; with no query or
// no row, only named values fill them.
bool Execucao::quadro(int parte, QStringList* linhas, QString* erro)
{
    const Parte& p = m_definicao.partes.at(parte);
    QVariantList primeira;
    bool temLinha = false;
    if (!p.consulta.trimmed().isEmpty()) {
        if (!abreParte(parte, erro))
            return false;
        FonteLinhas& fonte = *m_partes.at(parte)->fonte;
        // Rewinding to 0 covers a source that was already read on an earlier pass.
        if (ErroBanco e = fonte.vaiPara(0)) {
            *erro = QStringLiteral("a consulta falhou: %1").arg(e.descricao);
            return false;
        }
        const QVariantList* l = nullptr;
        if (fonte.proxima(&l)) {
            primeira = *l;
            temLinha = true;
        }
    }
    for (const QString& modelo : p.linhas)
        *linhas << resolveTexto(modelo, parte, temLinha ? &primeira : nullptr, 0);
    return true;
}

// `erro` is cleared first, so false with an empty `erro` means the end. Queued bands are handed
// out first, and only when the queue is empty is more work done.
bool Execucao::proxima(EstadoGerador& e, Faixa* faixa, QString* erro)
{
    erro->clear();
    for (;;) {
        if (!e.pendentes.isEmpty()) {
            *faixa = e.pendentes.takeFirst();
            return true;
        }
        if (e.parte >= m_definicao.partes.size()) {
            m_totaisConhecidos = true;
            return false;
        }
        const Parte& p = m_definicao.partes.at(e.parte);
        // A part that is not a table queues all of its bands at once and moves to the next part.
        if (p.tipo != Parte::Tipo::Tabela) {
            Faixa f;
            f.parte = e.parte;
            if (p.tipo == Parte::Tipo::Quadro) {
                f.tipo = Faixa::Tipo::Quadro;
                if (!quadro(e.parte, &f.linhas, erro))
                    return false;
                e.pendentes.append(f);
            } else if (p.tipo == Parte::Tipo::Assinatura) {
                f.tipo = Faixa::Tipo::Assinatura;
                f.linhas = p.linhas;
                e.pendentes.append(f);
            } else {
                for (const QString& l : p.linhas) {
                    f.tipo = Faixa::Tipo::Texto;
                    f.texto = resolveTexto(l, e.parte, nullptr, 0);
                    e.pendentes.append(f);
                }
            }
            ++e.parte;
            e.fase = EstadoGerador::Fase::Inicio;
            continue;
        }
        // Entering a table part opens its query and queues a spacer (never before the first part),
        // the optional title and the column header, then resets the grouping state. `niveis` has
        // one accumulator per group level plus one for the grand total.
        if (e.fase == EstadoGerador::Fase::Inicio) {
            if (!abreParte(e.parte, erro))
                return false;
            Faixa f;
            f.parte = e.parte;
            if (e.parte > 0) {
                f.tipo = Faixa::Tipo::Espaco;
                e.pendentes.append(f);
            }
            if (!p.titulo.isEmpty()) {
                f.tipo = Faixa::Tipo::TituloParte;
                f.texto = resolveTexto(p.titulo, e.parte, nullptr, 0);
                e.pendentes.append(f);
            }
            f.tipo = Faixa::Tipo::CabecalhoColunas;
            f.texto.clear();
            e.pendentes.append(f);
            e.fase = EstadoGerador::Fase::Linhas;
            e.lidas = 0;
            e.temAnterior = false;
            e.anterior.clear();
            e.chaves.clear();
            e.numeroLinha = 0;
            e.niveis = QList<EstadoGerador::Acumulador>(p.grupos.size() + 1, acumuladorVazio(e.parte));
            continue;
        }
        FonteLinhas& fonte = *m_partes.at(e.parte)->fonte;
        // The source is shared by every copy of the generator, so it is repositioned whenever it
        // stands elsewhere than this generator's count, and always at a part's first row.
        if (fonte.posicao() != e.lidas || e.lidas == 0) {
            if (ErroBanco b = fonte.vaiPara(e.lidas)) {
                *erro = QStringLiteral("a consulta falhou: %1").arg(b.descricao);
                return false;
            }
        }
        const QVariantList* linha = nullptr;
        if (fonte.proxima(&linha)) {
            ++e.lidas;
            processaLinha(e, *linha);
            continue;
        }
        // A failed read also ends the loop, so the error is checked before treating it as the end.
        if (ErroBanco b = fonte.erro()) {
            *erro = QStringLiteral("a consulta falhou: %1").arg(b.descricao);
            return false;
        }
        Faixa f;
        f.parte = e.parte;
        // With no rows the part shows its empty message, or the default one. Otherwise every group
        // is closed and the total is queued unless `semTotal` is set.
        if (!e.temAnterior) {
            f.tipo = Faixa::Tipo::SemRegistros;
            f.texto = p.vazio.isEmpty() ? QStringLiteral("Não há registros para os filtros informados.") : p.vazio;
            e.pendentes.append(f);
        } else {
            fechaGrupos(e, 0);
            f.tipo = Faixa::Tipo::TotalGeral;
            f.texto = resolveTexto(p.rotuloTotal, e.parte, &e.anterior, e.niveis.last().linhas);
            f.celulas = rodapeCelulas(e.parte, e.niveis.last());
            if (!p.semTotal)
                e.pendentes.append(f);
        }
        // The grand sums become the part's totals, which percentage cells divide by.
        m_partes.at(e.parte)->totais = e.niveis.last().somas;
        ++e.parte;
        e.fase = EstadoGerador::Fase::Inicio;
    }
}

// Runs a fresh generator through every part to fill the totals; this is skipped once they are
// known.
bool Execucao::calculaTotais(QString* erro)
{
    if (m_totaisConhecidos)
        return true;
    EstadoGerador e;
    Faixa f;
    while (proxima(e, &f, erro)) {
    }
    if (!erro->isEmpty())
        return false;
    m_totaisConhecidos = true;
    return true;
}

// Returns the column count when no column totals, which callers take as meaning no total columns.
int Execucao::primeiraColunaTotal(int parte) const
{
    const Parte& p = m_definicao.partes.at(parte);
    for (int c = 0; c < p.colunas.size(); ++c)
        if (p.colunas.at(c).total != Total::Nenhum || p.colunas.at(c).percentual())
            return c;
    return int(p.colunas.size());
}

QString Execucao::textoCelula(const Faixa& faixa, int coluna, bool planilha) const
{
    const Parte& p = m_definicao.partes.at(faixa.parte);
    const Coluna& col = p.colunas.at(coluna);
    const QVariant& v = faixa.celulas.at(coluna);
    // Missing and null cells both show as empty.
    if (!v.isValid() || v.isNull())
        return QString();
    const bool total = faixa.tipo != Faixa::Tipo::Detalhe;
    // A percentage is this cell's sum over the part's total for the column; before the totals are
    // known, the whole counts as 0 and the share as 0.
    if (col.percentual()) {
        const QList<qint64>& totais = m_partes.at(faixa.parte)->totais;
        const qint64 todo = coluna < totais.size() ? totais.at(coluna) : 0;
        return Formatos::celula(percentual(v.toLongLong(), todo), Formato::Percentual, planilha);
    }
    // Count columns in footers and totals show as quantities, whatever the column's own format.
    if (total && (col.total == Total::Conta || col.total == Total::ContaSe))
        return Formatos::quantidade(v.toLongLong(), !planilha);
    // Decimal values are held as Money units and turned back into a number with Money::Escala.
    if (col.formato == Formato::Decimal)
        return Formatos::celula(double(v.toLongLong()) / Money::Escala, Formato::Decimal, planilha);
    return Formatos::celula(v, col.formato, planilha);
}

// Builds the period phrase from PeriodoI and PeriodoF, according to which ends were entered.
QString Execucao::periodo() const
{
    const ValorResolvido* i = m_valores.valor(QStringLiteral("PeriodoI"));
    const ValorResolvido* f = m_valores.valor(QStringLiteral("PeriodoF"));
    const bool temI = i && i->informado;
    const bool temF = f && f->informado;
    if (temI && temF)
        return i->exibicao + QStringLiteral(" a ") + f->exibicao;
    if (temI)
        return QStringLiteral("a partir de ") + i->exibicao;
    if (temF)
        return QStringLiteral("até ") + f->exibicao;
    return QStringLiteral("todas as datas");
}

QString Execucao::resolveTexto(const QString& modelo, int parte, const QVariantList* linha, qint64 contagem) const
{
    static const QRegularExpression re(QStringLiteral("\\{([^{}]+)\\}"));
    // Text without "{" is returned as is, which skips the regular expression.
    if (!modelo.contains(QLatin1Char('{')))
        return modelo;
    // A period missing one end or both still reads as a sentence.
    static const QString marcaPeriodo = QStringLiteral("{PeriodoI} a {PeriodoF}");
    // The whole period mark is replaced first, then the result is resolved again for any other
    // marks.
    if (modelo.contains(marcaPeriodo)) {
        QString m = modelo;
        return resolveTexto(m.replace(marcaPeriodo, periodo()), parte, linha, contagem);
    }
    QString saida;
    qsizetype desde = 0;
    // Each {nome:formato} is replaced in place, and the text between marks is copied as is.
    for (auto it = re.globalMatch(modelo); it.hasNext();) {
        const auto m = it.next();
        saida += modelo.mid(desde, m.capturedStart() - desde);
        desde = m.capturedEnd();
        const QString marca = m.captured(1).trimmed();
        const QString nome = marca.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString formato = marca.section(QLatin1Char(':'), 1).trimmed().toLower();
        if (nome == QLatin1String("#")) {
            saida += Formatos::quantidade(contagem);
            continue;
        }
        // With a row, a result field wins over a named value of the same name. Its format is the
        // explicit suffix, or else that of a matching column that is not money (the last match
        // wins), or else text.
        if (parte >= 0 && linha) {
            const EstadoParte& ep = *m_partes.at(parte);
            const int i = indiceCampo(ep.campos, nome);
            if (i >= 0) {
                Formato f = Formato::Texto;
                if (formatosMarca().contains(formato)) {
                    f = formatosMarca().value(formato);
                } else {
                    const Parte& p = m_definicao.partes.at(parte);
                    for (const Coluna& c : p.colunas)
                        if (c.campo.compare(nome, Qt::CaseInsensitive) == 0 && !comoDinheiro(c.formato))
                            f = c.formato;
                }
                saida += Formatos::celula(linha->at(i), f);
                continue;
            }
        }
        // A name that is neither a field nor a known value resolves to nothing.
        bool existe = false;
        const QString valor = m_valores.exibicao(nome, &existe);
        saida += existe ? valor : QString();
    }
    saida += modelo.mid(desde);
    return saida;
}

} // namespace quelta::relatorios
