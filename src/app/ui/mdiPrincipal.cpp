/*
 * Builds the main window from the menu tree, the tool bar and three status panels, then sends each
 * menu item and tool bar key through executa. There a key is mapped to its target entry by alvo,
 * checked by disponivel and, for protected entries, by re-identification, and then a registered
 * window factory or plain action runs. aplicaDireitos enables every action from what is registered
 * and from the session's rights, so it runs again on each registration and after login. The
 * capture log is opened at construction and closed by encerra, which is the only path that lets
 * closeEvent accept.
 */
#include "app/ui/mdiPrincipal.h"

#include "app/Direitos.h"
#include "app/MenuPrincipal.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmLogin.h"
#include "app/ui/frmProgress.h"
#include "app/ui/frmSenha.h"
#include "data/Ambiente.h"
#include "data/ui/Grade.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace quelta {

using namespace Entrada;


mdiPrincipal::mdiPrincipal(Ambiente& ambiente, Senha::Custo custo, QWidget* pai)
    : QMainWindow(pai), m_ambiente(ambiente), m_acesso(ambiente.banco(), custo),
      m_coleta(ambiente.pastaPrograma(), ambiente.relogio()), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiPrincipal"));
    setWindowTitle(Principal::titulo());
    setWindowIcon(QIcon(QStringLiteral(":/icones/logo")));
    m_area->setObjectName(QStringLiteral("areaJanelas"));
    m_area->setBackground(QColor(0x8c, 0x9d, 0xb0));
    setCentralWidget(m_area);

    // The first column sort after start is descending.
    m_ordem.define(true);
    // Entries in this set ask for the password again in executa before they run.
    m_protegidas = MenuPrincipal::protegidas();

    // Menus must exist before the tool bar and the registrations below, because registraAcao calls
    // aplicaDireitos and abreColeta calls acao(), and both read the actions in m_acoes.
    montaMenus();
    montaBarra();
    montaStatus();

    // Each registration re-runs aplicaDireitos, so entries become enabled one by one as they are
    // added.
    registraAcao(Sair, [this] { sair(); });
    registraAcao(BtnSair, [this] { botaoSair(); });
    registraAcao(AbrirColeta, [this] { abreColeta(); });
    registraAcao(FecharColeta, [this] { fechaColeta(); });
    registraAcao(Impressora, [this] { configuraImpressora(); });
    registraAcao(AjudaQuelta, [this] { abreAjuda(); });
    registraAcao(Sobre, [this] { sobre(); });
    registraAcao(BtnEmail, [] { QDesktopServices::openUrl(QUrl(Principal::EnderecoContato)); });
    // These entries count as available with nothing registered; their checkable actions carry
    // state, such as what monitorSerial and monitorVisor read.
    m_internas = {MonSerial, MonVisor, Janelas};

    // The log is opened before rights are applied, so the final aplicaDireitos sees whether it is
    // open when it decides on FecharColeta.
    abreColeta();
    aplicaDireitos();
}

// The connections belong to the program folder object and close with it,
// after this window is gone.
mdiPrincipal::~mdiPrincipal()
{
    // Closes the capture log whether or not encerra already ran.
    m_coleta.fecha();
}

// ---- building ---------------------------------------------------------------

QMenu* mdiPrincipal::submenu(QWidget* pai, const QString& texto, const QString& nome)
{
    // The parent is either the menu bar, for a top-level menu, or a QMenu. Anything that is not a
    // QMenuBar is treated as a QMenu.
    QMenu* m = nullptr;
    if (auto* barra = qobject_cast<QMenuBar*>(pai))
        m = barra->addMenu(texto);
    else
        m = static_cast<QMenu*>(pai)->addMenu(texto);
    m->setObjectName(nome + QStringLiteral("_menu"));
    // The menu action takes the bare name and the QMenu takes the name plus "_menu". The action is
    // also stored in m_acoes so aplicaDireitos can enable or disable the whole submenu.
    m->menuAction()->setObjectName(nome);
    m_acoes.insert(nome, m->menuAction());
    m_submenus.insert(nome, m);
    return m;
}

QAction* mdiPrincipal::item(QMenu* menu, const QString& texto, const QString& nome)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(nome);
    m_acoes.insert(nome, a);
    // The lambda captures the name, not the action, so executa resolves it again through alvo and
    // disponivel on every trigger.
    connect(a, &QAction::triggered, this, [this, nome] { executa(nome); });
    return a;
}

void mdiPrincipal::montaMenus()
{
    QMenuBar* barra = menuBar();
    // A child finds its parent menu by name in m_submenus, so the tree must list each menu before
    // the entries under it.
    for (const MenuPrincipal::Item& i : MenuPrincipal::arvore()) {
        QMenu* pai = m_submenus.value(i.pai);
        // An empty parent name means the menu goes on the menu bar itself.
        QWidget* onde = i.pai.isEmpty() ? static_cast<QWidget*>(barra) : pai;
        switch (i.tipo) {
        case MenuPrincipal::Tipo::Menu:
            submenu(onde, i.texto, i.nome);
            break;
        case MenuPrincipal::Tipo::Item:
            item(pai, i.texto, i.nome);
            break;
        case MenuPrincipal::Tipo::Marcavel:
            item(pai, i.texto, i.nome)->setCheckable(true);
            break;
        case MenuPrincipal::Tipo::Separador:
            pai->addSeparator();
            break;
        case MenuPrincipal::Tipo::Acao: {
            // A top-level entry that acts by itself.
            QAction* a = barra->addAction(i.texto);
            a->setObjectName(i.nome);
            m_acoes.insert(i.nome, a);
            const QString nome = i.nome;
            connect(a, &QAction::triggered, this, [this, nome] { executa(nome); });
            break;
        }
        }
    }
    // The Janelas menu has no fixed items. It is rebuilt from the open child windows each time it
    // is about to show.
    m_menuJanelas = m_submenus.value(Janelas);
    connect(m_menuJanelas, &QMenu::aboutToShow, this, &mdiPrincipal::preencheJanelas);
}

QAction* mdiPrincipal::botaoBarra(const QString& chave, const QString& texto, const QString& imagem,
                                  const QString& alvo)
{
    QAction* a = m_tbrCTI->addAction(QIcon(QStringLiteral(":/icones/") + imagem), texto);
    a->setObjectName(chave);
    a->setToolTip(texto);
    a->setStatusTip(texto);
    m_acoes.insert(chave, a);
    // Without a target, alvo() returns the key itself. For example, BtnSair has no target, so it
    // runs the action registered under BtnSair. BtnRelatorio has RelDetalhado as its target, so it
    // acts as that menu entry.
    if (!alvo.isEmpty())
        m_alvos.insert(chave, alvo);
    connect(a, &QAction::triggered, this, [this, chave] { executa(chave); });
    return a;
}

void mdiPrincipal::montaBarra()
{
    m_tbrCTI = addToolBar(QStringLiteral("tbrCTI"));
    m_tbrCTI->setObjectName(QStringLiteral("tbrCTI"));
    m_tbrCTI->setMovable(false);
    m_tbrCTI->setIconSize(QSize(32, 32));
    m_tbrCTI->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Buttons are added in this order, and the separator splits the exit button from the rest.
    botaoBarra(BtnSair, QStringLiteral("Sair do Bilvora"), QStringLiteral("sair"), QString());
    m_tbrCTI->addSeparator();
    botaoBarra(BtnProperties, QStringLiteral("Configurar porta Serial"), QStringLiteral("serial"),
               ConfigurarPorta);
    botaoBarra(BtnAgenda, QStringLiteral("Agenda"), QStringLiteral("clock I"), Agenda);
    QAction* relatorio =
        botaoBarra(BtnRelatorio, QStringLiteral("Relatórios"), QStringLiteral("printer II"), RelDetalhado);
    botaoBarra(BtnGrafico, QStringLiteral("Gráficos"), QStringLiteral("report II"), Graficos);
    botaoBarra(BtnCalcula, QStringLiteral("Calcular Chamadas"), QStringLiteral("palmtop"), QString());
    botaoBarra(BtnCadUsuario, QStringLiteral("Cadastro Usuário"), QStringLiteral("group I"), Usuarios);
    botaoBarra(BtnCadChamadas, QStringLiteral("Cadastro de Chamadas"), QStringLiteral("comm"), Chamadas);
    botaoBarra(BtnCadSetor, QStringLiteral("Cadastro de Setores/Ramais"), QStringLiteral("group II"),
               Setores);
    botaoBarra(BtnExtrato, QStringLiteral("Emite Extrato por Ramal"), QStringLiteral("note II"), QString());
    botaoBarra(BtnEmail, QStringLiteral("Entre em contato"), QStringLiteral("mail II"), QString());
    botaoBarra(BtnRefresh, QStringLiteral("Atualiza lista de ligações"), QStringLiteral("refresh"),
               QString());
    botaoBarra(BtnHelp, QStringLiteral("Ajuda ao usuário"), QStringLiteral("help II"), AjudaQuelta);

    // The drop-down of the reports button.
    auto* menuRelatorio = new QMenu(this);
    menuRelatorio->setObjectName(QStringLiteral("relatorio_menu"));
    // The members are references to the shared entry-name constants, so each drop-down item gets
    // the same key and target strings used elsewhere.
    const struct
    {
        const QString& chave;
        const char* texto;
        const QString& alvo;
    } itens[] = {{RelCadastro, "Cadastros", RelCadastros},
                 {RelChaDet, "Chamadas Detalhado", RelDetalhado},
                 {RelChaRed, "Chamadas Resumido", RelResumido},
                 {RelAcessosFone, "Telefones mais Acessados", RelAcessos}};
    for (const auto& i : itens) {
        QAction* a = menuRelatorio->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(i.chave);
        m_acoes.insert(i.chave, a);
        m_alvos.insert(i.chave, i.alvo);
        const QString chave = i.chave;
        connect(a, &QAction::triggered, this, [this, chave] { executa(chave); });
    }
    relatorio->setMenu(menuRelatorio);
    // MenuButtonPopup makes a click on the button body run the detailed report, RelDetalhado,
    // while the arrow opens the report list.
    if (auto* b = qobject_cast<QToolButton*>(m_tbrCTI->widgetForAction(relatorio)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    // Each tool button is named "btn_" plus its action's name, so a button can be found by object
    // name.
    for (QAction* a : m_tbrCTI->actions())
        if (auto* b = qobject_cast<QToolButton*>(m_tbrCTI->widgetForAction(a)))
            b->setObjectName(QStringLiteral("btn_") + a->objectName());

    // Our web site at the right end of the bar.
    auto* espaco = new QWidget(m_tbrCTI);
    // The expanding blank widget takes the free width and pushes the site button to the right end.
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tbrCTI->addWidget(espaco);
    auto* site = new QToolButton(m_tbrCTI);
    site->setObjectName(QStringLiteral("picSite"));
    site->setIcon(QIcon(QStringLiteral(":/icones/site")));
    site->setIconSize(QSize(32, 32));
    site->setAutoRaise(true);
    site->setToolTip(QStringLiteral("Visitar Site Zumbrel"));
    site->setCursor(Qt::PointingHandCursor);
    connect(site, &QToolButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(Principal::EnderecoSite)); });
    m_tbrCTI->addWidget(site);
}

void mdiPrincipal::montaStatus()
{
    const int larguras[3] = {Principal::LarguraPainel1, Principal::LarguraPainel2, Principal::LarguraPainel3};
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("painel%1").arg(i + 1));
        // Widths are given in the units Principal defines and converted by pixels(). Fixed widths
        // keep the panels from resizing with their text.
        p->setFixedWidth(pixels(larguras[i]));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The filter on each panel and on the bar itself is what catches the replay gesture in
        // eventFilter.
        p->installEventFilter(this);
        statusBar()->addWidget(p);
        m_paineis[i] = p;
    }
    m_paineis[2]->setAlignment(Qt::AlignCenter);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->installEventFilter(this);
    // Panel 1 holds the session user's name, which login sets again. Panel 3 holds the date.
    m_paineis[0]->setText(m_sessao.nome);
    atualizaData();
}

// ---- entries ----------------------------------------------------------------

void mdiPrincipal::registraJanela(const QString& entrada, Fabrica fabrica)
{
    // A later registration under the same entry replaces the earlier one.
    m_fabricas.insert(entrada, std::move(fabrica));
    aplicaDireitos();
}

void mdiPrincipal::registraAcao(const QString& entrada, Acao acao)
{
    m_acoesExtras.insert(entrada, std::move(acao));
    aplicaDireitos();
}

QAction* mdiPrincipal::acao(const QString& entrada) const
{
    return m_acoes.value(entrada);
}

QToolButton* mdiPrincipal::botao(const QString& chave) const
{
    QAction* a = m_acoes.value(chave);
    return a ? qobject_cast<QToolButton*>(m_tbrCTI->widgetForAction(a)) : nullptr;
}

QString mdiPrincipal::alvo(const QString& entrada) const
{
    // Falls back to the entry itself, so menu names and keys without a target resolve to
    // themselves.
    return m_alvos.value(entrada, entrada);
}

bool mdiPrincipal::disponivel(const QString& entrada) const
{
    // The check works on the target, so a tool bar key is available exactly when the entry it
    // stands for is.
    const QString a = alvo(entrada);
    if (m_internas.contains(a) || m_fabricas.contains(a) || m_acoesExtras.contains(a))
        return true;
    // A submenu counts as available when any named child is available, checked recursively.
    // Separators have no object name and are skipped. A menu whose items are all unregistered
    // therefore stays disabled.
    if (QMenu* m = m_submenus.value(a)) {
        for (QAction* filho : m->actions())
            if (!filho->objectName().isEmpty() && disponivel(filho->objectName()))
                return true;
    }
    return false;
}

void mdiPrincipal::aplicaDireitos()
{
    const QStringList controladas = Direitos::controladas();
    const QSet<QString> habilitadas = Direitos::habilitadas(m_sessao.nivel, m_sessao.visualiza);
    for (auto i = m_acoes.cbegin(); i != m_acoes.cend(); ++i) {
        bool ok = disponivel(i.key());
        // Rights only narrow availability. An entry outside the controlled list is enabled by
        // availability alone. A controlled one also needs to be in the set granted to the
        // session's level and viewer flag.
        if (controladas.contains(i.key()))
            ok = ok && habilitadas.contains(i.key());
        i.value()->setEnabled(ok);
    }
    // Only an open log can be closed.
    if (!m_coleta.aberto())
        acao(FecharColeta)->setEnabled(false);
}

void mdiPrincipal::executa(const QString& entrada)
{
    const QString a = alvo(entrada);
    // This checks registration, not the action's enabled state or the rights.
    if (!disponivel(a))
        return;
    if (m_protegidas.contains(a) && !reidentifica())
        return;
    // A factory takes precedence when both a factory and an action are registered. Internal
    // entries pass the check above but do nothing here.
    if (m_fabricas.contains(a))
        abreJanela(a);
    else if (m_acoesExtras.contains(a))
        m_acoesExtras.value(a)();
}

void mdiPrincipal::abreJanela(const QString& entrada)
{
    // m_abertas holds QPointers, and child windows delete themselves on close. A closed window
    // therefore reads as null here, and a fresh one is built below.
    if (QWidget* aberta = m_abertas.value(entrada)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(aberta->parentWidget()))
            m_area->setActiveSubWindow(sub);
        aberta->activateWindow();
        return;
    }
    QWidget* janela = m_fabricas.value(entrada)();
    // A factory may return null to open nothing.
    if (!janela)
        return;
    if (auto* dialogo = qobject_cast<QDialog*>(janela)) {
        // The dialog is reparented to this window but keeps the Dialog flag, so it stays a
        // separate window rather than becoming a child widget. It is not recorded in m_abertas
        // because it is gone once exec returns.
        dialogo->setParent(this, dialogo->windowFlags() | Qt::Dialog);
        PosicionaForm(dialogo);
        dialogo->exec();
        delete dialogo;
        return;
    }
    // Both the widget and its subwindow delete on close, so closing frees both and clears the
    // QPointer in m_abertas.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    m_abertas.insert(entrada, janela);
    janela->show();
    // Positioning happens after show().
    PosicionaForm(janela);
}

bool mdiPrincipal::reidentifica()
{
    return frmSenha::confirma(m_sessao, m_ambiente.mensagens(), this);
}

// ---- login and leaving --------------------------------------------------------

bool mdiPrincipal::login(bool semFigura)
{
    frmAbout caixa(frmAbout::Modo::Login, m_acesso, m_sessao, m_ambiente.mensagens(), m_ambiente.erros(),
                   semFigura, this);
    caixa.posiciona(this);
    const int r = caixa.exec();
    // Leaving from the box and any result other than Accepted both end the program through
    // encerra.
    if (caixa.saiu() || r != QDialog::Accepted) {
        encerra();
        return false;
    }
    // Rights are recomputed for the newly logged-in level before the other windows hear of the
    // session. descarregaPainel is emitted before sessaoIniciada.
    aplicaDireitos();
    m_paineis[0]->setText(m_sessao.nome);
    if (m_sessao.semPainel())
        emit descarregaPainel();
    emit sessaoIniciada();
    return true;
}

void mdiPrincipal::sobre()
{
    frmAbout caixa(frmAbout::Modo::Sobre, m_acesso, m_sessao, m_ambiente.mensagens(), m_ambiente.erros(),
                   false, this);
    caixa.posiciona(this);
    caixa.exec();
    // Only a logged-in session without a panel makes the call panel go away after the box closes.
    if (m_sessao.logado() && m_sessao.semPainel())
        emit descarregaPainel();
}

void mdiPrincipal::sair()
{
    frmLogin caixa(m_acesso, m_ambiente.mensagens(), m_ambiente.erros(), this);
    caixa.posiciona(this);
    // Ends the program only when the confirmation box is accepted. Cancelling leaves everything as
    // it was.
    if (caixa.exec() == QDialog::Accepted)
        encerra();
}

void mdiPrincipal::botaoSair()
{
    // Principal decides from the session's collector flag and port-error flag whether to ask for
    // confirmation first or to end at once.
    if (Principal::botaoSair(m_sessao.coletor, m_sessao.erroPorta) == Principal::Saida::Confirmar)
        sair();
    else
        encerra();
}

void mdiPrincipal::encerra()
{
    // The log is closed before encerrar is emitted, which the signal's contract relies on. The
    // flag is set before close() so that closeEvent accepts.
    m_coleta.fecha();
    m_encerrando = true;
    emit encerrar();
    close();
}

void mdiPrincipal::closeEvent(QCloseEvent* evento)
{
    // The frame's own close box never ends the program: only "&Sair" and "sair" do.
    if (!m_encerrando) {
        evento->ignore();
        return;
    }
    // Child windows are closed before the frame accepts its own close.
    m_area->closeAllSubWindows();
    evento->accept();
}

// ---- capture log ----------------------------------------------------------------

void mdiPrincipal::abreColeta()
{
    if (const QString erro = m_coleta.abre(); !erro.isEmpty()) {
        // When opening fails, the warning is shown and both log actions keep their current state.
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Aviso);
        return;
    }
    acao(AbrirColeta)->setEnabled(false);
    acao(FecharColeta)->setEnabled(true);
    emit legendaPainelMudou(legendaPainel());
}

void mdiPrincipal::fechaColeta()
{
    m_coleta.fecha();
    acao(AbrirColeta)->setEnabled(true);
    acao(FecharColeta)->setEnabled(false);
    emit legendaPainelMudou(legendaPainel());
}

// ---- other entries ------------------------------------------------------------------

QPrinter& mdiPrincipal::impressora()
{
    // The printer is created on first use and shared by every later caller, so page settings
    // chosen in the dialog persist.
    if (!m_impressora)
        m_impressora = std::make_unique<QPrinter>();
    return *m_impressora;
}

void mdiPrincipal::configuraImpressora()
{
    QPageSetupDialog dialogo(&impressora(), this);
    dialogo.exec();
    // Emitted whether the dialog was accepted or cancelled.
    emit impressoraConfigurada();
}

void mdiPrincipal::abreAjuda()
{
    const QString arquivo = m_ambiente.arquivoPrograma(Principal::ArquivoAjuda);
    // A missing file is reported with its full path instead of passing a dead path to the system
    // viewer.
    if (!QFileInfo(arquivo).isFile()) {
        m_ambiente.mensagens().mostra(QStringLiteral("Arquivo de ajuda não encontrado: ") + arquivo,
                                      Mensagens::Icone::Aviso);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void mdiPrincipal::preencheJanelas()
{
    // The menu is cleared and refilled on every show, so it always matches the current subwindow
    // list.
    m_menuJanelas->clear();
    const QList<QMdiSubWindow*> janelas = m_area->subWindowList();
    if (janelas.isEmpty()) {
        // With no windows, a single disabled item stands in so the menu never opens empty.
        m_menuJanelas->addAction(QStringLiteral("Nenhuma janela aberta"))->setEnabled(false);
        return;
    }
    for (QMdiSubWindow* sub : janelas) {
        QAction* a = m_menuJanelas->addAction(sub->windowTitle());
        a->setCheckable(true);
        // The check mark marks only the active subwindow.
        a->setChecked(sub == m_area->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { m_area->setActiveSubWindow(sub); });
    }
}

bool mdiPrincipal::monitorSerial() const
{
    // The state comes from the checkable MonSerial menu action.
    return acao(MonSerial)->isChecked();
}

bool mdiPrincipal::monitorVisor() const
{
    return acao(MonVisor)->isChecked();
}

frmProgress& mdiPrincipal::progresso()
{
    // Created once, parented to this window, and reused by every later call.
    if (!m_progresso)
        m_progresso = new frmProgress(this);
    return *m_progresso;
}

// ---- status bar -------------------------------------------------------------------

QLabel* mdiPrincipal::painel(int numero) const
{
    // Panels are numbered 1 to 3. Any other number gives null. For example, painel(3) returns
    // m_paineis[2].
    return numero >= 1 && numero <= 3 ? m_paineis[numero - 1] : nullptr;
}

void mdiPrincipal::definePainel2(const QString& texto)
{
    m_paineis[1]->setText(texto);
}

void mdiPrincipal::atualizaData()
{
    // Shows today's date from the environment's clock as day, month and four-digit year.
    m_paineis[2]->setText(m_ambiente.relogio().hoje().toString(QStringLiteral("dd/MM/yyyy")));
}

bool mdiPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto* clique = static_cast<QMouseEvent*>(evento);
        const Qt::KeyboardModifiers todas = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // All three of Shift, Ctrl and Alt must be held, and other modifiers are ignored by the
        // mask. Shift with Ctrl alone fails the test and passes through. The matching click is
        // consumed.
        if (clique->button() == Qt::RightButton && (clique->modifiers() & todas) == todas) {
            emit gestoReproducao();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

} // namespace quelta
