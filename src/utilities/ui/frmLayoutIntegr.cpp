/*
 * Lets the user reorder the fields of the integration file. The left list shows the current order
 * and the right list the new one, and four buttons or a double-click move selected or all fields
 * between them. Every move, the load and the save go through a LayoutIntegracao object. After each
 * accepted change, mostra refills both lists from that object, so the widgets only mirror its
 * state. A refused move or save shows the returned text as information and changes nothing on
 * screen, while database errors go to the RelatorErros reporter.
 */
#include "utilities/ui/frmLayoutIntegr.h"

#include "data/Mensagens.h"
#include "data/TrataErro.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

// Returns the selected row numbers in ascending order, which is what the logic receives as the
// fields to move; an empty selection gives an empty list.
QList<int> selecionadas(const QListWidget* lista)
{
    QList<int> linhas;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected())
            linhas << i;
    return linhas;
}

} // namespace

frmLayoutIntegr::frmLayoutIntegr(const Banco& banco, Mensagens& mensagens, RelatorErros& erros, QWidget* pai)
    : QWidget(pai), m_logica(banco), m_mensagens(mensagens), m_erros(erros)
{
    setObjectName(QStringLiteral("frmLayoutIntegr"));
    setWindowTitle(QStringLiteral("Altera layout do arquivo de Integração"));
    auto* geral = new QVBoxLayout(this);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrLayout"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(voltar, &QAction::triggered, this, [this] { FechaForm(this); });
    QAction* gravar =
        barra->addAction(QIcon(QStringLiteral(":/icones/diskette I")), QStringLiteral("Gravar"));
    gravar->setObjectName(QStringLiteral("save"));
    connect(gravar, &QAction::triggered, this, &frmLayoutIntegr::grava);
    geral->addWidget(barra);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Ordem atual dos campos"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Nova ordem dos campos"), this), 0, 2);
    m_atual = new QListWidget(this);
    m_atual->setObjectName(QStringLiteral("lstAtual"));
    m_novo = new QListWidget(this);
    m_novo->setObjectName(QStringLiteral("lstNovo"));
    for (QListWidget* l : {m_atual, m_novo}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumSize(180, 320);
    }
    // The double-click slots take no arguments, so Qt drops the item the signal carries and the
    // whole selection is moved, not only the clicked item.
    connect(m_atual, &QListWidget::itemDoubleClicked, this, &frmLayoutIntegr::adiciona);
    connect(m_novo, &QListWidget::itemDoubleClicked, this, &frmLayoutIntegr::retira);
    grade->addWidget(m_atual, 1, 0);
    grade->addWidget(m_novo, 1, 2);

    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    const struct
    {
        const char* texto;
        void (frmLayoutIntegr::*acao)();
        const char* dica;
    } itens[] = {{">", &frmLayoutIntegr::adiciona, "Passa os campos selecionados para a nova ordem"},
                 {">>", &frmLayoutIntegr::adicionaTodos, "Passa todos os campos para a nova ordem"},
                 {"<", &frmLayoutIntegr::retira, "Devolve os campos selecionados"},
                 {"<<", &frmLayoutIntegr::retiraTodos, "Devolve todos os campos"}};
    for (const auto& i : itens) {
        auto* b = new QPushButton(QString::fromLatin1(i.texto), this);
        b->setToolTip(QString::fromUtf8(i.dica));
        b->setFixedWidth(48);
        connect(b, &QPushButton::clicked, this, i.acao);
        botoes->addWidget(b);
        // Kept so botao can find a button by its label, for example ">>".
        m_botoes << b;
    }
    botoes->addStretch();
    grade->addLayout(botoes, 1, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(1, 1);
    geral->addLayout(grade, 1);

    // A load error is reported, but the form is still shown with whatever lists the logic holds.
    if (ErroBanco e = m_logica.carrega())
        m_erros.TrataErro(QStringLiteral("frmLayotInegr - CarregaCampos"), e);
    mostra();
}

QPushButton* frmLayoutIntegr::botao(const QString& texto) const
{
    for (QPushButton* b : m_botoes)
        if (b->text() == texto)
            return b;
    return nullptr;
}

void frmLayoutIntegr::mostra()
{
    m_atual->clear();
    m_atual->addItems(m_logica.atual());
    m_novo->clear();
    m_novo->addItems(m_logica.novo());
}

void frmLayoutIntegr::recusa(const QString& mensagem)
{
    m_mensagens.mostra(mensagem, Mensagens::Icone::Informacao);
}

void frmLayoutIntegr::seleciona(QListWidget* lista, int linha)
{
    // The logic may return a row outside the list, for example when nothing remains there; the
    // selection is then left untouched.
    if (linha < 0 || linha >= lista->count())
        return;
    lista->setCurrentRow(linha, QItemSelectionModel::ClearAndSelect);
}

void frmLayoutIntegr::adiciona()
{
    const LayoutIntegracao::Movimento m = m_logica.adiciona(selecionadas(m_atual));
    // A non-empty message means the move was refused, and the lists are not redrawn.
    if (!m.mensagem.isEmpty()) {
        recusa(m.mensagem);
        return;
    }
    mostra();
    // After redrawing, the row chosen by the logic is selected alone in the source list, so the
    // next click on ">" acts on it.
    seleciona(m_atual, m.selecao);
}

void frmLayoutIntegr::retira()
{
    const LayoutIntegracao::Movimento m = m_logica.retira(selecionadas(m_novo));
    if (!m.mensagem.isEmpty()) {
        recusa(m.mensagem);
        return;
    }
    mostra();
    seleciona(m_novo, m.selecao);
}

void frmLayoutIntegr::adicionaTodos()
{
    if (const QString r = m_logica.adicionaTodos(); !r.isEmpty()) {
        recusa(r);
        return;
    }
    mostra();
}

void frmLayoutIntegr::retiraTodos()
{
    if (const QString r = m_logica.retiraTodos(); !r.isEmpty()) {
        recusa(r);
        return;
    }
    mostra();
}

void frmLayoutIntegr::grava()
{
    QString recusaTexto;
    // The busy state is set only around the save and is cleared before any message, so no refusal
    // or error is shown while busy.
    m_mensagens.ocupado(true);
    const ErroBanco e = m_logica.grava(&recusaTexto);
    m_mensagens.ocupado(false);
    // A refusal takes precedence: it is shown and the lists are left as they are, even if an error
    // was also returned.
    if (!recusaTexto.isEmpty()) {
        recusa(recusaTexto);
        return;
    }
    // After an error is reported, the lists are still refilled from the logic.
    if (e)
        m_erros.TrataErro(QStringLiteral("frmLayoutIntegr - Gravar"), e);
    mostra();
}

} // namespace quelta
