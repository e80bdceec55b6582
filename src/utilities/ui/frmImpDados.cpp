/*
 * Builds the import form for the previous version's database files: a folder box, one file list
 * per kind, start and end date lists plus a delete-before box for the two call kinds, and a tab of
 * preview grids. Choosing a folder fills all four lists with the same file names. Clicking a file
 * checks its kind, loads its dates and previews its rows, and changing a date reloads the preview.
 * pedido gathers the current choices into a PedidoImportacao, and importa passes it to
 * ImportaDados, closing the form only when the import succeeds.
 */
#include "utilities/ui/frmImpDados.h"

#include "data/Ambiente.h"
#include "data/ui/Grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

using backup::Tipo;

namespace {
// Indexed by int(Tipo) for both the group and the tab titles, so the order must follow the enum's
// values.
const char* const Titulos[] = {"Chamadas Saída", "Chamadas Entrada", "Arquivo Setores", "Arquivo Ramais"};
const QString SemDados = QStringLiteral("Não existem dados no arquivo selecionado");
} // namespace

frmImpDados::frmImpDados(Ambiente& ambiente, QWidget* pai)
    : QWidget(pai), m_ambiente(ambiente), m_logica(ambiente)
{
    setObjectName(QStringLiteral("frmImpDados"));
    setWindowTitle(QStringLiteral("Importa Base de Dados Versão anterior"));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrImporta"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    m_voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("  Voltar  "));
    m_voltar->setObjectName(QStringLiteral("back"));
    m_importa =
        barra->addAction(QIcon(QStringLiteral(":/icones/document-save-as")), QStringLiteral("Importar"));
    m_importa->setObjectName(QStringLiteral("importa"));
    connect(m_voltar, &QAction::triggered, this, [this] { FechaForm(this); });
    connect(m_importa, &QAction::triggered, this, [this] { importa(); });

    auto* linhaPasta = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Diretório dos arquivos"), this);
    m_diretorio = new QLineEdit(this);
    m_diretorio->setObjectName(QStringLiteral("txtDiretorio"));
    m_diretorio->setMaxLength(80);
    rotulo->setBuddy(m_diretorio);
    auto* barraPasta = new QToolBar(this);
    barraPasta->setIconSize(QSize(16, 16));
    m_botaoPasta = barraPasta->addAction(QIcon(QStringLiteral(":/icones/search")), QString());
    m_botaoPasta->setObjectName(QStringLiteral("diretorio"));
    m_botaoPasta->setToolTip(QStringLiteral("Selecione diretório origem dos arquivos"));
    connect(m_botaoPasta, &QAction::triggered, this, [this] { escolhePasta(); });
    // Fires when the box loses focus or Enter is pressed; blank text is ignored, so clearing the
    // box keeps the previous folder's lists.
    connect(m_diretorio, &QLineEdit::editingFinished, this, [this] {
        if (!m_diretorio->text().trimmed().isEmpty())
            defineDiretorio(m_diretorio->text());
    });
    linhaPasta->addWidget(rotulo);
    linhaPasta->addWidget(m_diretorio, 1);
    linhaPasta->addWidget(barraPasta);

    auto* arquivos = new QHBoxLayout;
    for (Tipo t : backup::Tipos) {
        auto* caixa = new QGroupBox(QString::fromUtf8(Titulos[int(t)]), this);
        auto* g = new QGridLayout(caixa);
        auto* lista = new QListWidget(caixa);
        lista->setMinimumHeight(90);
        m_listas[size_t(t)] = lista;
        g->addWidget(lista, 0, 0, 1, 2);
        connect(lista, &QListWidget::itemClicked, this, [this, t] { escolheArquivo(t); });
        // Only the call kinds get date lists and a delete box. For the other two kinds the slots
        // in m_inicio, m_fim and m_apaga stay null, which is why every later use is guarded by
        // ehChamada.
        if (backup::ehChamada(t)) {
            m_inicio[size_t(t)] = new QComboBox(caixa);
            m_fim[size_t(t)] = new QComboBox(caixa);
            g->addWidget(new QLabel(QStringLiteral("Data Inicial"), caixa), 1, 0);
            g->addWidget(new QLabel(QStringLiteral("Data Final"), caixa), 1, 1);
            g->addWidget(m_inicio[size_t(t)], 2, 0);
            g->addWidget(m_fim[size_t(t)], 2, 1);
            for (QComboBox* c : {m_inicio[size_t(t)], m_fim[size_t(t)]})
                connect(c, &QComboBox::activated, this, [this, t] { carregaPrevia(t); });
            m_apaga[size_t(t)] = new QCheckBox(QStringLiteral("Deletar dados antes de importar"), caixa);
            m_apaga[size_t(t)]->setObjectName(t == Tipo::Saida ? QStringLiteral("chkChamadas")
                                                               : QStringLiteral("chkEntrada"));
            g->addWidget(m_apaga[size_t(t)], 3, 0, 1, 2);
        } else {
            // With nothing below the list, stretching the empty row keeps the list at the top of
            // its group.
            g->setRowStretch(1, 1);
        }
        arquivos->addWidget(caixa, 1);
    }

    auto* fraDados = new QGroupBox(QStringLiteral("Demonstrativo dos Dados que serão importados"), this);
    m_abas = new QTabWidget(fraDados);
    // Tabs are added in the order Tipos yields, and carregaPrevia switches with
    // setCurrentIndex(int(tipo)), so that order must match the enum's values.
    for (Tipo t : backup::Tipos) {
        auto* g = new QTableWidget(m_abas);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->hide();
        m_grades[size_t(t)] = g;
        m_abas->addTab(g, QString::fromUtf8(Titulos[int(t)]));
    }
    auto* ld = new QVBoxLayout(fraDados);
    ld->addWidget(m_abas);

    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(barra);
    principal->addLayout(linhaPasta);
    principal->addLayout(arquivos);
    principal->addWidget(fraDados, 1);
    resize(980, 640);
}

QAction* frmImpDados::botao(const QString& chave) const
{
    for (QAction* a : {m_voltar, m_importa, m_botaoPasta})
        if (a->objectName() == chave)
            return a;
    return nullptr;
}

void frmImpDados::defineDiretorio(const QString& pasta)
{
    QString p = pasta.trimmed();
    // Strips trailing slashes or backslashes but never the last character: "/dados//" becomes
    // "/dados", while "/" stays "/".
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    // The box is rewritten with the cleaned path, and m_pasta keeps the same text for every later
    // file lookup.
    m_diretorio->setText(p);
    m_pasta = p;
    const QStringList nomes = backup::ImportaDados::arquivos(p);
    for (Tipo t : backup::Tipos) {
        m_listas[size_t(t)]->clear();
        // Each list gets the same names; the user picks which file plays which kind, and
        // escolheArquivo checks that choice.
        m_listas[size_t(t)]->addItems(nomes);
        limpa(t);
    }
}

void frmImpDados::limpa(Tipo tipo)
{
    // Clearing both the current row and the selection matters, because pedido only takes a file
    // whose current item is also selected.
    m_listas[size_t(tipo)]->setCurrentRow(-1);
    m_listas[size_t(tipo)]->clearSelection();
    if (backup::ehChamada(tipo)) {
        m_inicio[size_t(tipo)]->clear();
        m_fim[size_t(tipo)]->clear();
    }
    QTableWidget* g = m_grades[size_t(tipo)];
    // clear() drops the items and headers; zeroing the rows and columns also removes the leftover
    // grid shape.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(0);
}

void frmImpDados::escolheArquivo(Tipo tipo)
{
    QListWidgetItem* item = m_listas[size_t(tipo)]->currentItem();
    if (!item)
        return;
    // A file of the wrong kind is refused with a warning, and its list, dates and preview are
    // reset.
    if (!backup::ImportaDados::tipoValido(m_pasta, item->text(), tipo)) {
        m_ambiente.mensagens().mostra(backup::ImportaDados::mensagemTipoErrado(tipo),
                                      Mensagens::Icone::Aviso);
        limpa(tipo);
        return;
    }
    if (backup::ehChamada(tipo)) {
        QList<QDate> datas;
        backup::ImportaDados::datas(m_pasta, item->text(), &datas);
        QComboBox* inicio = m_inicio[size_t(tipo)];
        QComboBox* fim = m_fim[size_t(tipo)];
        inicio->clear();
        fim->clear();
        // With no dates both lists stay empty, so carregaPrevia below passes no bounds.
        if (datas.isEmpty()) {
            m_ambiente.mensagens().mostra(SemDados, Mensagens::Icone::Informacao);
        } else {
            // Both lists get every date, shown as dd/MM/yyyy with the QDate stored as item data.
            // Start takes the first entry and end the last; with three dates, for example, the
            // indexes are 0 and 2.
            for (const QDate& d : datas)
                for (QComboBox* c : {inicio, fim})
                    c->addItem(d.toString(QStringLiteral("dd/MM/yyyy")), d);
            inicio->setCurrentIndex(0);
            fim->setCurrentIndex(fim->count() - 1);
        }
    }
    carregaPrevia(tipo);
}

void frmImpDados::carregaPrevia(Tipo tipo)
{
    QListWidgetItem* item = m_listas[size_t(tipo)]->currentItem();
    if (!item)
        return;
    // A bound is set only when its list has a current entry. For the non-call kinds both bounds
    // stay empty and the whole file is previewed.
    std::optional<QDate> inicio, fim;
    if (backup::ehChamada(tipo)) {
        if (m_inicio[size_t(tipo)]->currentIndex() >= 0)
            inicio = m_inicio[size_t(tipo)]->currentData().toDate();
        if (m_fim[size_t(tipo)]->currentIndex() >= 0)
            fim = m_fim[size_t(tipo)]->currentData().toDate();
    }
    Registros r;
    backup::ImportaDados::previa(m_pasta, item->text(), tipo, inicio, fim, &r);
    PreencherGrid(r, m_grades[size_t(tipo)], Cabecalho::Monta, m_ambiente.mensagens());
    // Brings this kind's tab forward; this relies on the tab order matching int(tipo).
    m_abas->setCurrentIndex(int(tipo));
    // For call kinds an empty file was already reported by escolheArquivo, so only the other kinds
    // get the message here. An empty date range on a call file shows none.
    if (r.vazio() && !backup::ehChamada(tipo))
        m_ambiente.mensagens().mostra(SemDados, Mensagens::Icone::Informacao);
}

backup::PedidoImportacao frmImpDados::pedido() const
{
    backup::PedidoImportacao p;
    p.pasta = m_pasta;
    for (Tipo t : backup::Tipos) {
        // A file counts only when its current item is also selected, so after limpa or a refused
        // file the kind is left out of the request.
        if (QListWidgetItem* item = m_listas[size_t(t)]->currentItem(); item && item->isSelected())
            p.arquivos[size_t(t)] = item->text();
        if (backup::ehChamada(t)) {
            const size_t k = size_t(t);
            if (m_inicio[k]->currentIndex() >= 0)
                p.inicio[k] = m_inicio[k]->currentData().toDate();
            if (m_fim[k]->currentIndex() >= 0)
                p.fim[k] = m_fim[k]->currentData().toDate();
            p.apagaAntes[k] = m_apaga[k]->isChecked();
        }
    }
    return p;
}

void frmImpDados::importa()
{
    std::array<backup::ContagemImportacao, 4> contagens;
    // The form closes only when the import reports success; on failure it stays open with its
    // choices.
    if (m_logica.importa(pedido(), m_ambiente.mensagens(), &contagens))
        FechaForm(this);
}

void frmImpDados::escolhePasta()
{
    const QString inicio = m_pasta.isEmpty() ? QDir::homePath() : m_pasta;
    // The dialog picks a file, not a folder, so the chosen .dbf file's folder becomes the
    // directory. The search starts in the current folder or, when none is set, in the home folder.
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Selecione diretório origem dos arquivos"), inicio, QStringLiteral("*.dbf"));
    if (!arquivo.isEmpty())
        defineDiretorio(QFileInfo(arquivo).absolutePath());
}

} // namespace quelta
