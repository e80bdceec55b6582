/*
 * Lays a report's bands out on pages, with every position in millimetres. The constructor fixes
 * the page size from the orientation and stretches each part's columns to fill the width between
 * the margins. `corre` pulls bands from the Execucao one at a time and starts a new page when a
 * band's required space would pass the footer. In counting mode it only measures and records a
 * Marca at each page start. Otherwise it builds Pagina elements through iniciaPagina, monta and
 * terminaPagina and hands each page to a callback. EstadoPagina carries the open table and group
 * headers across breaks so they can be repeated.
 */
#include "reports/Documento.h"

namespace quelta::relatorios {

namespace {

// Heights of the bands in millimetres; alturaFaixa picks one of these per band type, and
// espacoExigido adds them up to keep headers with what follows.
constexpr double AlturaDetalhe = 4.2;
constexpr double AlturaCabecalhoColunas = 5.5;
constexpr double AlturaGrupo = 6.5;
constexpr double AlturaSubgrupo = 5.5;
constexpr double AlturaRodapeGrupo = 5.5;
constexpr double AlturaTotal = 6.5;
constexpr double AlturaTituloParte = 8;
constexpr double AlturaVazio = 8;
constexpr double AlturaTexto = 5;
constexpr double AlturaLinhaQuadro = 5.5;
constexpr double AlturaAssinatura = 22;
constexpr double AlturaEspaco = 4;
constexpr double AlturaLinhaFiltro = 4;
// Room kept free at the bottom of every page; both the layout limit in corre and the footer rule
// in terminaPagina are derived from it.
constexpr double AlturaRodapePagina = 8;
// Characters of the filter font that fit in one millimetre, for breaking the
// filter line without measuring text in the core.
constexpr double CaracteresPorMm = 0.68;

// Joins the filter texts with " · " greedily, starting a new line when the next filter would pass
// the character budget.
QStringList quebraFiltros(const QStringList& filtros, double largura)
{
    // The budget comes from the usable width, with a floor of 20: portrait A4 gives 186 mm × 0.68
    // = 126.48, so 126 characters.
    const int maximo = qMax(20, int(largura * CaracteresPorMm));
    QStringList linhas;
    QString atual;
    for (const QString& f : filtros) {
        const QString junto = atual.isEmpty() ? f : atual + QStringLiteral(" · ") + f;
        // The test on `atual` keeps a filter from being split: a single filter longer than the
        // budget still gets a line of its own.
        if (!atual.isEmpty() && junto.size() > maximo) {
            linhas << atual;
            atual = f;
        } else {
            atual = junto;
        }
    }
    // An empty filter list yields no lines, so the page header then has no filter rows.
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

// Lines of a free text, broken at blanks to fit the page.
QStringList quebraTexto(const QString& texto, double largura)
{
    // Body text gets a smaller budget than the filters: 186 × 0.68 × 0.82 ≈ 103.7, so 103
    // characters per line in portrait.
    const int maximo = qMax(20, int(largura * CaracteresPorMm * 0.82));
    QStringList linhas;
    QString atual;
    for (const QString& palavra : texto.split(QLatin1Char(' '))) {
        // Words are never cut, so a word longer than the budget stands alone on an overlong line.
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > maximo) {
            linhas << atual;
            atual = palavra;
        } else {
            atual = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
        }
    }
    // The last line is always appended, so an empty text still yields one empty line, which
    // texto() then skips when drawing.
    linhas << atual;
    return linhas;
}

} // namespace

// Every layout value that does not depend on the band stream is fixed here, once, and reused by
// every pass.
Documento::Documento(Execucao& execucao) : m_execucao(execucao)
{
    const Definicao& d = execucao.definicao();
    // A4 in millimetres, turned on its side for landscape.
    m_largura = d.paisagem ? 297 : 210;
    m_altura = d.paisagem ? 210 : 297;
    // Usable width: 210 − 24 = 186 mm in portrait, 297 − 24 = 273 mm in landscape.
    m_util = m_largura - 2 * Margem;
    m_linhasFiltro = quebraFiltros(execucao.filtros(), m_util);
    m_emitido = QStringLiteral("Emitido em ") + execucao.emitidoEm().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Builds m_x and m_w, indexed by part and then by column, in the same order as
    // definicao().partes and each part's colunas.
    for (const Parte& p : d.partes) {
        double soma = 0;
        for (const Coluna& c : p.colunas)
            soma += c.largura;
        // Columns share the whole width between the margins.
        const double escala = soma > 0 ? m_util / soma : 1.0;
        // Example: columns of 30 and 60 in 186 mm scale by 2.0667, giving left edges 12 and 74 and
        // widths 62 and 124. When every width is zero the scale stays 1 and the columns keep zero
        // width.
        QList<double> xs, ws;
        double x = Margem;
        for (const Coluna& c : p.colunas) {
            xs << x;
            ws << c.largura * escala;
            x += c.largura * escala;
        }
        m_x << xs;
        m_w << ws;
    }
}

// Height of a band as laid out. It must agree with what monta draws, because corre advances `y` by
// this value in both passes.
double Documento::alturaFaixa(const Faixa& f) const
{
    switch (f.tipo) {
    case Faixa::Tipo::Detalhe:
        return AlturaDetalhe;
    case Faixa::Tipo::CabecalhoColunas:
        return AlturaCabecalhoColunas;
    case Faixa::Tipo::CabecalhoGrupo:
        return f.nivel == 0 ? AlturaGrupo : AlturaSubgrupo;
    case Faixa::Tipo::RodapeGrupo:
        return AlturaRodapeGrupo;
    case Faixa::Tipo::TotalGeral:
        return AlturaTotal;
    case Faixa::Tipo::TituloParte:
        return AlturaTituloParte;
    case Faixa::Tipo::SemRegistros:
        return AlturaVazio;
    case Faixa::Tipo::Texto:
        // One 5 mm row per wrapped line, from the same wrapping that monta uses; an empty text
        // still takes 3 mm as a gap.
        return f.texto.isEmpty() ? AlturaTexto * 0.6 : AlturaTexto * quebraTexto(f.texto, m_util).size();
    case Faixa::Tipo::Quadro:
        // 4 mm covers the frame's inset, which is drawn from y + 0.5 with h − 1, and the first
        // line starting at y + 2.
        return 4 + AlturaLinhaQuadro * f.linhas.size();
    case Faixa::Tipo::Assinatura:
        // At least one signature slot, matching monta, which draws a bare line when there are no
        // labels.
        return AlturaAssinatura * qMax<qsizetype>(1, f.linhas.size());
    case Faixa::Tipo::Espaco:
        return AlturaEspaco;
    }
    return AlturaDetalhe;
}

// Headers never end a page: they need room for what follows them.
double Documento::espacoExigido(const Faixa& f) const
{
    // Example: in a part with 3 group levels, a level-0 header needs 6.5 + 2 × 5.5 + 2 × 4.2 =
    // 25.9 mm, and a level-2 header needs 5.5 + 0 + 8.4 = 13.9 mm.
    const double h = alturaFaixa(f);
    switch (f.tipo) {
    case Faixa::Tipo::CabecalhoGrupo: {
        const int grupos = int(m_execucao.definicao().partes.at(f.parte).grupos.size());
        return h + (grupos - 1 - f.nivel) * AlturaSubgrupo + 2 * AlturaDetalhe;
    }
    case Faixa::Tipo::TituloParte:
    case Faixa::Tipo::CabecalhoColunas:
        // A part title or a column header needs room for one group, one subgroup and two detail
        // rows after it, whatever the part's grouping: for a column header that is 5.5 + 6.5 + 5.5
        // + 8.4 = 25.9 mm.
        return h + AlturaGrupo + AlturaSubgrupo + 2 * AlturaDetalhe;
    default:
        return h;
    }
}

// Appends one text element in the given rectangle. An empty text adds nothing, so blank cells and
// empty labels cost no element.
void Documento::texto(Pagina* p, Estilo estilo, double x, double y, double l, double a, const QString& t,
                      Alinhamento al) const
{
    if (t.isEmpty())
        return;
    Elemento e;
    e.tipo = Elemento::Tipo::Texto;
    e.estilo = estilo;
    e.alinhamento = al;
    e.retangulo = QRectF(x, y, l, a);
    e.texto = t;
    p->elementos.append(std::move(e));
}

// Draws a shaded strip across the usable width, then each column title in its column's rectangle
// from m_x and m_w.
void Documento::cabecalhoColunas(int parte, double y, Pagina* p) const
{
    const Parte& pt = m_execucao.definicao().partes.at(parte);
    Elemento fundo;
    fundo.tipo = Elemento::Tipo::Caixa;
    fundo.estilo = Estilo::CabecalhoColunas;
    fundo.retangulo = QRectF(Margem, y, m_util, AlturaCabecalhoColunas);
    p->elementos.append(fundo);
    for (int c = 0; c < pt.colunas.size(); ++c)
        texto(p, Estilo::CabecalhoColunas, m_x.at(parte).at(c), y, m_w.at(parte).at(c), AlturaCabecalhoColunas,
              pt.colunas.at(c).titulo, pt.colunas.at(c).alinhamento);
}

// Runs in both modes so that the counting pass and the building pass compute the same starting
// `y`; only the creation of elements depends on `montar`. `pendente` is the band that caused the
// break, if any.
void Documento::iniciaPagina(Pagina* p, EstadoPagina& e, const Faixa* pendente, double* y, bool montar) const
{
    double topo = MargemVertical;
    if (montar) {
        *p = Pagina();
        p->numero = e.numero;
        p->total = paginas();
        p->largura = m_largura;
        p->altura = m_altura;
        texto(p, Estilo::Empresa, Margem, topo, m_util, 5, m_execucao.tituloEmpresa());
        texto(p, Estilo::Titulo, Margem, topo + 5, m_util, 7, m_execucao.definicao().titulo);
    }
    // 12.5 mm covers the company line (5) and the title (7), plus half a millimetre.
    topo += 12.5;
    for (const QString& l : m_linhasFiltro) {
        if (montar)
            texto(p, Estilo::Filtros, Margem, topo, m_util, AlturaLinhaFiltro, l);
        topo += AlturaLinhaFiltro;
    }
    topo += 1;
    if (montar) {
        Elemento regua;
        regua.tipo = Elemento::Tipo::Linha;
        regua.estilo = Estilo::Titulo;
        regua.retangulo = QRectF(Margem, topo, m_util, 0);
        p->elementos.append(regua);
    }
    topo += 2;
    // The zebra count restarts on each page, so the first detail row of a page is always unshaded.
    e.linhasDetalhe = 0;
    // A page that begins inside a table repeats its column header and the
    // headers of the groups still open.
    if (e.emTabela && e.parte >= 0 && !(pendente && pendente->tipo == Faixa::Tipo::CabecalhoColunas)) {
        if (montar)
            cabecalhoColunas(e.parte, topo, p);
        topo += AlturaCabecalhoColunas;
        // When the pending band is a group header at level n, only the levels above n are
        // repeated, since that band opens level n again. Example: open ["A", "B"] with a pending
        // level-1 header repeats only level 0.
        int repetir = int(e.abertos.size());
        if (pendente && pendente->tipo == Faixa::Tipo::CabecalhoGrupo)
            repetir = qMin(repetir, pendente->nivel);
        for (int nivel = 0; nivel < repetir; ++nivel) {
            Faixa g;
            g.tipo = Faixa::Tipo::CabecalhoGrupo;
            g.parte = e.parte;
            g.nivel = nivel;
            g.texto = e.abertos.at(nivel) + QStringLiteral(" (continuação)");
            if (montar)
                monta(g, topo, e, p);
            // `topo` advances in counting mode too, so repeated headers take the same room in both
            // passes.
            topo += alturaFaixa(g);
        }
    }
    *y = topo;
}

// In counting mode the footer adds no height, because the layout limit already leaves room for it.
void Documento::terminaPagina(Pagina* p, const EstadoPagina& e, bool montar) const
{
    if (!montar)
        return;
    // Portrait example: 297 − 10 − 8 + 2 = 281 mm. The emission time goes in the left half and
    // "Página N de M" right-aligned in the right half.
    const double y = m_altura - MargemVertical - AlturaRodapePagina + 2;
    Elemento regua;
    regua.tipo = Elemento::Tipo::Linha;
    regua.estilo = Estilo::Rodape;
    regua.retangulo = QRectF(Margem, y, m_util, 0);
    p->elementos.append(regua);
    texto(p, Estilo::Rodape, Margem, y + 1, m_util / 2, 4, m_emitido);
    texto(p, Estilo::Rodape, Margem + m_util / 2, y + 1, m_util / 2, 4,
          QStringLiteral("Página %1 de %2").arg(e.numero).arg(paginas()), Alinhamento::Direita);
}

// Adds the elements of one band at `y`. Of the bands, only Detalhe changes `e`, through the zebra
// counter.
void Documento::monta(const Faixa& f, double y, EstadoPagina& e, Pagina* p) const
{
    const double h = alturaFaixa(f);
    switch (f.tipo) {
    case Faixa::Tipo::CabecalhoColunas:
        cabecalhoColunas(f.parte, y, p);
        break;
    case Faixa::Tipo::Detalhe: {
        // Every second detail row on a page gets a shaded box behind it: counts 1, 3, 5 and so on.
        if (e.linhasDetalhe++ % 2 == 1) {
            Elemento zebra;
            zebra.tipo = Elemento::Tipo::Caixa;
            zebra.estilo = Estilo::Detalhe;
            zebra.retangulo = QRectF(Margem, y, m_util, h);
            p->elementos.append(zebra);
        }
        const Parte& pt = m_execucao.definicao().partes.at(f.parte);
        for (int c = 0; c < pt.colunas.size(); ++c)
            texto(p, Estilo::Detalhe, m_x.at(f.parte).at(c), y, m_w.at(f.parte).at(c), h,
                  m_execucao.textoCelula(f, c), pt.colunas.at(c).alinhamento);
        break;
    }
    case Faixa::Tipo::CabecalhoGrupo: {
        // Group levels indent 3 mm each. Only level 0 gets a background box, inset by half a
        // millimetre at the top and the bottom.
        const double recuo = 3.0 * f.nivel;
        if (f.nivel == 0) {
            Elemento fundo;
            fundo.tipo = Elemento::Tipo::Caixa;
            fundo.estilo = Estilo::Grupo;
            fundo.retangulo = QRectF(Margem, y + 0.5, m_util, h - 1);
            p->elementos.append(fundo);
        }
        texto(p, f.nivel == 0 ? Estilo::Grupo : Estilo::Subgrupo, Margem + recuo, y, m_util - recuo, h, f.texto);
        break;
    }
    case Faixa::Tipo::RodapeGrupo:
    case Faixa::Tipo::TotalGeral: {
        // The grand total is boxed, while a group footer gets a rule line just under its top edge.
        const bool geral = f.tipo == Faixa::Tipo::TotalGeral;
        Elemento fundo;
        fundo.tipo = geral ? Elemento::Tipo::Caixa : Elemento::Tipo::Linha;
        fundo.estilo = geral ? Estilo::TotalGeral : Estilo::RodapeGrupo;
        fundo.retangulo = geral ? QRectF(Margem, y + 0.5, m_util, h - 1) : QRectF(Margem, y + 0.3, m_util, 0);
        p->elementos.append(fundo);
        const Parte& pt = m_execucao.definicao().partes.at(f.parte);
        // The label spans from the margin to the first total column, or the whole width when there
        // is none. Example: first total at column 1 with left edge 74 gives a 62 mm label, less
        // the indent.
        const int primeira = m_execucao.primeiraColunaTotal(f.parte);
        const double fimRotulo =
            primeira < pt.colunas.size() ? m_x.at(f.parte).at(primeira) : Margem + m_util;
        const Estilo estilo = geral ? Estilo::TotalGeral : Estilo::RodapeGrupo;
        const double recuo = geral ? 0 : 3.0 * f.nivel;
        texto(p, estilo, Margem + recuo, y, fimRotulo - Margem - recuo, h, f.texto);
        // Only the columns from the first total onward get cells in a footer.
        for (int c = primeira; c < pt.colunas.size(); ++c)
            texto(p, estilo, m_x.at(f.parte).at(c), y, m_w.at(f.parte).at(c), h, m_execucao.textoCelula(f, c),
                  pt.colunas.at(c).alinhamento);
        break;
    }
    case Faixa::Tipo::TituloParte:
        texto(p, Estilo::TituloParte, Margem, y + 1, m_util, h - 1, f.texto);
        break;
    case Faixa::Tipo::SemRegistros:
        texto(p, Estilo::Vazio, Margem, y + 1, m_util, h - 2, f.texto);
        break;
    case Faixa::Tipo::Texto: {
        // This uses the same wrapping as alturaFaixa, so the lines drawn fill exactly the height
        // reserved.
        const QStringList linhas = quebraTexto(f.texto, m_util);
        for (int i = 0; i < linhas.size(); ++i)
            texto(p, Estilo::Texto, Margem, y + i * AlturaTexto, m_util, AlturaTexto, linhas.at(i));
        break;
    }
    case Faixa::Tipo::Quadro: {
        Elemento moldura;
        moldura.tipo = Elemento::Tipo::Moldura;
        moldura.estilo = Estilo::Quadro;
        moldura.retangulo = QRectF(Margem, y + 0.5, m_util, h - 1);
        p->elementos.append(moldura);
        for (int i = 0; i < f.linhas.size(); ++i)
            texto(p, Estilo::Quadro, Margem + 3, y + 2 + i * AlturaLinhaQuadro, m_util - 6, AlturaLinhaQuadro,
                  f.linhas.at(i));
        break;
    }
    case Faixa::Tipo::Assinatura: {
        const double largura = 80;
        // The 80 mm lines are centred: in portrait x = 12 + (186 − 80) / 2 = 65.
        const double x = Margem + (m_util - largura) / 2;
        for (int i = 0; i < qMax<qsizetype>(1, f.linhas.size()); ++i) {
            const double base = y + i * AlturaAssinatura + 15;
            Elemento linha;
            linha.tipo = Elemento::Tipo::Linha;
            linha.estilo = Estilo::Assinatura;
            linha.retangulo = QRectF(x, base, largura, 0);
            p->elementos.append(linha);
            if (i < f.linhas.size())
                texto(p, Estilo::Assinatura, x, base + 0.5, largura, 5, f.linhas.at(i), Alinhamento::Centro);
        }
        break;
    }
    case Faixa::Tipo::Espaco:
        break;
    }
}

// Keeps the table state that iniciaPagina needs for repeating headers. It runs after monta, so a
// band is drawn with the state from before it.
void Documento::atualiza(EstadoPagina& e, const Faixa& f) const
{
    switch (f.tipo) {
    case Faixa::Tipo::CabecalhoColunas:
        e.emTabela = true;
        e.parte = f.parte;
        e.abertos.clear();
        break;
    case Faixa::Tipo::CabecalhoGrupo:
        // A header at level n keeps the n outer titles and adds its own, so `abertos` then holds n
        // + 1 entries.
        e.abertos = e.abertos.mid(0, f.nivel);
        e.abertos << f.texto;
        break;
    case Faixa::Tipo::RodapeGrupo:
        // A footer at level n closes that level and every deeper one.
        e.abertos = e.abertos.mid(0, f.nivel);
        break;
    case Faixa::Tipo::TotalGeral:
    case Faixa::Tipo::SemRegistros:
    case Faixa::Tipo::Espaco:
    case Faixa::Tipo::TituloParte:
    case Faixa::Tipo::Quadro:
    case Faixa::Tipo::Texto:
    case Faixa::Tipo::Assinatura:
        // Any band outside a table ends table mode, so a page break after it repeats no headers.
        e.emTabela = false;
        e.abertos.clear();
        break;
    case Faixa::Tipo::Detalhe:
        break;
    }
}

// Replays the layout from a mark. Both passes run this same loop, so page breaks fall in the same
// places in both.
bool Documento::corre(const Marca& inicio, bool contar, const std::function<bool(const Pagina&)>& usa,
                      QString* erro)
{
    const bool montar = !contar;
    // The state is copied from the mark, so the mark can be replayed any number of times.
    EstadoGerador g = inicio.gerador;
    EstadoPagina e = inicio.pagina;
    Faixa f = inicio.faixa;
    bool temFaixa = inicio.temFaixa;
    Pagina pagina;
    double y = 0;
    // Bands must end above the footer area: 297 − 10 − 8 = 279 mm in portrait.
    const double limite = m_altura - MargemVertical - AlturaRodapePagina;
    // The starting mark is recorded as well, so page 1 has a mark of its own.
    if (contar)
        m_marcas.push_back(inicio);
    iniciaPagina(&pagina, e, temFaixa ? &f : nullptr, &y, montar);
    // A page holding only spacers is still empty, and a band never breaks an empty page, so a band
    // taller than the page is placed there instead of causing yet another break.
    bool vazia = true;
    for (;;) {
        if (!temFaixa) {
            // proxima returns false both at the end and on failure; a non-empty `erro` is what
            // tells them apart.
            if (!m_execucao.proxima(g, &f, erro)) {
                if (!erro->isEmpty())
                    return false;
                break;
            }
            temFaixa = true;
        }
        // The page is broken before the band whenever the band's required space would pass the
        // limit.
        if (!vazia && y + espacoExigido(f) > limite) {
            terminaPagina(&pagina, e, montar);
            // A callback that returns false stops the run, and the result still counts as success.
            if (montar && !usa(pagina))
                return true;
            ++e.numero;
            // The mark stores the generator state after `f` was fetched, together with `f` itself
            // and temFaixa set, so a replay of this page begins with `f`. `e` is taken before
            // iniciaPagina changes it, with the groups still open.
            if (contar)
                m_marcas.push_back(Marca{g, f, true, e});
            iniciaPagina(&pagina, e, &f, &y, montar);
            vazia = true;
        }
        if (montar)
            monta(f, y, e, &pagina);
        y += alturaFaixa(f);
        atualiza(e, f);
        // Spacers do not make a page non-empty, so a spacer at the top of a page cannot start a
        // break of its own.
        if (f.tipo != Faixa::Tipo::Espaco)
            vazia = false;
        temFaixa = false;
    }
    // The last page is closed and handed over here; the callback's result no longer matters at
    // this point.
    terminaPagina(&pagina, e, montar);
    if (montar)
        usa(pagina);
    return true;
}

// The counting pass also drives the generator to the end, which stores each part's totals before
// any page is built.
bool Documento::prepara(QString* erro)
{
    m_marcas.clear();
    if (!corre(Marca(), true, {}, erro)) {
        // On failure the marks are cleared, so paginas() is 0 and pagina() rejects every number.
        m_marcas.clear();
        return false;
    }
    return true;
}

bool Documento::pagina(int numero, Pagina* saida, QString* erro)
{
    if (numero < 1 || numero > paginas()) {
        *erro = QStringLiteral("página %1 inexistente").arg(numero);
        return false;
    }
    bool achou = false;
    // Replays from the page's own mark; the callback copies the first page built and returns false
    // to stop. The result is true only if the replay succeeded and produced that page.
    return corre(m_marcas.at(numero - 1), false,
                 [&](const Pagina& p) {
                     *saida = p;
                     achou = true;
                     return false;
                 },
                 erro) &&
           achou;
}

bool Documento::percorre(const std::function<bool(const Pagina&)>& usa, QString* erro)
{
    // Counts first when no marks exist yet; a successful count always records at least the
    // starting mark for front().
    if (m_marcas.empty() && !prepara(erro))
        return false;
    return corre(m_marcas.front(), false, usa, erro);
}

} // namespace quelta::relatorios
