/*
 * The backup window. It has a folder line, a checkable tree of the four file types under one root,
 * a stack of filter pages (one per type) and a preview tab for each type. `pedido` reads the whole
 * form into a `backup::Pedido`. `carregaPrevia` asks `m_logica` for the rows one type's filter
 * selects and fills its grid. `backup` hands the request to `m_logica.executa` and then closes the
 * window or moves focus to the folder, depending on the result. The per-type member arrays are
 * indexed by `int(Tipo)`.
 */
#include "utilities/ui/frmBackup.h"

#include "data/Ambiente.h"
#include "data/ui/Grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quelta {

using backup::Tipo;

namespace {

// Both arrays are indexed by `int(Tipo)`, so their order must follow the enum's.
const char* const Chaves[] = {"A1", "A2", "A3", "A4"};
const char* const Nomes[] = {"Chamadas de Saída", "Chamadas de Entrada", "Setores", "Ramais"};
// Tabs in the window's order: calls out, calls in, extensions, departments.
const int Aba[] = {0, 1, 3, 2};

} // namespace

frmBackup::frmBackup(Ambiente& ambiente, QWidget* pai)
    : QWidget(pai), m_ambiente(ambiente), m_logica(ambiente)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup Arquivos"));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrBackup"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    m_voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("  Voltar  "));
    m_voltar->setObjectName(QStringLiteral("back"));
    m_backup = barra->addAction(QIcon(QStringLiteral(":/icones/safe")), QStringLiteral("Backup"));
    m_backup->setObjectName(QStringLiteral("backup"));
    connect(m_voltar, &QAction::triggered, this, [this] { FechaForm(this); });
    connect(m_backup, &QAction::triggered, this, [this] { backup(); });

    // Folder.
    auto* linhaPasta = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Diretório dos arquivos"), this);
    m_diretorio = new QLineEdit(this);
    m_diretorio->setObjectName(QStringLiteral("txtDiretorio"));
    m_diretorio->setMaxLength(80);
    rotulo->setBuddy(m_diretorio);
    auto* barraPasta = new QToolBar(this);
    barraPasta->setIconSize(QSize(16, 16));
    m_pasta = barraPasta->addAction(QIcon(QStringLiteral(":/icones/search")), QString());
    m_pasta->setObjectName(QStringLiteral("diretorio"));
    m_pasta->setToolTip(QStringLiteral("Selecione diretório para Backup"));
    connect(m_pasta, &QAction::triggered, this, [this] { escolhePasta(); });
    // A folder typed by hand is normalised when editing ends.
    connect(m_diretorio, &QLineEdit::editingFinished, this,
            [this] { m_diretorio->setText(m_logica.normalizaPasta(m_diretorio->text())); });
    linhaPasta->addWidget(rotulo);
    linhaPasta->addWidget(m_diretorio, 1);
    linhaPasta->addWidget(barraPasta);

    // Tree of files.
    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("trvArquivos"));
    m_arvore->setToolTip(QStringLiteral("Selecione os arquivo para backup"));
    m_arvore->setHeaderHidden(true);
    m_raiz = new QTreeWidgetItem(m_arvore, {QStringLiteral("Arquivos para Backup")});
    // The root is keyed "R", and each type's item gets its key from `Chaves`.
    m_raiz->setData(0, Qt::UserRole, QStringLiteral("R"));
    m_raiz->setFlags(m_raiz->flags() | Qt::ItemIsUserCheckable);
    m_raiz->setCheckState(0, Qt::Checked);
    for (Tipo t : backup::Tipos) {
        auto* item = new QTreeWidgetItem(m_raiz, {QString::fromUtf8(Nomes[int(t)])});
        item->setData(0, Qt::UserRole, QString::fromLatin1(Chaves[int(t)]));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        m_entradas[size_t(t)] = item;
    }
    m_arvore->expandAll();
    m_arvore->setMinimumWidth(220);

    // Filter pages.
    auto* fraFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    fraFiltros->setObjectName(QStringLiteral("fraFiltros"));
    // Page 0 is the hint shown for the root. Each type's page is `int(t) + 1`, which the click
    // handler below relies on.
    m_paginas = new QStackedWidget(fraFiltros);
    auto* paginaRaiz =
        new QLabel(QStringLiteral("Selecione o arquivo desejado, e informe um filtro caso necessário"));
    paginaRaiz->setWordWrap(true);
    paginaRaiz->setAlignment(Qt::AlignCenter);
    m_paginas->addWidget(paginaRaiz);
    for (Tipo t : backup::Tipos) {
        auto* pagina = new QWidget;
        auto* g = new QGridLayout(pagina);
        const bool chamada = backup::ehChamada(t);
        const QString nomeInicio = chamada ? QStringLiteral("Data Inicial")
                                           : (t == Tipo::Setores ? QStringLiteral("Setor Inicial")
                                                                 : QStringLiteral("Ramal Inicial"));
        const QString nomeFim =
            chamada ? QStringLiteral("Data Final")
                    : (t == Tipo::Setores ? QStringLiteral("Setor Final") : QStringLiteral("Ramal Final"));
        m_inicio[size_t(t)] = new QComboBox(pagina);
        m_fim[size_t(t)] = new QComboBox(pagina);
        for (QComboBox* c : {m_inicio[size_t(t)], m_fim[size_t(t)]}) {
            c->setMinimumWidth(130);
            // `activated` fires only on the user's choice, not on `setCurrentIndex`. A choice
            // reloads that type's preview and brings its tab forward.
            connect(c, &QComboBox::activated, this, [this, t] { carregaPrevia(t, true); });
        }
        auto* li = new QLabel(nomeInicio, pagina);
        auto* lf = new QLabel(nomeFim, pagina);
        li->setBuddy(m_inicio[size_t(t)]);
        lf->setBuddy(m_fim[size_t(t)]);
        g->addWidget(li, 0, 0);
        g->addWidget(m_inicio[size_t(t)], 1, 0);
        g->addWidget(lf, 0, 1);
        g->addWidget(m_fim[size_t(t)], 1, 1);
        const char* const nomesArquivo[] = {"chkSaida", "chkEntrada", "chkSetor", "chkRamal"};
        m_apagaArquivo[size_t(t)] = new QCheckBox(chamada ? QStringLiteral("Deletar dados backup")
                                                          : QStringLiteral("Deletar dados anteriores"),
                                                  pagina);
        m_apagaArquivo[size_t(t)]->setObjectName(QString::fromLatin1(nomesArquivo[int(t)]));
        g->addWidget(m_apagaArquivo[size_t(t)], 2, 0, 1, 2);
        // Only call types get a production checkbox, and `pedido` reads it only for them.
        if (chamada) {
            m_apagaProducao[size_t(t)] = new QCheckBox(QStringLiteral("Deletar dados produção"), pagina);
            m_apagaProducao[size_t(t)]->setObjectName(t == Tipo::Saida ? QStringLiteral("chkProdSaida")
                                                                       : QStringLiteral("chkProdEntrada"));
            g->addWidget(m_apagaProducao[size_t(t)], 3, 0, 1, 2);
        }
        g->setRowStretch(4, 1);
        g->setColumnStretch(2, 1);
        m_paginas->addWidget(pagina);
    }
    auto* lf = new QVBoxLayout(fraFiltros);
    lf->addWidget(m_paginas);

    // Previews.
    auto* fraDados = new QGroupBox(QStringLiteral("Demonstrativo dos Dados que serão gravados"), this);
    m_abas = new QTabWidget(fraDados);
    const char* const titulosAba[] = {"Chamadas de Saída", "Chamadas de Entrada", "Ramais", "Setores"};
    // Tab order differs from enum order. `porAba` maps tab to type, and `Aba` maps type back to
    // tab.
    const Tipo porAba[] = {Tipo::Saida, Tipo::Entrada, Tipo::Ramais, Tipo::Setores};
    for (int i = 0; i < 4; ++i) {
        auto* g = new QTableWidget(m_abas);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->hide();
        m_grades[size_t(porAba[i])] = g;
        m_abas->addTab(g, QString::fromUtf8(titulosAba[i]));
    }
    auto* ld = new QVBoxLayout(fraDados);
    ld->addWidget(m_abas);

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_arvore);
    topo->addWidget(fraFiltros, 1);
    auto* principal = new QVBoxLayout(this);
    // The toolbar is placed as the layout's menu bar, above all rows.
    principal->setMenuBar(barra);
    principal->addLayout(linhaPasta);
    principal->addLayout(topo);
    principal->addWidget(fraDados, 1);
    resize(900, 640);

    // Every item change, including a check toggle, goes to `marcou`.
    connect(m_arvore, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { marcou(item); });
    connect(m_arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        for (Tipo t : backup::Tipos)
            if (item == m_entradas[size_t(t)]) {
                m_paginas->setCurrentIndex(int(t) + 1);
                return;
            }
        m_paginas->setCurrentIndex(0);
    });

    backup::instalaModelos(ambiente.pastaPrograma());
    carregaListas();
    // The first previews are loaded without switching tabs, then the first tab is shown.
    for (Tipo t : backup::Tipos)
        carregaPrevia(t, false);
    m_abas->setCurrentIndex(0);
}

QTreeWidgetItem* frmBackup::entrada(Tipo tipo) const
{
    return m_entradas[size_t(tipo)];
}

QAction* frmBackup::botao(const QString& chave) const
{
    // Looks up "back", "backup" or "diretorio"; any other key gives null.
    for (QAction* a : {m_voltar, m_backup, m_pasta})
        if (a->objectName() == chave)
            return a;
    return nullptr;
}

void frmBackup::carregaListas()
{
    for (Tipo t : backup::Tipos) {
        QComboBox* inicio = m_inicio[size_t(t)];
        QComboBox* fim = m_fim[size_t(t)];
        inicio->clear();
        fim->clear();
        if (backup::ehChamada(t)) {
            QList<QDate> datas;
            m_logica.datas(t, &datas);
            for (const QDate& d : datas)
                for (QComboBox* c : {inicio, fim})
                    c->addItem(d.toString(QStringLiteral("dd/MM/yyyy")), d);
            // Both date lists start at the first date.
            inicio->setCurrentIndex(datas.isEmpty() ? -1 : 0);
            fim->setCurrentIndex(datas.isEmpty() ? -1 : 0);
        } else {
            QList<qlonglong> codigos;
            m_logica.codigos(t, &codigos);
            for (qlonglong c : codigos)
                for (QComboBox* caixa : {inicio, fim})
                    caixa->addItem(QString::number(c), c);
            // Codes start at the first and end at the last: codes 10, 20 and 30 give 10 to 30. An
            // empty list sets -1 on both.
            inicio->setCurrentIndex(codigos.isEmpty() ? -1 : 0);
            fim->setCurrentIndex(int(codigos.size()) - 1);
        }
    }
}

backup::Pedido frmBackup::pedido() const
{
    backup::Pedido p;
    p.pasta = m_diretorio->text().trimmed();
    for (Tipo t : backup::Tipos) {
        backup::Filtro& f = p.filtro(t);
        // Only a fully checked item marks its type.
        f.marcado = m_entradas[size_t(t)]->checkState(0) == Qt::Checked;
        const QComboBox* inicio = m_inicio[size_t(t)];
        const QComboBox* fim = m_fim[size_t(t)];
        if (backup::ehChamada(t)) {
            // An empty list (index -1) leaves the filter's default value.
            if (inicio->currentIndex() >= 0)
                f.dataInicio = inicio->currentData().toDate();
            if (fim->currentIndex() >= 0)
                f.dataFim = fim->currentData().toDate();
            f.apagaProducao = m_apagaProducao[size_t(t)]->isChecked();
        } else {
            if (inicio->currentIndex() >= 0)
                f.codigoInicio = inicio->currentData().toLongLong();
            if (fim->currentIndex() >= 0)
                f.codigoFim = fim->currentData().toLongLong();
        }
        f.apagaArquivo = m_apagaArquivo[size_t(t)]->isChecked();
    }
    return p;
}

void frmBackup::carregaPrevia(Tipo tipo, bool mostraAba)
{
    QTableWidget* g = m_grades[size_t(tipo)];
    // The whole form is read, but only this type's filter is used.
    const backup::Filtro f = pedido().filtro(tipo);
    // An unchecked type clears its grid and skips the query.
    if (!f.marcado) {
        g->clear();
        g->setRowCount(0);
        g->setColumnCount(0);
        return;
    }
    Registros r;
    // A preview that cannot be read stays empty: the backup itself reports.
    m_logica.previa(tipo, f, &r);
    PreencherGrid(r, g, Cabecalho::Monta, m_ambiente.mensagens());
    if (mostraAba)
        m_abas->setCurrentIndex(Aba[int(tipo)]);
}

void frmBackup::marcou(QTreeWidgetItem* item)
{
    // `setCheckState` on a child raises `itemChanged` again. The flag makes those nested calls
    // return, so each preview loads once here.
    if (m_ajustando)
        return;
    m_ajustando = true;
    // Toggling the root copies its state to all four types and refreshes them without switching
    // tabs. Toggling a child does not change the root.
    if (item == m_raiz) {
        for (Tipo t : backup::Tipos) {
            m_entradas[size_t(t)]->setCheckState(0, m_raiz->checkState(0));
            carregaPrevia(t, false);
        }
    } else {
        for (Tipo t : backup::Tipos)
            if (item == m_entradas[size_t(t)])
                carregaPrevia(t, true);
    }
    m_ajustando = false;
}

void frmBackup::escolhePasta()
{
    // A save dialog is used only to pick a folder: "bk.dbf" is the suggested name, and only its
    // folder is kept. No overwrite prompt appears because no file is written.
    const QString arquivo =
        QFileDialog::getSaveFileName(this, QStringLiteral("Selecione diretório para Backup"),
                                     QDir(m_ambiente.pastaPrograma()).filePath(QStringLiteral("bk.dbf")),
                                     QStringLiteral("*.dbf"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!arquivo.isEmpty())
        m_diretorio->setText(QFileInfo(arquivo).absolutePath());
}

void frmBackup::backup()
{
    const backup::Resultado r = m_logica.executa(pedido(), m_ambiente.mensagens());
    switch (r.fim) {
    case backup::Resultado::Fim::Concluido:
        FechaForm(this);
        break;
    case backup::Resultado::Fim::FocoPasta:
        m_diretorio->setFocus();
        m_diretorio->selectAll();
        break;
    // Any other result leaves the window open as it was.
    default:
        break;
    }
}

} // namespace quelta
