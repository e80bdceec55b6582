/*
 * Parses the sectioned report-definition text into a Definicao and then checks it as a whole.
 * Definicao::le reads the file, applies a size limit and strips a byte-order mark, then interpreta
 * hands the text to a Leitor. The Leitor walks it line by line: a bracketed line switches the
 * current section, and every other line is routed by that section into the last Parte, its last
 * Grupo, or the definition itself. After the last line, fecha checks what needs the whole file,
 * such as required sections and that every :Nome, ?Nome and {Nome} mark names a declared value.
 * The first failure stops reading and is returned with its line number.
 */
#include "reports/Definicao.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace quelta::relatorios {

namespace {

// A parse or check error: linha is the 1-based source line, or 0 when the problem concerns the
// file as a whole.
struct Falha
{
    int linha;
    QString texto;
};

QString textoFalha(const Falha& f)
{
    return f.linha > 0 ? QStringLiteral("linha %1: %2").arg(f.linha).arg(f.texto) : f.texto;
}

// Splits at the first '=', so a value may itself contain '='. A line with no '=', or with '=' in
// the first position, fails. The key is trimmed and lowercased, the value only trimmed.
bool chaveValor(const QString& linha, QString* chave, QString* valor)
{
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    *chave = linha.left(igual).trimmed().toLower();
    *valor = linha.mid(igual + 1).trimmed();
    return !chave->isEmpty();
}

// Names accepted as the type in a [valores] declaration, matched after lowercasing.
const QHash<QString, TipoValor>& tiposValor()
{
    static const QHash<QString, TipoValor> t = {
        {QStringLiteral("texto"), TipoValor::Texto},       {QStringLiteral("inteiro"), TipoValor::Inteiro},
        {QStringLiteral("dinheiro"), TipoValor::Dinheiro}, {QStringLiteral("data"), TipoValor::Data},
        {QStringLiteral("hora"), TipoValor::Hora},         {QStringLiteral("lista"), TipoValor::Lista}};
    return t;
}

// Names accepted in the format field of a column, matched after lowercasing.
const QHash<QString, Formato>& formatos()
{
    static const QHash<QString, Formato> t = {
        {QStringLiteral("texto"), Formato::Texto},           {QStringLiteral("inteiro"), Formato::Inteiro},
        {QStringLiteral("quantidade"), Formato::Quantidade}, {QStringLiteral("dinheiro"), Formato::Dinheiro},
        {QStringLiteral("duracao"), Formato::Duracao},       {QStringLiteral("data"), Formato::Data},
        {QStringLiteral("hora"), Formato::Hora},             {QStringLiteral("classe"), Formato::Classe},
        {QStringLiteral("simnao"), Formato::SimNao},         {QStringLiteral("percentual"), Formato::Percentual},
        {QStringLiteral("mes"), Formato::Mes},               {QStringLiteral("nivel"), Formato::Nivel},
        {QStringLiteral("decimal"), Formato::Decimal}};
    return t;
}

// Formats whose columns default to right alignment and may take a sum total; Percentual counts as
// numeric here.
bool numerico(Formato f)
{
    switch (f) {
    case Formato::Inteiro:
    case Formato::Quantidade:
    case Formato::Dinheiro:
    case Formato::Duracao:
    case Formato::Percentual:
    case Formato::Decimal:
        return true;
    default:
        return false;
    }
}

// A letter or underscore first, then letters, digits and underscores; used for value names and
// column fields.
bool identificador(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Single-pass reader that fills the Definicao it was given. m_secao is the current section and
// m_linha the line being read, which falha puts into messages.
class Leitor
{
public:
    explicit Leitor(Definicao* d) : m_d(d) {}

    std::optional<Falha> le(const QString& texto)
    {
        // Lines are split on LF and a trailing CR is chopped, so LF and CR LF files give the same
        // lines.
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        for (int i = 0; i < linhas.size(); ++i) {
            m_linha = i + 1;
            QString bruta = linhas.at(i);
            if (bruta.endsWith(QLatin1Char('\r')))
                bruta.chop(1);
            const QString l = bruta.trimmed();
            // A trimmed line starting with "--" is a comment in every section, including
            // [consulta], so such SQL lines never reach the query text.
            if (l.startsWith(QLatin1String("--")))
                continue;
            // Any bracketed line opens a section, even inside a query. The name is trimmed and
            // lowercased, so "[ Tabela ]" opens tabela.
            if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
                if (auto f = abreSecao(l.mid(1, l.size() - 2).trimmed().toLower()))
                    return f;
                continue;
            }
            if (auto f = linha(bruta, l))
                return f;
        }
        // The whole-file checks give their own line numbers, so the current line is cleared first.
        m_linha = 0;
        return fecha();
    }

private:
    Falha falha(const QString& texto) const { return {m_linha, texto}; }

    // Sections that hold content refer to the most recently opened part; null before any part
    // exists.
    Parte* parteAtual() { return m_d->partes.isEmpty() ? nullptr : &m_d->partes.last(); }

    std::optional<Falha> abreSecao(const QString& nome)
    {
        static const QStringList conhecidas = {
            QStringLiteral("relatorio"), QStringLiteral("valores"), QStringLiteral("filtros"),
            QStringLiteral("tabela"),    QStringLiteral("consulta"), QStringLiteral("grupo"),
            QStringLiteral("colunas"),   QStringLiteral("total"),    QStringLiteral("quadro"),
            QStringLiteral("texto"),     QStringLiteral("assinatura")};
        if (!conhecidas.contains(nome))
            return falha(QStringLiteral("seção desconhecida [%1]").arg(nome));
        m_secao = nome;
        if (nome == QLatin1String("relatorio")) {
            m_temRelatorio = true;
            return {};
        }
        // These four headers each start a new Parte, recording its header line for later messages.
        if (nome == QLatin1String("tabela") || nome == QLatin1String("quadro") || nome == QLatin1String("texto") ||
            nome == QLatin1String("assinatura")) {
            Parte p;
            p.tipo = nome == QLatin1String("tabela")   ? Parte::Tipo::Tabela
                     : nome == QLatin1String("quadro") ? Parte::Tipo::Quadro
                     : nome == QLatin1String("texto")  ? Parte::Tipo::Texto
                                                       : Parte::Tipo::Assinatura;
            p.linha = m_linha;
            m_d->partes.append(p);
            return {};
        }
        // Values and filters belong to the definition, not to a part, so they may appear anywhere.
        if (nome == QLatin1String("valores") || nome == QLatin1String("filtros"))
            return {};
        // The sections of a table (or the query of a box) need one open.
        Parte* p = parteAtual();
        // A [consulta] is allowed after a [quadro]; every other sub-section needs the last part to
        // be a [tabela]. For example, [tabela] then [grupo] is accepted, [texto] then [grupo]
        // fails.
        const bool quadro = p && p->tipo == Parte::Tipo::Quadro && nome == QLatin1String("consulta");
        if (!p || (p->tipo != Parte::Tipo::Tabela && !quadro))
            return falha(QStringLiteral("[%1] fora de uma [tabela]").arg(nome));
        // One query per part: a second [consulta] header under the same part fails.
        if (nome == QLatin1String("consulta") && !p->consulta.isEmpty())
            return falha(QStringLiteral("a parte já tem uma [consulta]"));
        // Each [grupo] header starts a new group; the keys that follow fill this last one, so
        // groups keep file order.
        if (nome == QLatin1String("grupo"))
            p->grupos.append(Grupo());
        return {};
    }

    std::optional<Falha> linha(const QString& bruta, const QString& l)
    {
        // Before the first section header only blank lines and comments are allowed.
        if (m_secao.isEmpty()) {
            if (l.isEmpty())
                return {};
            return falha(QStringLiteral("texto fora de uma seção"));
        }
        if (m_secao == QLatin1String("consulta")) {
            Parte* p = parteAtual();
            // Query lines keep their original spacing, with CR removed and LF restored, and blank
            // lines are kept too.
            p->consulta += bruta + QLatin1Char('\n');
            return {};
        }
        if (m_secao == QLatin1String("texto") || m_secao == QLatin1String("quadro") ||
            m_secao == QLatin1String("assinatura")) {
            // Text-like parts keep trimmed lines, blank ones included; fecha later drops the
            // trailing blanks.
            parteAtual()->linhas.append(l);
            return {};
        }
        // In all remaining sections blank lines are ignored.
        if (l.isEmpty())
            return {};
        if (m_secao == QLatin1String("filtros")) {
            // Filter lines are stored whole; their marks are checked in fecha, once every value
            // has been declared.
            m_d->filtros.append(l);
            return {};
        }
        if (m_secao == QLatin1String("colunas"))
            return coluna(l);
        QString chave, valor;
        if (!chaveValor(l, &chave, &valor))
            return falha(QStringLiteral("esperava \"nome = valor\": %1").arg(l));
        if (m_secao == QLatin1String("relatorio"))
            return relatorio(chave, valor);
        // The name is cut from the original line because chave was lowercased, so the declared
        // name keeps its spelling.
        if (m_secao == QLatin1String("valores"))
            return declaracao(l.left(l.indexOf(QLatin1Char('='))).trimmed(), valor);
        if (m_secao == QLatin1String("tabela"))
            return tabela(chave, valor);
        if (m_secao == QLatin1String("grupo"))
            return grupo(chave, valor);
        if (m_secao == QLatin1String("total"))
            return total(chave, valor);
        return falha(QStringLiteral("linha inesperada: %1").arg(l));
    }

    // Only titulo and orientacao are accepted. Orientation values are matched exactly, so
    // "Paisagem" fails.
    std::optional<Falha> relatorio(const QString& chave, const QString& valor)
    {
        if (chave == QLatin1String("titulo")) {
            m_d->titulo = valor;
        } else if (chave == QLatin1String("orientacao")) {
            if (valor == QLatin1String("paisagem"))
                m_d->paisagem = true;
            else if (valor == QLatin1String("retrato"))
                m_d->paisagem = false;
            else
                return falha(QStringLiteral("orientação desconhecida \"%1\" (retrato ou paisagem)").arg(valor));
        } else {
            return falha(QStringLiteral("chave desconhecida \"%1\" em [relatorio]").arg(chave));
        }
        return {};
    }

    std::optional<Falha> declaracao(const QString& nome, const QString& valor)
    {
        if (!identificador(nome))
            return falha(QStringLiteral("nome de valor inválido \"%1\"").arg(nome));
        // valor() compares names case-insensitively, so "Ramal" and "RAMAL" count as the same
        // declaration.
        if (m_d->valor(nome))
            return falha(QStringLiteral("valor \"%1\" declarado duas vezes").arg(nome));
        DeclaracaoValor d;
        d.nome = nome;
        // Only the first comma separates the type from the neutral value, so "Itens = lista, 1,2"
        // gives type lista and neutral "1,2". A trailing comma gives an empty neutral with
        // temNeutro still set.
        const int virgula = valor.indexOf(QLatin1Char(','));
        const QString tipo = (virgula < 0 ? valor : valor.left(virgula)).trimmed().toLower();
        if (!tiposValor().contains(tipo))
            return falha(QStringLiteral("tipo de valor desconhecido \"%1\"").arg(tipo));
        d.tipo = tiposValor().value(tipo);
        if (virgula >= 0) {
            d.neutro = valor.mid(virgula + 1).trimmed();
            d.temNeutro = true;
        }
        m_d->valores.append(d);
        return {};
    }

    std::optional<Falha> tabela(const QString& chave, const QString& valor)
    {
        // The tabela section is entered only through its own header, which appended this part.
        Parte* p = parteAtual();
        if (chave == QLatin1String("titulo")) {
            p->titulo = valor;
        } else if (chave == QLatin1String("vazio")) {
            p->vazio = valor;
        } else if (chave == QLatin1String("sigilo")) {
            // sigilo needs exactly two comma-separated, non-empty parts, as in "RAMAL, VerTudo".
            // The named value is checked against the declarations in fecha.
            const QStringList partes = valor.split(QLatin1Char(','));
            if (partes.size() != 2 || partes.at(0).trimmed().isEmpty() || partes.at(1).trimmed().isEmpty())
                return falha(QStringLiteral("sigilo espera \"CAMPO, ValorNomeado\""));
            p->campoSigilo = partes.at(0).trimmed();
            p->valorSigilo = partes.at(1).trimmed();
        } else {
            return falha(QStringLiteral("chave desconhecida \"%1\" em [tabela]").arg(chave));
        }
        return {};
    }

    std::optional<Falha> grupo(const QString& chave, const QString& valor)
    {
        // The [grupo] header appended this group, so last() is the one being filled.
        Grupo& g = parteAtual()->grupos.last();
        // mes is true only for "sim" in any case; any other value turns it off.
        if (chave == QLatin1String("campo"))
            g.campo = valor;
        else if (chave == QLatin1String("mes"))
            g.porMes = valor.toLower() == QLatin1String("sim");
        else if (chave == QLatin1String("cabecalho"))
            g.cabecalho = valor;
        else if (chave == QLatin1String("rodape"))
            g.rodape = valor;
        else if (chave == QLatin1String("titulo"))
            g.titulo = valor;
        else
            return falha(QStringLiteral("chave desconhecida \"%1\" em [grupo]").arg(chave));
        return {};
    }

    std::optional<Falha> total(const QString& chave, const QString& valor)
    {
        Parte* p = parteAtual();
        if (chave != QLatin1String("rotulo"))
            return falha(QStringLiteral("chave desconhecida \"%1\" em [total]").arg(chave));
        // "nenhum" in any case suppresses the grand total; any other value replaces the default
        // label.
        if (valor.toLower() == QLatin1String("nenhum"))
            p->semTotal = true;
        else
            p->rotuloTotal = valor;
        return {};
    }

    // Fields are split on '|' as campo | título | largura | alinhamento | formato | total |
    // opções. Only the first three are required, and later ones may be empty. For example, "VALOR
    // | Valor | 25,5 | | dinheiro | soma" gives a right-aligned money column with a sum.
    std::optional<Falha> coluna(const QString& l)
    {
        const QStringList c = l.split(QLatin1Char('|'));
        if (c.size() < 3)
            return falha(QStringLiteral("coluna espera \"campo | título | largura\" no mínimo"));
        Coluna col;
        col.campo = c.at(0).trimmed();
        col.titulo = c.at(1).trimmed();
        if (col.campo.isEmpty())
            return falha(QStringLiteral("coluna sem campo"));
        // '#' needs no check. "%CAMPO" is checked on CAMPO, so a bare "%" fails.
        if (!col.numero() && !identificador(col.campoBase()))
            return falha(QStringLiteral("campo de coluna inválido \"%1\"").arg(col.campo));
        bool ok = false;
        // A decimal comma is accepted, so "12,5" reads as 12.5. Zero, negative or non-numeric
        // widths fail.
        col.largura = c.at(2).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || col.largura <= 0)
            return falha(QStringLiteral("largura inválida \"%1\"").arg(c.at(2).trimmed()));
        // An explicit format wins. Otherwise '#' becomes Inteiro, a "%" field becomes Percentual,
        // and any other field keeps the Texto default.
        const QString formato = c.size() > 4 ? c.at(4).trimmed().toLower() : QString();
        if (!formato.isEmpty()) {
            if (!formatos().contains(formato))
                return falha(QStringLiteral("formato desconhecido \"%1\"").arg(formato));
            col.formato = formatos().value(formato);
        } else if (col.numero()) {
            col.formato = Formato::Inteiro;
        } else if (col.percentual()) {
            col.formato = Formato::Percentual;
        }
        // The alignment defaults from the format chosen above and is overridden by the fourth
        // field, which is why the format is read first.
        col.alinhamento = numerico(col.formato) ? Alinhamento::Direita : Alinhamento::Esquerda;
        const QString alinhamento = c.size() > 3 ? c.at(3).trimmed().toLower() : QString();
        if (alinhamento == QLatin1String("esquerda"))
            col.alinhamento = Alinhamento::Esquerda;
        else if (alinhamento == QLatin1String("centro"))
            col.alinhamento = Alinhamento::Centro;
        else if (alinhamento == QLatin1String("direita"))
            col.alinhamento = Alinhamento::Direita;
        else if (!alinhamento.isEmpty())
            return falha(QStringLiteral("alinhamento desconhecido \"%1\"").arg(alinhamento));
        const QString total = c.size() > 5 ? c.at(5).trimmed() : QString();
        if (total.isEmpty() || total == QLatin1String("-")) {
            col.total = Total::Nenhum;
        } else if (total.toLower() == QLatin1String("soma")) {
            col.total = Total::Soma;
        } else if (total.toLower() == QLatin1String("conta")) {
            col.total = Total::Conta;
        } else if (total.toLower().startsWith(QLatin1String("conta="))) {
            col.total = Total::ContaSe;
            col.valorContado = total.mid(6).trimmed();
        } else {
            return falha(QStringLiteral("total desconhecido \"%1\" (soma, conta, conta=VALOR)").arg(total));
        }
        // A sum needs a numeric format, so a column left as Texto cannot use soma.
        if (col.total == Total::Soma && !numerico(col.formato))
            return falha(QStringLiteral("a coluna \"%1\" não é numérica e não pode ser somada").arg(col.campo));
        if (c.size() > 6) {
            // Options are split on spaces and commas and matched case-sensitively, so "mascara,
            // oculta" sets both.
            const QStringList opcoes =
                c.at(6).trimmed().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
            for (const QString& o : opcoes) {
                if (o == QLatin1String("mascara"))
                    col.mascara = true;
                else if (o == QLatin1String("oculta"))
                    col.oculta = true;
                else
                    return falha(QStringLiteral("opção de coluna desconhecida \"%1\"").arg(o));
            }
        }
        // More than seven fields is rejected only after the others are parsed, so an error in an
        // earlier field is reported first.
        if (c.size() > 7)
            return falha(QStringLiteral("coluna com campos demais"));
        // The column goes to the last part, which the [colunas] header required to be a table.
        parteAtual()->colunas.append(col);
        return {};
    }

    // Checks that need the whole file, because values may be declared after the filters or queries
    // that use them.
    std::optional<Falha> fecha()
    {
        if (!m_temRelatorio)
            return Falha{0, QStringLiteral("falta a seção [relatorio]")};
        if (m_d->titulo.isEmpty())
            return Falha{0, QStringLiteral("falta o título em [relatorio]")};
        for (const QString& f : m_d->filtros) {
            // Every {Nome} or {Nome:...} mark in a filter must name a declared value; only the
            // part before ':' is looked up.
            if (auto falhaMarca = marcasDeclaradas(Definicao::marcasTexto(f), f))
                return falhaMarca;
            // A filter starting with '?' lists comma-separated names up to the first space, so
            // "?Ramal,Data Ramal {Ramal}" requires both Ramal and Data.
            if (f.startsWith(QLatin1Char('?'))) {
                const QString nomes = f.mid(1).section(QLatin1Char(' '), 0, 0);
                for (const QString& nome : nomes.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (!m_d->valor(nome))
                        return Falha{0, QStringLiteral("valor nomeado não declarado ?%1 em [filtros]").arg(nome)};
            }
        }
        for (Parte& p : m_d->partes) {
            // Trailing blank lines, such as those before the next section header, are dropped from
            // every part.
            while (!p.linhas.isEmpty() && p.linhas.last().isEmpty())
                p.linhas.removeLast();
            if (p.tipo == Parte::Tipo::Tabela) {
                if (p.consulta.trimmed().isEmpty())
                    return Falha{p.linha, QStringLiteral("a tabela não tem [consulta]")};
                if (p.colunas.isEmpty())
                    return Falha{p.linha, QStringLiteral("a tabela não tem [colunas]")};
                for (const Grupo& g : p.grupos)
                    if (g.campo.isEmpty())
                        return Falha{p.linha, QStringLiteral("um [grupo] da tabela não tem campo")};
                if (!p.valorSigilo.isEmpty() && !m_d->valor(p.valorSigilo))
                    return Falha{p.linha, QStringLiteral("valor nomeado não declarado \"%1\"").arg(p.valorSigilo)};
            }
            // Queries of quadro parts are checked the same way as those of tables.
            if (auto f = consultaDeclarada(p))
                return f;
        }
        return {};
    }

    std::optional<Falha> marcasDeclaradas(const QStringList& marcas, const QString& onde)
    {
        Q_UNUSED(onde);
        for (const QString& m : marcas) {
            const QString nome = m.section(QLatin1Char(':'), 0, 0);
            if (!m_d->valor(nome))
                return Falha{0, QStringLiteral("valor nomeado não declarado {%1} em [filtros]").arg(nome)};
        }
        return {};
    }

    std::optional<Falha> consultaDeclarada(const Parte& p)
    {
        if (p.consulta.isEmpty())
            return {};
        // Every :Nome bound in the query must be declared; the ?Nome lines are checked below.
        for (const QString& nome : Definicao::marcasConsulta(p.consulta))
            if (!m_d->valor(nome))
                return Falha{p.linha, QStringLiteral("valor nomeado não declarado :%1 na consulta").arg(nome)};
        const QStringList linhas = p.consulta.split(QLatin1Char('\n'));
        for (const QString& l : linhas) {
            const QString t = l.trimmed();
            // The ?Nome prefix is looked for after trimming each query line, with the names
            // separated by commas up to the first space.
            if (!t.startsWith(QLatin1Char('?')))
                continue;
            const QString nomes = t.mid(1).section(QLatin1Char(' '), 0, 0);
            for (const QString& nome : nomes.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!m_d->valor(nome))
                    return Falha{p.linha, QStringLiteral("valor nomeado não declarado ?%1 na consulta").arg(nome)};
        }
        return {};
    }

    Definicao* m_d;
    QString m_secao;
    bool m_temRelatorio = false;
    int m_linha = 0;
};

} // namespace

// Case-insensitive lookup that returns a pointer into valores, or null when no declaration
// matches.
const DeclaracaoValor* Definicao::valor(const QString& nome) const
{
    for (const DeclaracaoValor& d : valores)
        if (d.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

bool Definicao::le(const QString& arquivo, Definicao* saida, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("não foi possível ler o arquivo: %1").arg(f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // The limit is checked after the whole file has been read, rejecting anything over 1 MiB.
    if (bytes.size() > 1024 * 1024) {
        *erro = QStringLiteral("arquivo grande demais para uma definição de relatório");
        return false;
    }
    QString texto = QString::fromUtf8(bytes);
    // trimmed() does not strip U+FEFF, so a kept mark would put text before the first header and
    // fail as text outside a section.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    if (!interpreta(texto, saida, erro))
        return false;
    // arquivo is set only on success; interpreta alone leaves it empty.
    saida->arquivo = arquivo;
    return true;
}

// The output is reset before reading and again on failure, so a failed read never leaves a partly
// filled definition.
bool Definicao::interpreta(const QString& texto, Definicao* saida, QString* erro)
{
    *saida = Definicao();
    Leitor leitor(saida);
    if (const auto f = leitor.le(texto)) {
        *erro = textoFalha(*f);
        *saida = Definicao();
        return false;
    }
    return true;
}

// Scans character by character and skips text inside single or double quotes, so string literals
// never yield marks.
QStringList Definicao::marcasConsulta(const QString& consulta)
{
    QStringList nomes;
    QChar aspas;
    for (int i = 0; i < consulta.size(); ++i) {
        const QChar c = consulta.at(i);
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            continue;
        }
        if (c != QLatin1Char(':'))
            continue;
        // "::" is a cast, not a mark.
        if ((i > 0 && consulta.at(i - 1) == QLatin1Char(':')) ||
            (i + 1 < consulta.size() && consulta.at(i + 1) == QLatin1Char(':'))) {
            // Steps over the second ':' of "::", so "x::int" yields no mark.
            ++i;
            continue;
        }
        int j = i + 1;
        // A name runs over letters, digits and underscores. One starting with a digit is ignored,
        // so "10:30" gives no mark, while "ramal = :Ramal" gives "Ramal".
        while (j < consulta.size() && (consulta.at(j).isLetterOrNumber() || consulta.at(j) == QLatin1Char('_')))
            ++j;
        if (j > i + 1 && !consulta.at(i + 1).isDigit())
            nomes << consulta.mid(i + 1, j - i - 1);
        // Resumes at the last character of the name, so the loop's increment moves on to the
        // character after it.
        i = j - 1;
    }
    return nomes;
}

QStringList Definicao::marcasTexto(const QString& texto)
{
    // Captures the text between braces that holds no other brace and trims it, so "{ Ramal }"
    // gives "Ramal"; a mark like "{CAMPO:fmt}" keeps its part after ':'.
    static const QRegularExpression re(QStringLiteral("\\{([^{}]+)\\}"));
    QStringList nomes;
    for (auto it = re.globalMatch(texto); it.hasNext();)
        nomes << it.next().captured(1).trimmed();
    return nomes;
}

} // namespace quelta::relatorios
