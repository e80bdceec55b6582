/*
 * Exercises the main MDI window: its title, status panels, toolbar and menus, how rights enable
 * entries at login, how registered child windows open once and ask for a password when protected,
 * how leaving is gated, the capture-file entries and a status-bar gesture. Each test opens its own
 * window with abre and logs in through the modal start-up box with entraComo. Entries whose
 * windows are not registered stay disabled, so tests register factories or empty actions through
 * registraJanela and registraAcao before checking rights. Modal dialogs are answered by callbacks
 * set with quandoModal before the call that opens them, and signals are counted with QSignalSpy or
 * a connected lambda.
 */
#include "JanelaTeste.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmLogin.h"
#include "app/ui/frmSenha.h"
#include "app/ui/mdiPrincipal.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace quelta::teste {
namespace {

using namespace Entrada;

class mdiPrincipalTest : public JanelaTeste
{
protected:
    // Builds the window over the fixture's environment with the minimal password cost and shows
    // it; the caller owns the window, and destroying it ends the test's use of it.
    std::unique_ptr<mdiPrincipal> abre()
    {
        auto w = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        w->show();
        return w;
    }

    // Logs in through the start-up box as the user would.
    static void entraComo(mdiPrincipal& w, const QString& nome, const QString& senha)
    {
        // The callback fills the start-up box's fields and calls entra on it; it must be installed
        // before login, which runs that box modally.
        quandoModal([nome, senha](QWidget* m) {
            auto* caixa = static_cast<frmAbout*>(m);
            caixa->txtUsuario()->setText(nome);
            caixa->txtSenha()->setText(senha);
            caixa->entra();
        });
        // An ASSERT inside this helper only returns from the helper, so a failed login marks the
        // test failed while the caller still goes on.
        ASSERT_TRUE(w.login(false));
    }

    // Every entry that a later window will fill, registered as a plain widget.
    static void registraTudo(mdiPrincipal& w)
    {
        // Only controlled entries that exist as actions, are their own target rather than standing
        // for another entry, and are not yet available get a plain-widget factory titled with the
        // entry's key.
        for (const QString& e : Direitos::controladas())
            if (w.acao(e) && w.alvo(e) == e && !w.disponivel(e))
                w.registraJanela(e, [e] {
                    auto* j = new QWidget;
                    j->setWindowTitle(e);
                    return j;
                });
        // These seven keys get empty actions instead of windows, so they count as available
        // without opening anything.
        for (const QString& e : {BtnCalcula, BtnExtrato, BtnRefresh, Chamadas, Cidades, Feriados, PrefLocais})
            w.registraAcao(e, [] {});
    }
};

TEST_F(mdiPrincipalTest, MoldeTituloPaineisEBarra)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quelta - Bilvora de Chamadas / Versão - 1.4f"));
    // Panels 1 to 3 have fixed widths (167, 523 and 100); panel 3 is also checked for centred
    // text.
    EXPECT_EQ(w->painel(1)->width(), 167);
    EXPECT_EQ(w->painel(2)->width(), 523);
    EXPECT_EQ(w->painel(3)->width(), 100);
    EXPECT_EQ(w->painel(3)->text(), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(w->painel(3)->alignment() & Qt::AlignHCenter);

    // The table's order is the expected left-to-right order of the keyed toolbar buttons; each
    // key's text is used as both caption and tooltip.
    struct
    {
        const QString& chave;
        const char* texto;
    } botoes[] = {{BtnSair, "Sair do Bilvora"},
                  {BtnProperties, "Configurar porta Serial"},
                  {BtnAgenda, "Agenda"},
                  {BtnRelatorio, "Relatórios"},
                  {BtnGrafico, "Gráficos"},
                  {BtnCalcula, "Calcular Chamadas"},
                  {BtnCadUsuario, "Cadastro Usuário"},
                  {BtnCadChamadas, "Cadastro de Chamadas"},
                  {BtnCadSetor, "Cadastro de Setores/Ramais"},
                  {BtnExtrato, "Emite Extrato por Ramal"},
                  {BtnEmail, "Entre em contato"},
                  {BtnRefresh, "Atualiza lista de ligações"},
                  {BtnHelp, "Ajuda ao usuário"}};
    QStringList ordem;
    // Unnamed actions are skipped, so only keyed buttons take part in the order comparison.
    for (QAction* a : w->tbrCTI()->actions())
        if (!a->objectName().isEmpty())
            ordem << a->objectName();
    QStringList esperada;
    for (const auto& b : botoes) {
        esperada << b.chave;
        QAction* a = w->acao(b.chave);
        ASSERT_NE(a, nullptr) << b.chave.toStdString();
        EXPECT_EQ(a->text(), QString::fromUtf8(b.texto));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.texto));
        // Every image key resolves to a picture shipped with the program.
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << b.chave.toStdString();
    }
    EXPECT_EQ(ordem, esperada);
    // The reports button carries a drop-down menu whose four entries are compared as
    // "objectName=text" pairs, in order.
    ASSERT_NE(w->acao(BtnRelatorio)->menu(), nullptr);
    QStringList drop;
    for (QAction* a : w->acao(BtnRelatorio)->menu()->actions())
        drop << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(drop, (QStringList{QStringLiteral("rel_cadastro=Cadastros"),
                                 QStringLiteral("rel_chadet=Chamadas Detalhado"),
                                 QStringLiteral("rel_chared=Chamadas Resumido"),
                                 QStringLiteral("rel_acessos=Telefones mais Acessados")}));
    EXPECT_EQ(w->findChild<QToolButton*>(QStringLiteral("picSite"))->toolTip(),
              QStringLiteral("Visitar Site Zumbrel"));
}

TEST_F(mdiPrincipalTest, MenusComLegendasETeclasDeAcesso)
{
    auto w = abre();
    QStringList topo;
    for (QAction* a : w->menuBar()->actions())
        topo << a->text();
    // Top-level menu captions, in order, each with its & access key.
    EXPECT_EQ(
        topo,
        (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("Co&municação"), QStringLiteral("&Cadastros"),
                     QStringLiteral("&Relatórios"), QStringLiteral("&Gráficos"), QStringLiteral("&Monitores"),
                     QStringLiteral("&Janelas"), QStringLiteral("&Utilitários"), QStringLiteral("A&juda")}));
    struct
    {
        const QString& entrada;
        const char* texto;
    } itens[] = {{AbrirColeta, "&Abrir Arquivo de Coleta..."},
                 {FecharColeta, "&Fechar Arquivo de Coleta"},
                 {Impressora, "&Configurar Impressora"},
                 {Sair, "&Sair"},
                 {AbrirPorta, "&Abrir Porta Serial"},
                 {ConfigurarPorta, "&Configurar Porta Serial"},
                 {Setores, "&Setores/Ramais"},
                 {Chamadas, "C&hamadas"},
                 {PrefInternacionais, "&Internacionais"},
                 {Prestadora, "&Prestadora"},
                 {RelAcessos, "&Telefones mais acessados"},
                 {MonVisor, "&Visor"},
                 {Reparar, "&Reparar Banco de Dados"},
                 {Recalcular, "R&ecalcular Chamadas"},
                 {GerarArea, "&Gerar Nova Área"},
                 {Configuracoes, "Con&figurações"},
                 {ConfIntegracao, "&Layout arquivo Integração"},
                 {EquipIdentificador, "&Identificador"},
                 {AjudaQuelta, "&Ajuda do Quelta"},
                 {Sobre, "&Sobre o Quelta"}};
    for (const auto& i : itens) {
        ASSERT_NE(w->acao(i.entrada), nullptr) << i.entrada.toStdString();
        EXPECT_EQ(w->acao(i.entrada)->text(), QString::fromUtf8(i.texto));
    }
    // Nothing registered yet: entries of windows still to come are present but disabled.
    EXPECT_FALSE(w->acao(Setores)->isEnabled());
    EXPECT_TRUE(w->acao(Sair)->isEnabled());
    EXPECT_TRUE(w->acao(Sobre)->isEnabled());
}

TEST_F(mdiPrincipalTest, DireitosAplicadosNoLoginPorNivelEVisualizador)
{
    struct
    {
        const char* nome;
        int nivel;
        const char* visualiza;
    } casos[] = {{"ZERO", 0, "S"}, {"DOIS", 2, "N"}, {"TRES", 3, "S"}};
    for (const auto& c : casos)
        usuario(QString::fromLatin1(c.nome), QStringLiteral("P"), c.nivel, QStringLiteral("S"),
                QStringLiteral("S"), QString::fromLatin1(c.visualiza));

    for (const auto& c : casos) {
        // A fresh window per user, registered before login, so neither a previous login nor a
        // missing window masks the rights being checked.
        auto w = abre();
        registraTudo(*w);
        entraComo(*w, QString::fromLatin1(c.nome), QStringLiteral("P"));
        // Panel 1 shows the logged-in user's name.
        EXPECT_EQ(w->painel(1)->text(), QString::fromLatin1(c.nome));
        // The expected set comes from Direitos::habilitadas with the same level and flag; each
        // controlled entry must be enabled exactly when it is in that set.
        const QSet<QString> permitidas =
            Direitos::habilitadas(c.nivel, QString::fromLatin1(c.visualiza) == QStringLiteral("S"));
        for (const QString& e : Direitos::controladas()) {
            if (e == FecharColeta)
                continue; // also follows the capture log, below
            EXPECT_EQ(w->acao(e)->isEnabled(), permitidas.contains(e)) << c.nome << " " << e.toStdString();
        }
        // These entries stay enabled at every level.
        for (const QString& livre : {Sair, Sobre, AjudaQuelta, BtnSair, BtnCalcula, BtnEmail, BtnHelp})
            EXPECT_TRUE(w->acao(livre)->isEnabled()) << livre.toStdString();
    }
}

TEST_F(mdiPrincipalTest, JanelaRegistradaAbreUmaVezEProtegidaPedeSenha)
{
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 0);
    auto w = abre();
    int criadas = 0;
    // The counter records how many times the factory is called.
    w->registraJanela(Agenda, [&criadas] {
        ++criadas;
        return new QWidget;
    });
    w->registraJanela(ConfPabx, [] { return new QWidget; });
    entraComo(*w, QStringLiteral("ANA"), QStringLiteral("SOL"));

    // The button and the menu entry share one target, so two triggers call the factory once and
    // leave one subwindow.
    w->acao(BtnAgenda)->trigger(); // the button stands for the menu entry
    w->acao(Agenda)->trigger();
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(w->area()->subWindowList().size(), 1);

    // The layout window wants the password: "Sair" refuses, the password opens it.
    quandoModal([](QWidget* m) { static_cast<frmSenha*>(m)->btnSair()->click(); });
    // After the Sair refusal, no subwindow is added.
    w->acao(ConfPabx)->trigger();
    EXPECT_EQ(w->area()->subWindowList().size(), 1);
    quandoModal([](QWidget* m) {
        auto* s = static_cast<frmSenha*>(m);
        // The password is typed in lower case, against "SOL" as stored.
        s->txtSenha()->setText(QStringLiteral("sol"));
        s->btnConfirma()->click();
    });
    w->acao(ConfPabx)->trigger();
    EXPECT_EQ(w->area()->subWindowList().size(), 2);
}

TEST_F(mdiPrincipalTest, SoSaiPelaConfirmacaoOuPeloBotaoSair)
{
    // As the first block shows, logging in as COLETOR opens the capture file, and COLETOR may not
    // confirm the exit, while VISOR can.
    usuario(QStringLiteral("COLETOR"), QStringLiteral("C"), 1, QStringLiteral("N"), QStringLiteral("S"));
    usuario(QStringLiteral("VISOR"), QStringLiteral("V"), 3, QStringLiteral("S"), QStringLiteral("N"));
    {
        auto w = abre();
        // Counts emissions of encerrar, the signal that ends the program.
        QSignalSpy fim(w.get(), &mdiPrincipal::encerrar);
        entraComo(*w, QStringLiteral("COLETOR"), QStringLiteral("C"));
        EXPECT_TRUE(w->arquivoColeta().aberto());
        // The frame's close box is refused.
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        // A collector's "sair" asks; this user may not close the system.
        quandoModal([](QWidget* m) {
            auto* s = static_cast<frmLogin*>(m);
            s->txtUsuario()->setText(QStringLiteral("COLETOR"));
            s->txtSenha()->setText(QStringLiteral("C"));
            s->btnConcordo()->click();
            // The collector's own credentials are refused and the box stays up; VISOR's
            // credentials then confirm the exit.
            EXPECT_TRUE(s->isVisible());
            s->txtUsuario()->setText(QStringLiteral("VISOR"));
            s->txtSenha()->setText(QStringLiteral("V"));
            s->btnConcordo()->click();
        });
        w->acao(BtnSair)->trigger();
        // Exactly one encerrar, with the capture file closed and the window hidden.
        EXPECT_EQ(fim.count(), 1);
        EXPECT_FALSE(w->arquivoColeta().aberto());
        EXPECT_FALSE(w->isVisible());
    }
    {
        // Not a collector: "sair" ends at once; the panel goes at login.
        auto w = abre();
        QSignalSpy fim(w.get(), &mdiPrincipal::encerrar);
        QSignalSpy semPainel(w.get(), &mdiPrincipal::descarregaPainel);
        entraComo(*w, QStringLiteral("VISOR"), QStringLiteral("V"));
        // Counted right after VISOR's login.
        EXPECT_EQ(semPainel.count(), 0);
        // Here the exit needs no modal answer and still emits encerrar once.
        w->acao(BtnSair)->trigger();
        EXPECT_EQ(fim.count(), 1);
        EXPECT_FALSE(w->arquivoColeta().aberto());
    }
}

TEST_F(mdiPrincipalTest, ArquivoDeColetaEGestoDaBarraDeStatus)
{
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 1);
    auto w = abre();
    entraComo(*w, QStringLiteral("ANA"), QStringLiteral("SOL"));
    // The legend ends with the open capture file's name; once the file is closed it ends at the
    // trailing dash.
    EXPECT_EQ(w->legendaPainel(), QStringLiteral("ZUMBREL - Quelta/IDC PC - arqpabx.log"));
    // Open and Close follow the capture file's state: only the one that applies is enabled.
    EXPECT_FALSE(w->acao(AbrirColeta)->isEnabled());
    EXPECT_TRUE(w->acao(FecharColeta)->isEnabled());

    // Closing the capture file asks for the password, which the callback supplies in the stored
    // case.
    quandoModal([](QWidget* m) {
        auto* s = static_cast<frmSenha*>(m);
        s->txtSenha()->setText(QStringLiteral("SOL"));
        s->btnConfirma()->click();
    });
    w->acao(FecharColeta)->trigger();
    EXPECT_FALSE(w->arquivoColeta().aberto());
    EXPECT_EQ(w->legendaPainel(), QStringLiteral("ZUMBREL - Quelta/IDC PC -"));
    EXPECT_TRUE(w->acao(AbrirColeta)->isEnabled());
    EXPECT_FALSE(w->acao(FecharColeta)->isEnabled());
    w->acao(AbrirColeta)->trigger();
    EXPECT_TRUE(w->arquivoColeta().aberto());

    // Panel 2 gets a text before it is clicked.
    w->definePainel2(QStringLiteral("Serial:1 Fechada "));
    const Qt::KeyboardModifiers todas = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Without all three keys held, nothing happens.
    int gestos = 0;
    // Counts emissions of gestoReproducao through a connected lambda.
    QObject::connect(w.get(), &mdiPrincipal::gestoReproducao, [&] { ++gestos; });
    // Right click with only Shift and Control held emits nothing; all three modifiers are
    // required.
    QTest::mouseClick(w->painel(2), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(gestos, 0);
    QTest::mouseClick(w->painel(2), Qt::RightButton, todas);
    EXPECT_EQ(gestos, 1);
    // The same gesture also fires on the status bar itself, not only on panel 2.
    QTest::mouseClick(w->statusBar(), Qt::RightButton, todas);
    EXPECT_EQ(gestos, 2);
}

} // namespace
} // namespace quelta::teste

namespace quelta::teste {
namespace {

TEST_F(mdiPrincipalTest, AjudaMonitoresEJanelas)
{
    auto w = abre();
    // Without the help file the user is told where it was looked for.
    w->acao(AjudaQuelta)->trigger();
    // The missing help file gives exactly one warning whose text ends with the path that was
    // searched.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultima().texto.endsWith(QStringLiteral("/indice.htm")));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);

    // The monitor entries are check marks read by the capture path.
    EXPECT_FALSE(w->monitorSerial());
    // Triggering MonSerial sets only the serial monitor flag; the viewer flag stays off.
    w->acao(MonSerial)->trigger();
    EXPECT_TRUE(w->monitorSerial());
    EXPECT_FALSE(w->monitorVisor());

    // A child window is placed at the top, centred on the work area.
    w->resize(1200, 800);
    w->registraJanela(Linhas, [] {
        auto* j = new QWidget;
        j->setWindowTitle(QStringLiteral("Linhas"));
        j->resize(400, 300);
        return j;
    });
    // The user is created after the window is built but before login.
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 0);
    quandoModal([](QWidget* m) {
        auto* caixa = static_cast<frmAbout*>(m);
        caixa->txtUsuario()->setText(QStringLiteral("ANA"));
        caixa->txtSenha()->setText(QStringLiteral("SOL"));
        caixa->entra();
    });
    ASSERT_TRUE(w->login(false));
    w->acao(Linhas)->trigger();
    ASSERT_EQ(w->area()->subWindowList().size(), 1);
    QMdiSubWindow* sub = w->area()->subWindowList().first();
    // The child sits 2 pixels from the top; its centre matches the viewport's centre within 1
    // pixel, the slack that integer halving leaves.
    EXPECT_EQ(sub->y(), 2);
    EXPECT_NEAR(sub->x() + sub->width() / 2, w->area()->viewport()->width() / 2, 1);
}

} // namespace
} // namespace quelta::teste
