/*
 * Streams a prepared run into RTF or CSV by pulling bands one at a time from Execucao::proxima and
 * turning each band type into output, so no pages are laid out. Both writers first call
 * calculaTotais when any column reports percentual(). They then loop until proxima returns false,
 * and tell the end of data from a failure by whether erro was filled. Write errors are latched in
 * a flag instead of stopping the loop, and are reported once at the end with the device's error
 * text. EscritaRtf holds the page geometry and builds table rows whose right edges come from the
 * column widths scaled to the space between the margins.
 */
#include "reports/SaidasArquivo.h"

#include "reports/Execucao.h"

#include <QIODevice>

namespace quelta::relatorios::SaidasArquivo {

namespace {

// 1440 twips per inch divided by 25.4 mm per inch.
constexpr double TwipsPorMm = 56.6929;

int twips(double mm)
{
    // Rounds to the nearest twip: 12 mm is 680.3, so 680; 25 mm is 1417.3, so 1417.
    return int(mm * TwipsPorMm + 0.5);
}

// True as soon as one column of any part reports percentual(). The writers then compute totals
// before reading the first band.
bool precisaTotais(const Definicao& d)
{
    for (const Parte& p : d.partes)
        for (const Coluna& c : p.colunas)
            if (c.percentual())
                return true;
    return false;
}

class EscritaRtf
{
public:
    EscritaRtf(Execucao& execucao, QIODevice* destino) : m_e(execucao), m_d(destino)
    {
        const Definicao& d = execucao.definicao();
        // Landscape swaps A4's 210 by 297 mm. m_util is the width left after two 12 mm side
        // margins: 186 mm in portrait and 273 mm in landscape.
        m_largura = d.paisagem ? 297 : 210;
        m_altura = d.paisagem ? 210 : 297;
        m_util = m_largura - 24;
    }

    bool grava(QString* erro)
    {
        escreveInicio();
        EstadoGerador g;
        Faixa f;
        // Each call fills f with the next band; g carries the generator's position between calls.
        while (m_e.proxima(g, &f, erro))
            faixa(f);
        // A false from proxima means either the end or an error, and only a filled erro marks the
        // error, so erro must be empty when grava is called.
        if (!erro->isEmpty())
            return false;
        // Closes the document group opened in escreveInicio.
        escreve("}\n");
        if (m_falhou) {
            *erro = QStringLiteral("não foi possível gravar o arquivo: %1").arg(m_d->errorString());
            return false;
        }
        return true;
    }

private:
    void escreve(const QByteArray& b)
    {
        // After the first short write nothing more is written; grava reports the failure at the
        // end.
        if (!m_falhou && m_d->write(b) != b.size())
            m_falhou = true;
    }
    void escreve(const char* s) { escreve(QByteArray(s)); }

    void escreveInicio()
    {
        const Definicao& d = m_e.definicao();
        // Colour table: entry 0 is the default, 1 black, 2 the fill for column headers and the
        // grand total, 3 the fill for first-level group headers, and 4 a grey.
        escreve("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                "{\\colortbl;\\red0\\green0\\blue0;\\red217\\green222\\blue230;\\red232\\green237\\blue243;"
                "\\red110\\green110\\blue110;}\n");
        escreve(QByteArray("{\\info{\\title ") + textoRtf(d.titulo) + "}{\\author Quelta}}\n");
        // Side margins are 12 mm and top and bottom margins 25 mm, so the header and footer,
        // placed 8 mm from the edge, sit inside the top and bottom margins.
        escreve(QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%4\\margb%4%5\n")
                    .arg(twips(m_largura))
                    .arg(twips(m_altura))
                    .arg(twips(12))
                    .arg(twips(25))
                    .arg(d.paisagem ? QStringLiteral("\\landscape") : QString())
                    .toLatin1());
        escreve(QStringLiteral("\\sectd%1\\headery%2\\footery%3\n")
                    .arg(d.paisagem ? QStringLiteral("\\lndscpsxn") : QString())
                    .arg(twips(8))
                    .arg(twips(8))
                    .toLatin1());
        // Page header: the company name at 10 pt and the title at 13 pt (fs counts half-points).
        // When there are filters, one line of them follows, joined by " · " with a rule below.
        escreve(QByteArray("{\\header\\pard\\plain\\f0\\fs20\\b ") + textoRtf(m_e.tituloEmpresa()) +
                "\\b0\\par\\pard\\plain\\f0\\fs26\\b " + textoRtf(d.titulo) + "\\b0\\par");
        const QStringList filtros = m_e.filtros();
        if (!filtros.isEmpty())
            escreve(QByteArray("\\pard\\plain\\f0\\fs16\\brdrb\\brdrs\\brdrw10\\brsp40 ") +
                    textoRtf(filtros.join(QStringLiteral(" · "))) + "\\par");
        escreve("}\n");
        // Footer: the emission time on the left and, after a right tab at the right margin, the
        // PAGE and NUMPAGES fields; the 1 in fldrslt is shown until a reader updates the fields.
        escreve(QStringLiteral("{\\footer\\pard\\plain\\f0\\fs14\\brdrt\\brdrs\\brdrw5\\brsp40\\tqr\\tx%1 ")
                    .arg(twips(m_util))
                    .toLatin1() +
                textoRtf(QStringLiteral("Emitido em ") +
                         m_e.emitidoEm().toString(QStringLiteral("dd/MM/yyyy HH:mm"))) +
                "\\tab " + textoRtf(QStringLiteral("Página ")) +
                "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}" + textoRtf(QStringLiteral(" de ")) +
                "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n");
    }

    QList<double> direitas(int parte) const
    {
        const Parte& p = m_e.definicao().partes.at(parte);
        double soma = 0;
        for (const Coluna& c : p.colunas)
            soma += c.largura;
        // Columns share the whole width between the margins.
        const double escala = soma > 0 ? m_util / soma : 1.0;
        QList<double> r;
        double x = 0;
        for (const Coluna& c : p.colunas) {
            x += c.largura * escala;
            r << x;
        }
        return r;
    }

    static const char* alinhamento(Alinhamento a)
    {
        switch (a) {
        case Alinhamento::Direita:
            return "\\qr";
        case Alinhamento::Centro:
            return "\\qc";
        default:
            return "\\ql";
        }
    }

    // One row spanning the table, so group headers keep the table whole and
    // the repeated column header keeps working on every page.
    void linhaUnica(const QByteArray& texto, int fundo, bool negrito, int tamanho)
    {
        // trgaph57 gives about 1 mm of cell padding, one cellx at the full usable width makes a
        // single cell across the page, and a fundo of 0 adds no shading.
        QByteArray b = "\\trowd\\trgaph57\\trleft0";
        if (fundo)
            b += "\\clcbpat" + QByteArray::number(fundo);
        b += "\\cellx" + QByteArray::number(twips(m_util)) + "\n\\pard\\intbl\\plain\\f0\\fs" +
             QByteArray::number(tamanho) + (negrito ? "\\b " : " ") + texto + "\\cell\\row\n";
        escreve(b);
    }

    void linhaColunas(const Faixa& f, bool cabecalho)
    {
        const Parte& p = m_e.definicao().partes.at(f.parte);
        const QList<double> xs = direitas(f.parte);
        const bool total = f.tipo == Faixa::Tipo::RodapeGrupo || f.tipo == Faixa::Tipo::TotalGeral;
        // Total rows merge the columns before primeiraColunaTotal into one label cell ending at
        // that column's left edge. With primeira 2, the label cell ends at xs[1] and values start
        // at column 2. With primeira 0 there is no label cell, and f.texto is not written.
        const int primeira = total ? m_e.primeiraColunaTotal(f.parte) : 0;
        QByteArray b = "\\trowd\\trgaph57\\trleft0";
        if (cabecalho)
            b += "\\trhdr";
        // Column headers and the grand total get shading 2; group footers get a thin top border
        // instead.
        const int fundo = cabecalho || f.tipo == Faixa::Tipo::TotalGeral ? 2 : 0;
        if (total && primeira > 0) {
            if (fundo)
                b += "\\clcbpat" + QByteArray::number(fundo);
            if (f.tipo == Faixa::Tipo::RodapeGrupo)
                b += "\\clbrdrt\\brdrs\\brdrw5";
            b += "\\cellx" + QByteArray::number(twips(xs.at(primeira - 1)));
        }
        for (int c = primeira; c < p.colunas.size(); ++c) {
            if (fundo)
                b += "\\clcbpat" + QByteArray::number(fundo);
            if (f.tipo == Faixa::Tipo::RodapeGrupo)
                b += "\\clbrdrt\\brdrs\\brdrw5";
            b += "\\cellx" + QByteArray::number(twips(xs.at(c)));
        }
        b += "\n";
        // fs15 is 7.5 pt; header and total rows are bold.
        const QByteArray fonte = QByteArray("\\plain\\f0\\fs15") + (cabecalho || total ? "\\b " : " ");
        if (total && primeira > 0)
            b += "\\pard\\intbl\\ql" + fonte + textoRtf(f.texto) + "\\cell";
        for (int c = primeira; c < p.colunas.size(); ++c) {
            const Coluna& col = p.colunas.at(c);
            // Header rows show the column titles; other rows show the run's text for cell c.
            const QString t = cabecalho ? col.titulo : m_e.textoCelula(f, c);
            b += QByteArray("\\pard\\intbl") + alinhamento(col.alinhamento) + fonte + textoRtf(t) + "\\cell";
        }
        b += "\\row\n";
        escreve(b);
    }

    void paragrafo(const QByteArray& formato, const QString& texto)
    {
        escreve("\\pard\\plain\\f0" + formato + " " + textoRtf(texto) + "\\par\n");
    }

    void faixa(const Faixa& f)
    {
        switch (f.tipo) {
        case Faixa::Tipo::TituloParte:
            paragrafo("\\fs20\\b\\sb120\\sa60", f.texto);
            break;
        case Faixa::Tipo::CabecalhoColunas:
            linhaColunas(f, true);
            break;
        case Faixa::Tipo::Detalhe:
            linhaColunas(f, false);
            break;
        case Faixa::Tipo::CabecalhoGrupo:
            // First-level group headers are shaded with colour 3 and are half a point larger than
            // deeper levels.
            linhaUnica(textoRtf(f.texto), f.nivel == 0 ? 3 : 0, true, f.nivel == 0 ? 17 : 16);
            break;
        case Faixa::Tipo::RodapeGrupo:
        case Faixa::Tipo::TotalGeral:
            linhaColunas(f, false);
            break;
        case Faixa::Tipo::SemRegistros:
            paragrafo("\\fs18\\i\\sb120", f.texto);
            break;
        case Faixa::Tipo::Texto:
            paragrafo("\\fs18", f.texto);
            break;
        case Faixa::Tipo::Quadro: {
            QByteArray linhas;
            for (int i = 0; i < f.linhas.size(); ++i)
                linhas += (i ? "\\line " : "") + textoRtf(f.linhas.at(i));
            // A one-cell table bordered on all four sides, with its lines separated by \line; the
            // empty paragraph after it ends the table before the next content.
            escreve("\\trowd\\trgaph113\\trleft0\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                    "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                    QByteArray::number(twips(m_util)) + "\n\\pard\\intbl\\plain\\f0\\fs18 " + linhas +
                    "\\cell\\row\n\\pard\\par\n");
            break;
        }
        case Faixa::Tipo::Assinatura:
            for (const QString& l : f.linhas) {
                // Each signer gets a 720-twip (half-inch) gap, a rule, and the name centred below
                // it.
                paragrafo("\\fs18\\qc\\sb720", QStringLiteral("_______________________________________"));
                paragrafo("\\fs16\\qc", l);
            }
            break;
        case Faixa::Tipo::Espaco:
            escreve("\\pard\\plain\\f0\\fs16\\par\n");
            break;
        }
    }

    Execucao& m_e;
    QIODevice* m_d;
    double m_largura;
    double m_altura;
    double m_util;
    bool m_falhou = false;
};

QByteArray campoCsv(const QString& valor)
{
    QString v = valor;
    // Quotes only when needed. The separator is ';', so a comma alone does not force quotes: Diz
    // "oi" becomes "Diz ""oi""".
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
        v.contains(QLatin1Char('\r'))) {
        v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        v = QLatin1Char('"') + v + QLatin1Char('"');
    }
    return v.toUtf8();
}

QByteArray linhaCsv(const QStringList& campos)
{
    QByteArray b;
    for (int i = 0; i < campos.size(); ++i) {
        if (i)
            b += ';';
        b += campoCsv(campos.at(i));
    }
    // Every row ends in CRLF, including the last one.
    return b + "\r\n";
}

} // namespace

// Escapes RTF's three special characters, turns newline and tab into control words and drops other
// control characters. "é" (U+00E9) becomes \'e9.
QByteArray textoRtf(const QString& texto)
{
    QByteArray b;
    b.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            b += '\\';
            b += char(u);
        } else if (u == '\n') {
            b += "\\line ";
        } else if (u == '\t') {
            b += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            b += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            // Latin-1 and Windows-1252 agree from 0xA0 up.
            b += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            b += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return b;
}

bool gravaRtf(Execucao& execucao, QIODevice* destino, QString* erro)
{
    // When calculaTotais fails, its erro is returned before anything is written.
    if (precisaTotais(execucao.definicao()) && !execucao.calculaTotais(erro))
        return false;
    EscritaRtf e(execucao, destino);
    return e.grava(erro);
}

bool gravaCsv(Execucao& execucao, QIODevice* destino, QString* erro)
{
    if (precisaTotais(execucao.definicao()) && !execucao.calculaTotais(erro))
        return false;
    const Definicao& d = execucao.definicao();
    bool falhou = false;
    auto escreve = [&](const QByteArray& b) {
        if (!falhou && destino->write(b) != b.size())
            falhou = true;
    };
    // A byte-order mark so spreadsheet programs read the accents as UTF-8.
    escreve("\xEF\xBB\xBF");
    EstadoGerador g;
    Faixa f;
    // Holds the current header text of each group level; detail rows are prefixed with it.
    QStringList grupos;
    bool primeiraTabela = true;
    while (execucao.proxima(g, &f, erro)) {
        const Parte& p = d.partes.at(f.parte);
        const int niveis = int(p.grupos.size());
        switch (f.tipo) {
        case Faixa::Tipo::CabecalhoColunas: {
            // A blank line separates each table from the one before.
            if (!primeiraTabela)
                escreve("\r\n");
            primeiraTabela = false;
            // When the part has a title, the band's text is used and the part title is the
            // fallback.
            if (!p.titulo.isEmpty())
                escreve(linhaCsv({f.texto.isEmpty() ? p.titulo : f.texto}));
            QStringList cab;
            for (const Grupo& gr : p.grupos)
                cab << (gr.titulo.isEmpty() ? gr.campo : gr.titulo);
            for (const Coluna& c : p.colunas)
                cab << c.titulo;
            escreve(linhaCsv(cab));
            // Reset to one empty entry per level at the start of each table, which also sizes it
            // for the indexing in the cases below.
            grupos = QStringList(niveis, QString());
            break;
        }
        case Faixa::Tipo::TituloParte:
            break;
        case Faixa::Tipo::CabecalhoGrupo:
            // A new header invalidates the deeper levels: with three levels, a level-0 header
            // clears levels 1 and 2.
            grupos[f.nivel] = f.texto;
            for (int n = f.nivel + 1; n < niveis; ++n)
                grupos[n].clear();
            break;
        case Faixa::Tipo::Detalhe: {
            QStringList l = grupos;
            for (int c = 0; c < p.colunas.size(); ++c)
                l << execucao.textoCelula(f, c, true);
            escreve(linhaCsv(l));
            break;
        }
        case Faixa::Tipo::RodapeGrupo:
        case Faixa::Tipo::TotalGeral: {
            const bool geral = f.tipo == Faixa::Tipo::TotalGeral;
            QStringList l;
            for (int n = 0; n < niveis; ++n)
                l << (!geral && n < f.nivel ? grupos.at(n) : QString());
            QStringList celulas;
            for (int c = 0; c < p.colunas.size(); ++c)
                celulas << execucao.textoCelula(f, c, true);
            const int nivelRotulo = geral ? 0 : f.nivel;
            // The label goes in the column of its own level: with two levels, a level-1 footer
            // gives [outer group text, label, cells...]. With no levels, the label replaces the
            // first cell only when that cell is empty.
            if (nivelRotulo < niveis)
                l[nivelRotulo] = f.texto;
            else if (!celulas.isEmpty() && celulas.first().isEmpty())
                celulas[0] = f.texto;
            escreve(linhaCsv(l + celulas));
            break;
        }
        case Faixa::Tipo::SemRegistros:
            escreve(linhaCsv({f.texto}));
            break;
        case Faixa::Tipo::Quadro:
            for (const QString& linha : f.linhas)
                escreve(linhaCsv({linha}));
            break;
        // Other band types, such as plain text, signatures and spacing, produce no rows.
        default:
            break;
        }
    }
    // As in the RTF writer, a filled erro is the only sign that proxima failed.
    if (!erro->isEmpty())
        return false;
    if (falhou) {
        *erro = QStringLiteral("não foi possível gravar o arquivo: %1").arg(destino->errorString());
        return false;
    }
    return true;
}

} // namespace quelta::relatorios::SaidasArquivo
