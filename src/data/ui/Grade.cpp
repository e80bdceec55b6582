/*
 * Shared grid helpers for the program's QTableWidget lists. PreencherGrid turns a Registros result
 * into text cells, with the busy state on and an optional progress window. OrdenaGrid sorts whole
 * rows on a header click, taking the direction from the one OrdemGrade that LigaOrdenacao wires to
 * every header. CarregaCombo fills a combo from a two-column query, and FechaForm and
 * PosicionaForm close and place a window, whether it sits in a main-window frame or stands alone.
 */
#include "data/ui/Grade.h"
#include "data/Twips.h"

#include "data/Banco.h"
#include "data/Mensagens.h"
#include "data/Valores.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <new>

namespace quelta {

namespace {

// 135 twips per character of the first row's value.
constexpr int PixelsPorCaractere = pixels(135);

void ajustaAparencia(QTableWidget* grade)
{
    grade->setSortingEnabled(false);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setHighlightSections(false);
    grade->setWordWrap(false);
}

int larguraColuna(const QTableWidget* grade, const QString& campo, const QString& primeiroValor)
{
    // A column whose first value is empty would get no width at all and
    // vanish; the header text sets the least width.
    const int cabecalho = grade->fontMetrics().horizontalAdvance(campo) + 16;
    // For example, an empty first value gives 0, so the header text plus its 16 pixels of margin
    // sets the width.
    return std::max(cabecalho, PixelsPorCaractere * int(primeiroValor.size()));
}

void finaliza(QTableWidget* grade, Mensagens& mensagens)
{
    // Lets queued events run while painting is still off, then paints once; the first row becomes
    // current and selected, and the busy state set by PreencherGrid ends.
    QCoreApplication::processEvents();
    grade->setUpdatesEnabled(true);
    if (grade->rowCount() > 0) {
        grade->setCurrentCell(0, 0);
        grade->selectRow(0);
    }
    mensagens.ocupado(false);
}

} // namespace

QString TextoCelula(const QVariant& valor)
{
    return TextoValor(valor);
}

void PreencherGrid(const Registros& registros, QTableWidget* grade, Cabecalho modo, Mensagens& mensagens,
                   Progresso* progresso, const QString& nota)
{
    // Painting stays off for the whole load so each setItem does not redraw; finaliza turns it
    // back on, on both the normal and the out-of-memory path.
    mensagens.ocupado(true);
    grade->setUpdatesEnabled(false);
    ajustaAparencia(grade);
    grade->clearSelection();
    grade->setRowCount(0);
    // With Cabecalho::Mantem the grid's existing columns, titles and widths stay, and each row
    // shows only as many values as there are columns.
    if (modo == Cabecalho::Monta) {
        grade->setColumnCount(registros.colunas());
        grade->setHorizontalHeaderLabels(registros.campos());
        for (int c = 0; c < registros.colunas(); ++c)
            grade->setColumnWidth(
                c, larguraColuna(grade, registros.campos().at(c),
                                 registros.vazio() ? QString() : TextoCelula(registros.valor(0, c))));
    }

    const int total = registros.contagem();
    const bool comProgresso = progresso && total > 100;
    if (comProgresso)
        progresso->inicia(RotuloProgressoGrade, nota, 100);

    const int colunas = grade->columnCount();
    try {
        grade->setRowCount(total);
        for (int l = 0; l < total; ++l) {
            const QVariantList& linha = registros.linha(l);
            for (int c = 0; c < colunas && c < int(linha.size()); ++c)
                grade->setItem(l, c, new QTableWidgetItem(TextoCelula(linha.at(c))));
            if (comProgresso) {
                // Example with 250 rows: index 1 gives 200/250 = 0 and is skipped, index 2 gives
                // 1, and the last row gives 100, also skipped. So the bar moves only between 1 and
                // 99, and the 64-bit product keeps (l+1)*100 from overflowing.
                const int pct = int(qint64(l + 1) * 100 / total);
                if (pct > 0 && pct < 100)
                    progresso->avanca(pct);
            }
        }
    } catch (const std::bad_alloc&) {
        if (comProgresso)
            progresso->termina();
        // Keep the rows that made it; the rest of the grid is trimmed away.
        int carregadas = 0;
        // Rows are filled in ascending order, so the first row without an item in column 0 marks
        // where loading stopped.
        while (carregadas < grade->rowCount() && grade->item(carregadas, 0))
            ++carregadas;
        grade->setRowCount(carregadas);
        mensagens.ocupado(false);
        mensagens.mostra(
            QStringLiteral("Não é possível carregar todos os dados selecionados por falta de memória.\r\n"
                           "Favor refinar a consulta."),
            Mensagens::Icone::Erro);
        finaliza(grade, mensagens);
        // Counted as the grid counts itself, header row included.
        grade->setToolTip(QStringLiteral("(Registros selecionados - %1)").arg(grade->rowCount() + 1));
        return;
    }

    finaliza(grade, mensagens);
    grade->setToolTip(QStringLiteral("(Registros selecionados - %1)").arg(total));
    if (comProgresso)
        progresso->termina();
}

void OrdenaGrid(QTableWidget* grade, int coluna, OrdemGrade& ordem)
{
    if (coluna < 0 || coluna >= grade->columnCount())
        return;
    const int linhas = grade->rowCount();
    auto texto = [&](int l) {
        const QTableWidgetItem* item = grade->item(l, coluna);
        return item ? item->text().trimmed() : QString();
    };

    QString amostra;
    for (int l = 0; l < linhas && amostra.isEmpty(); ++l)
        amostra = texto(l);
    if (amostra.isEmpty())
        return;
    // Each character must have a code at or below '9', which admits digits, space and signs such
    // as '-', ',', '.' and '/'; any letter in the sample makes the sort textual.
    const bool numerica =
        std::all_of(amostra.begin(), amostra.end(), [](QChar c) { return c.unicode() <= 57; });
    // This is read only after a non-empty column is found, so a click on an empty column leaves
    // the shared direction unflipped; otherwise each call flips it, whichever grid made it.
    const bool descendente = ordem.usaEInverte();

    struct Linha
    {
        QList<QTableWidgetItem*> itens;
        QString chave;
        double numero;
    };
    QList<Linha> todas;
    todas.reserve(linhas);
    const int colunas = grade->columnCount();
    // Every item of a row is taken out and put back as a unit, so rows move whole and items keep
    // their data and alignment; the stable sort keeps equal keys in their prior order.
    for (int l = 0; l < linhas; ++l) {
        Linha linha;
        linha.chave = texto(l);
        linha.numero = numerica ? ConverteNumero(linha.chave) : 0.0;
        for (int c = 0; c < colunas; ++c)
            linha.itens.append(grade->takeItem(l, c));
        todas.append(std::move(linha));
    }
    std::stable_sort(todas.begin(), todas.end(), [&](const Linha& a, const Linha& b) {
        const int cmp = numerica ? (a.numero < b.numero ? -1 : (a.numero > b.numero ? 1 : 0))
                                 : a.chave.compare(b.chave, Qt::CaseInsensitive);
        return descendente ? cmp > 0 : cmp < 0;
    });
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c)
            grade->setItem(l, c, todas[l].itens[c]);

    // The clicked column becomes current; the selection runs from the current
    // row to the last.
    const int atual = std::max(0, grade->currentRow());
    grade->setCurrentCell(atual, coluna, QItemSelectionModel::NoUpdate);
    grade->clearSelection();
    if (linhas > 0)
        grade->setRangeSelected(QTableWidgetSelectionRange(atual, 0, linhas - 1, colunas - 1), true);
}

void LigaOrdenacao(QTableWidget* grade, OrdemGrade& ordem)
{
    grade->horizontalHeader()->setSectionsClickable(true);
    // The lambda holds a reference to ordem, so the OrdemGrade must live as long as the grid's
    // header.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                     [grade, &ordem](int coluna) { OrdenaGrid(grade, coluna, ordem); });
}

ErroBanco CarregaCombo(QComboBox* combo, const Banco& banco, const QString& sql,
                       const QVariantList& parametros, bool limpa)
{
    Registros r;
    // On a query error the combo is left untouched, even when limpa asks for clearing.
    const ErroBanco e = banco.consulta(sql, parametros, &r);
    if (e)
        return e;
    if (limpa)
        combo->clear();
    for (int l = 0; l < r.contagem(); ++l)
        combo->addItem(r.valor(l, 1).toString(), r.valor(l, 0).toInt());
    return {};
}

void FechaForm(QWidget* janela)
{
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        moldura->close();
    else
        janela->close();
}

void PosicionaForm(QWidget* janela)
{
    constexpr int Topo = pixels(20 + 14); // 20 twips, rounded up to a whole pixel
    QWidget* alvo = janela;
    int largura = 0;
    QPoint origem;
    // A sub-window moves within its QMdiArea, whose coordinates start at zero, so origem stays
    // (0,0) there; a top-level window is offset by its screen's corner.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
        alvo = sub;
        if (QMdiArea* area = sub->mdiArea())
            largura = area->viewport()->width();
    } else {
        QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
        if (tela) {
            largura = tela->geometry().width();
            origem = tela->geometry().topLeft();
        }
    }
    // Example: a 1000-pixel container and a 600-pixel frame give x = 200; a frame wider than its
    // container is pinned to the left edge instead of going negative.
    const int x = std::max(0, (largura - alvo->frameGeometry().width()) / 2);
    alvo->move(origem + QPoint(x, Topo));
}

} // namespace quelta
