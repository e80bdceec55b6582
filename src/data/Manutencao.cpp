/*
 * Holds the state of one maintenance window described by a DescricaoManutencao: box texts and list
 * selections kept by control name, the loaded grid rows, the current row's key, the buttons and
 * the focus. carregarGrid runs the query with filters from the boxes. tomaLinha copies a row into
 * the boxes and remembers its key. execManutencao checks the boxes, writes through a
 * ConjuntoEditavel and reloads the grid. Update and delete need a key, so a row must be taken
 * after a load before they can do anything.
 */
#include "data/Manutencao.h"

#include "data/Banco.h"
#include "data/ConjuntoEditavel.h"
#include "data/TrataErro.h"
#include "data/Valores.h"

namespace quelta {

namespace {

using Controle = CampoManutencao::Controle;
using Gravacao = CampoManutencao::Gravacao;
using Digitacao = CampoManutencao::Digitacao;

bool ehLista(const CampoManutencao& c)
{
    return c.controle == Controle::Lista;
}

// The user's text goes into LIKE as a value; its own '%', '_' and '\' are
// searched for literally.
QString escapaLike(const QString& texto)
{
    QString t = texto;
    // Backslash is escaped first; doing it later would double the backslashes added for '%' and
    // '_'. Example: "50%_a" becomes "%50\%\_a%".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

bool mesmoValor(const QVariant& a, const QVariant& b)
{
    // A null matches only another null, never an empty text or zero.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Compared as text, so an integer code 1 and a stored "1" are the same value.
    return a.toString() == b.toString();
}

} // namespace

namespace Campos {

// Starts every other short form: a free-typed text box stored as typed unless a later line changes
// the storage.
CampoManutencao texto(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                      int colunaGrade, Digitacao digitacao, const QVariant& vazio)
{
    CampoManutencao c;
    c.nome = nome;
    c.rotulo = rotulo;
    c.tamanho = tamanho;
    c.coluna = coluna;
    c.colunaGrade = colunaGrade;
    c.digitacao = digitacao;
    c.vazio = vazio;
    return c;
}

CampoManutencao inteiro(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                        int colunaGrade)
{
    CampoManutencao c = texto(nome, rotulo, tamanho, coluna, colunaGrade);
    c.gravacao = Gravacao::Inteiro;
    return c;
}

CampoManutencao decimal(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                        int colunaGrade)
{
    CampoManutencao c = texto(nome, rotulo, tamanho, coluna, colunaGrade, Digitacao::Valor);
    c.gravacao = Gravacao::Decimal;
    return c;
}

// Unlabelled and without a column, so it is filled only from the grid and never written.
CampoManutencao nomeLocal(const QString& nome, int colunaGrade)
{
    CampoManutencao c = texto(nome, QString(), 40, QString(), colunaGrade);
    c.controle = Controle::SomenteLeitura;
    c.gravacao = Gravacao::Nenhuma;
    return c;
}

// Never shown in the grid and never stored by grava; the window's rules read its text.
CampoManutencao senha(const QString& nome, const QString& rotulo, int tamanho)
{
    CampoManutencao c = texto(nome, rotulo, tamanho, QString(), -1, Digitacao::Maiusculas);
    c.controle = Controle::Senha;
    c.gravacao = Gravacao::Nenhuma;
    return c;
}

// Size 0 means no length limit, though the limit does not apply to list selections.
CampoManutencao lista(const QString& nome, const QString& rotulo, const QString& coluna, int colunaGrade,
                      const QStringList& itens, const QVariantList& codigos, int itemAoLimpar,
                      int itemSemCodigo)
{
    CampoManutencao c = texto(nome, rotulo, 0, coluna, colunaGrade);
    c.controle = Controle::Lista;
    c.gravacao = Gravacao::Codigo;
    c.itens = itens;
    c.codigos = codigos;
    c.itemAoLimpar = itemAoLimpar;
    c.itemSemCodigo = itemSemCodigo;
    return c;
}

} // namespace Campos

const QString Manutencao::NaoHaRegistros = QStringLiteral("Não há registro(s) para esta pesquisa.");
const QString Manutencao::RegistroNaoExiste = QStringLiteral("O registro não mais existe. Verifique !");
const QString Manutencao::Grade = QStringLiteral("grdDados");

Manutencao::Manutencao(DescricaoManutencao descricao, Banco& banco, RelatorErros& erros)
    : m_d(std::move(descricao)), m_banco(banco), m_erros(erros)
{
    // Fills every box with its empty state, so texto() and item() know every box from the start.
    limpa();
}

Mensagens& Manutencao::mensagens() const
{
    return m_erros.mensagens();
}

// Linear search; when two boxes share a name, the first one wins.
const CampoManutencao* Manutencao::campo(const QString& nome) const
{
    for (const CampoManutencao& c : m_d.campos)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

QString Manutencao::rotuloCarga() const
{
    return m_d.janela + QStringLiteral(" - carregarGrid");
}

QString Manutencao::rotuloGravacao() const
{
    return m_d.rotuloGravacao.isEmpty() ? m_d.janela + QStringLiteral(" - execManutencao")
                                        : m_d.rotuloGravacao;
}

// ---- boxes ------------------------------------------------------------------

void Manutencao::defineTexto(const QString& nome, const QString& texto)
{
    // Names of no box are ignored.
    const CampoManutencao* c = campo(nome);
    if (!c)
        return;
    QString t = texto;
    switch (c->digitacao) {
    case Digitacao::Maiusculas:
        t = Maiusculas(t);
        break;
    case Digitacao::Minusculas:
        t = Minusculas(t);
        break;
    case Digitacao::Numero:
        t = LimpaNumero(t);
        break;
    case Digitacao::Livre:
    case Digitacao::Valor:
        break;
    }
    // The length limit is applied after the typing rule, so it counts the characters that are
    // kept.
    if (c->tamanho > 0)
        t.truncate(c->tamanho);
    m_textos.insert(nome, t);
}

void Manutencao::defineItem(const QString& nome, int item)
{
    const CampoManutencao* c = campo(nome);
    if (!c)
        return;
    // An item outside the list becomes -1, no selection.
    m_itens.insert(nome, item >= 0 && item < c->itens.size() ? item : -1);
}

void Manutencao::saiDoCampo(const QString& nome)
{
    // Only the box named in the description does this, and only when it holds more than spaces.
    if (!m_d.campoBloqueiaPesquisa.isEmpty() && nome == m_d.campoBloqueiaPesquisa &&
        !texto(nome).trimmed().isEmpty()) {
        m_botoes.pesquisa = false;
        m_botoes.cancela = true;
    }
}

// ---- grid -------------------------------------------------------------------

Manutencao::Carga Manutencao::carregarGrid(bool filtrar)
{
    // Each non-blank filter box adds one condition, and all conditions are joined with AND. The
    // column expression goes into the SQL text from the description, while the user's text is
    // always bound as a parameter.
    QStringList condicoes;
    QVariantList parametros;
    bool nenhum = false;
    if (filtrar) {
        for (const FiltroManutencao& f : m_d.filtros) {
            const QString t = texto(f.campo);
            if (t.trimmed().isEmpty())
                continue;
            switch (f.tipo) {
            case FiltroManutencao::Tipo::Contem:
                condicoes << QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(f.expressao);
                parametros << escapaLike(t.toUpper());
                break;
            case FiltroManutencao::Tipo::ContemNumero:
                condicoes << QStringLiteral("CAST(%1 AS VARCHAR(20)) LIKE ? ESCAPE '\\'").arg(f.expressao);
                parametros << escapaLike(t.trimmed());
                break;
            case FiltroManutencao::Tipo::Igual: {
                bool ok = false;
                // Example: "12a" gives ok false, so nenhum is set and the query is never run.
                const qlonglong n = t.trimmed().toLongLong(&ok);
                // Not a number: no row can be equal to it.
                if (!ok)
                    nenhum = true;
                condicoes << f.expressao + QStringLiteral(" = ?");
                parametros << n;
                break;
            }
            }
        }
    }

    Registros r;
    // When nenhum is set, r stays empty, and the load below ends as Vazia with no database call.
    if (!nenhum) {
        QString sql = m_d.consulta;
        if (!condicoes.isEmpty())
            sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
        sql += m_d.ordem;
        // On a failure m_registros is left as it was, so the grid keeps its rows.
        if (const ErroBanco e = m_banco.consulta(sql, parametros, &r)) {
            m_erros.TrataErro(rotuloCarga(), e);
            return Carga::Falhou;
        }
    }
    m_registros = std::move(r);
    // The generation changes even for an empty result, so the window clears its grid.
    ++m_geracao;
    if (m_registros.vazio()) {
        mensagens().mostra(NaoHaRegistros, Mensagens::Icone::Erro);
        limpa();
        return Carga::Vazia;
    }
    // Both a found and an empty result clear the boxes, the key and the buttons.
    limpa();
    return Carga::Carregou;
}

QString Manutencao::celula(int linha, int coluna) const
{
    const QVariant& v = m_registros.valor(linha, coluna);
    // Example: a money value 1234.5 is shown as "1234,50"; null and other columns use TextoValor.
    if (coluna >= 0 && coluna < m_d.grade.size() && m_d.grade.at(coluna).dinheiro && !v.isNull())
        return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return TextoValor(v);
}

Registros Manutencao::exibicao() const
{
    // Every cell becomes the text celula() would show, with the same field names.
    QList<QVariantList> linhas;
    linhas.reserve(m_registros.contagem());
    for (int l = 0; l < m_registros.contagem(); ++l) {
        QVariantList linha;
        linha.reserve(m_registros.colunas());
        for (int c = 0; c < m_registros.colunas(); ++c)
            linha << celula(l, c);
        linhas.append(std::move(linha));
    }
    return Registros(m_registros.campos(), std::move(linhas));
}

void Manutencao::tomaLinha(int linha, bool clique)
{
    // A row outside the loaded rows changes nothing, not even the key.
    if (linha < 0 || linha >= m_registros.contagem())
        return;
    for (const CampoManutencao& c : m_d.campos) {
        if (c.colunaGrade < 0) {
            // Boxes the grid does not show (passwords) never carry over to another row.
            if (!ehLista(c))
                m_textos.insert(c.nome, QString());
            continue;
        }
        if (ehLista(c)) {
            const QVariant& v = m_registros.valor(linha, c.colunaGrade);
            // The last code equal to the value wins; a null or unknown value selects
            // itemSemCodigo.
            int item = c.itemSemCodigo;
            for (int i = 0; i < c.codigos.size(); ++i)
                if (!v.isNull() && mesmoValor(c.codigos.at(i), v))
                    item = i;
            m_itens.insert(c.nome, item);
        } else {
            m_textos.insert(c.nome, celula(linha, c.colunaGrade));
        }
    }
    m_chave.clear();
    // The key comes from the grid's own columns, not the boxes, so update and delete find the
    // stored row even if the boxes are edited.
    for (const ChaveManutencao& k : m_d.chave)
        m_chave << m_registros.valor(linha, k.colunaConsulta);
    m_linhaAtual = linha;
    // Keyboard moves refresh the boxes but leave the buttons and the focus as they were.
    if (clique) {
        m_botoes.inclui = false;
        m_botoes.altera = m_botoes.exclui = m_botoes.cancela = true;
        m_foco = Grade;
    }
}

// ---- checks and saving ------------------------------------------------------

void Manutencao::recusa(const Recusa& r)
{
    // The focus moves only when the refusal names a box.
    mensagens().mostra(r.texto, r.icone);
    if (!r.campo.isEmpty())
        m_foco = r.campo;
}

bool Manutencao::verifica(Operacao operacao)
{
    // Order: the window's first rule, then the required-box warnings in order, then its second
    // rule; the first refusal stops the checks.
    if (m_d.verificaAntes) {
        const Recusa r = m_d.verificaAntes(*this, operacao);
        if (!r.ok()) {
            recusa(r);
            return false;
        }
    }
    for (const AvisoManutencao& a : m_d.avisos) {
        if (a.soInclusao && operacao != DescricaoManutencao::Inclui)
            continue;
        const CampoManutencao* c = campo(a.campo);
        if (!c)
            continue;
        // A list counts as empty with no selection; a text box counts as empty when blank or only
        // spaces.
        const bool vazio = ehLista(*c) ? item(c->nome) < 0 : texto(c->nome).trimmed().isEmpty();
        if (vazio) {
            recusa({a.texto, Mensagens::Icone::Aviso, c->nome});
            return false;
        }
    }
    if (m_d.verificaDepois) {
        const Recusa r = m_d.verificaDepois(*this, operacao);
        if (!r.ok()) {
            recusa(r);
            return false;
        }
    }
    return true;
}

bool Manutencao::converte(const CampoManutencao& c, QVariant* valor) const
{
    const QString t = texto(c.nome);
    switch (c.gravacao) {
    // An empty box stores `vazio` when one is given; otherwise it stores the empty text.
    case Gravacao::Texto:
        *valor = t.isEmpty() && c.vazio.isValid() ? c.vazio : QVariant(t);
        return true;
    case Gravacao::Inteiro: {
        // Blank or only spaces stores `vazio` or 0. Otherwise " 12 " stores 12, while "12a"
        // returns false.
        if (t.trimmed().isEmpty()) {
            *valor = c.vazio.isValid() ? c.vazio : QVariant(qlonglong(0));
            return true;
        }
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        *valor = n;
        return ok;
    }
    case Gravacao::Decimal:
        *valor = ConverteNumero(t);
        return true;
    case Gravacao::Codigo: {
        const int i = item(c.nome);
        *valor = i >= 0 && i < c.codigos.size() ? c.codigos.at(i) : QVariant();
        return true;
    }
    // Boxes not stored cannot be converted; callers skip them or give up.
    case Gravacao::Nenhuma:
        break;
    }
    return false;
}

bool Manutencao::chaveDosCampos(QVariantList* chave) const
{
    // Builds the key the boxes would store, in key order, so an insert or a key change can be
    // checked before writing.
    chave->clear();
    for (const ChaveManutencao& k : m_d.chave) {
        const CampoManutencao* dono = nullptr;
        // Column names match without regard to case; when several stored boxes share the column,
        // the last one wins.
        for (const CampoManutencao& c : m_d.campos)
            if (c.coluna.compare(k.coluna, Qt::CaseInsensitive) == 0 && c.gravacao != Gravacao::Nenhuma)
                dono = &c;
        QVariant v;
        if (!dono || !converte(*dono, &v))
            return false;
        *chave << v;
    }
    // False when a key column has no stored box or its box does not convert; grava then skips the
    // duplicate check.
    return !chave->isEmpty();
}

QString Manutencao::condicaoChave(const QVariantList& chave, QVariantList* parametros) const
{
    QStringList partes;
    // "= NULL" never matches, so a null key part uses IS NULL and binds nothing. Example: key (7,
    // null) gives "A = ? AND B IS NULL" with parameters [7].
    for (int i = 0; i < m_d.chave.size() && i < chave.size(); ++i) {
        const QString& coluna = m_d.chave.at(i).coluna;
        if (chave.at(i).isNull()) {
            partes << coluna + QStringLiteral(" IS NULL");
        } else {
            partes << coluna + QStringLiteral(" = ?");
            *parametros << chave.at(i);
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

ErroBanco Manutencao::existe(const QVariantList& chave, bool* sim) const
{
    QVariantList parametros;
    const QString condicao = condicaoChave(chave, &parametros);
    QVariant n;
    // A query error leaves *sim false, and the error is returned for the caller to report.
    const ErroBanco e = m_banco.escalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_d.tabela, condicao), parametros, &n);
    *sim = !e && n.toLongLong() > 0;
    return e;
}

bool Manutencao::grava(Operacao operacao)
{
    const QString rotulo = rotuloGravacao();
    Mensagens& m = mensagens();
    // Clears the busy state on every return below. The early returns that show a message clear it
    // first, so the user reads it without the busy state.
    struct Ponteiro
    {
        Mensagens& m;
        ~Ponteiro() { m.ocupado(false); }
    } ponteiro{m};
    m.ocupado(true);

    const auto falha = [&](const ErroBanco& e) {
        m_erros.TrataErro(rotulo, e);
        return false;
    };
    // True when the key is already stored or could not be checked; the user was told.
    const auto duplicada = [&](const QVariantList& chave) {
        bool sim = false;
        ErroBanco e = existe(chave, &sim);
        if (!e && sim)
            e = {ErroChaveDuplicada, QStringLiteral("Chave já cadastrada em %1").arg(m_d.tabela)};
        if (!e)
            return false;
        m_erros.TrataErro(rotulo, e);
        return true;
    };

    // A key typed over an existing row is refused here, so every table
    // behaves alike whether or not its key is declared unique.
    QVariantList novaChave;
    // A delete never compares keys, so the key is not built for it.
    const bool chaveNosCampos = operacao != DescricaoManutencao::Exclui && chaveDosCampos(&novaChave);

    ConjuntoEditavel conjunto;
    // An insert writes into the row it adds; an update or delete works on the first row matching
    // the stored key.
    int linha = 0;
    if (operacao == DescricaoManutencao::Inclui) {
        // A duplicate or a failed check stops the insert before the table is opened.
        if (chaveNosCampos && duplicada(novaChave))
            return false;
        if (const ErroBanco e = m_banco.abreTabela(m_d.tabela, &conjunto))
            return falha(e);
        linha = conjunto.adiciona();
    } else {
        QVariantList parametros;
        const QString condicao = condicaoChave(m_chave, &parametros);
        if (const ErroBanco e = m_banco.abreEditavel(m_d.tabela, condicao, parametros, &conjunto))
            return falha(e);
        // The row was removed or changed its key since the grid was loaded.
        if (conjunto.vazio()) {
            m.ocupado(false);
            m.mostra(RegistroNaoExiste, Mensagens::Icone::Erro);
            return false;
        }
        if (operacao == DescricaoManutencao::Altera && chaveNosCampos) {
            // Only a changed key is looked up; keeping the key cannot collide with the row itself.
            bool mesma = novaChave.size() == m_chave.size();
            for (int i = 0; mesma && i < novaChave.size(); ++i)
                mesma = mesmoValor(novaChave.at(i), m_chave.at(i));
            if (!mesma && duplicada(novaChave))
                return false;
        }
    }

    // The window's rule sees the row as stored, before the boxes overwrite it, and can still
    // refuse.
    if (m_d.completa) {
        const Recusa r = m_d.completa(*this, operacao, conjunto, linha);
        if (!r.ok()) {
            m.ocupado(false);
            recusa(r);
            return false;
        }
    }
    if (operacao != DescricaoManutencao::Exclui) {
        for (const CampoManutencao& c : m_d.campos) {
            // Boxes without a column or not stored are skipped, such as names looked up elsewhere
            // and passwords.
            if (c.coluna.isEmpty() || c.gravacao == Gravacao::Nenhuma)
                continue;
            QVariant v;
            // A box that does not convert stops the save, and nothing is written.
            if (!converte(c, &v))
                return falha({ErroTipoInvalido, QStringLiteral("%1: %2").arg(c.coluna, texto(c.nome))});
            conjunto.define(linha, c.coluna, v);
        }
    }
    if (operacao == DescricaoManutencao::Exclui)
        conjunto.remove(linha);
    // Only this call writes to the database; every refusal above leaves the table unchanged.
    if (const ErroBanco e = conjunto.grava())
        return falha(e);
    return true;
}

bool Manutencao::execManutencao(Operacao operacao)
{
    // Update and delete need a row taken from the grid first.
    if (operacao != DescricaoManutencao::Inclui && m_chave.isEmpty())
        return false;
    if (operacao == DescricaoManutencao::Exclui) {
        QString pergunta = m_d.perguntaExclusao;
        // Example: the question "Excluir %1 ?" with that box holding "SP" asks "Excluir SP ?".
        if (!m_d.campoPergunta.isEmpty())
            pergunta = pergunta.arg(texto(m_d.campoPergunta));
        if (!mensagens().pergunta(pergunta))
            return false;
    } else if (!verifica(operacao)) {
        return false;
    }
    if (!grava(operacao))
        return false;

    // The reload is unfiltered, and like every load it clears the boxes, key and buttons.
    carregarGrid(false);
    if (operacao == DescricaoManutencao::Exclui) {
        // After a delete the first remaining row is taken; with an empty grid tomaLinha does
        // nothing.
        tomaLinha(0, true);
        if (m_d.limpaAposExcluir)
            limpa();
    }
    m_foco = Grade;
    return true;
}

void Manutencao::limpa()
{
    for (const CampoManutencao& c : m_d.campos) {
        if (ehLista(c)) {
            // Lists marked Mantem keep their selection; every other list gets itemAoLimpar.
            if (c.itemAoLimpar != CampoManutencao::Mantem)
                m_itens.insert(c.nome, c.itemAoLimpar);
        } else {
            m_textos.insert(c.nome, QString());
        }
    }
    m_chave.clear();
    m_linhaAtual = -1;
    m_botoes = Botoes();
    m_foco.clear();
    // The focus goes to the first box that is not read-only; with none, it stays empty.
    for (const CampoManutencao& c : m_d.campos)
        if (c.controle != Controle::SomenteLeitura) {
            m_foco = c.nome;
            break;
        }
}

} // namespace quelta
