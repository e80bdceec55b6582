/*
 * Exercises the report windows inside the MDI main window, after a real login through the frmAbout
 * dialog. entra() builds mdiPrincipal and registers RelatoriosDesktop on it. It then answers the
 * modal login box through quandoModal, so login() returns without user input. processa() is needed
 * after each "Voltar": closed sub-windows are removed through deferred deletion, which only runs
 * when those posted events are sent. The ambiente, the usuario helper and the recorded messages
 * come from JanelaTeste.
 */
#include "app/ui/JanelaTeste.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/mdiPrincipal.h"
#include "reports/DefinicoesPadrao.h"
#include "reports/ui/RelatoriosDesktop.h"
#include "reports/ui/frmVisualizacao.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelta::teste {
namespace {

using namespace Entrada;
using namespace Qt::Literals::StringLiterals;

// The fixture for both tests in this file, adding the login and cleanup helpers to JanelaTeste.
class RelatoriosDesktopTest : public JanelaTeste
{
protected:
    struct Principal
    {
        std::unique_ptr<mdiPrincipal> janela;
        std::unique_ptr<relatorios::RelatoriosDesktop> relatorios;
    };

    // Each call returns a new main window. The caller owns it, and the window is destroyed with
    // the returned Principal when the test ends.
    Principal entra(const QString& nome, const QString& senha)
    {
        Principal p;
        p.janela = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        p.relatorios = std::make_unique<relatorios::RelatoriosDesktop>(*p.janela);
        p.janela->show();
        // The handler must be registered before login(false), because login opens the modal box
        // and blocks until the handler presses "entra".
        quandoModal([nome, senha](QWidget* m) {
            auto* caixa = static_cast<frmAbout*>(m);
            caixa->txtUsuario()->setText(nome);
            caixa->txtSenha()->setText(senha);
            caixa->entra();
        });
        EXPECT_TRUE(p.janela->login(false));
        return p;
    }

    // processEvents alone leaves deleteLater requests pending. Sending the DeferredDelete events
    // right after is what empties the MDI area's window list.
    static void processa()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Every report window opens from its menu entry, tool bar button or drop-down
// entry, comes forward when opened again and closes with "Voltar".
TEST_F(RelatoriosDesktopTest, CadaJanelaAbrePelosMenusEBarraEFechaComVoltar)
{
    usuario(u"ANA"_s, u"SOL"_s, 0);
    auto p = entra(u"ANA"_s, u"SOL"_s);
    // Each case holds a reference to an Entrada name, which stays valid because the casos array
    // lives for the whole test.
    const struct
    {
        const QString& entrada;
        const char* janela;
        const char* titulo;
    } casos[] = {
        {RelDetalhado, "impdet", "Relatório Detalhado"},
        {RelChaDet, "impdet", "Relatório Detalhado"},
        {BtnRelatorio, "impdet", "Relatório Detalhado"},
        {RelResumido, "IMPRESUM", "Relatório Resumido"},
        {RelChaRed, "IMPRESUM", "Relatório Resumido"},
        {RelCadastros, "frmRelCadastros", "Relatórios de Cadastro"},
        {RelCadastro, "frmRelCadastros", "Relatórios de Cadastro"},
        {RelAcessos, "frmAcessosFone", "Telefones mais Acessados"},
        {RelAcessosFone, "frmAcessosFone", "Telefones mais Acessados"},
        {BtnExtrato, "frmExtrato", "Emissão de Extrato"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        QAction* a = p.janela->acao(c.entrada);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        // Triggering twice must still leave one sub-window, so a second trigger brings the open
        // window forward instead of adding another.
        a->trigger();
        a->trigger();
        const QList<QMdiSubWindow*> abertas = p.janela->area()->subWindowList();
        ASSERT_EQ(abertas.size(), 1);
        QWidget* janela = abertas.first()->widget();
        EXPECT_EQ(janela->objectName(), QString::fromLatin1(c.janela));
        EXPECT_EQ(abertas.first()->windowTitle(), QString::fromUtf8(c.titulo));
        QAction* voltar = janela->findChild<QAction*>(u"back"_s);
        ASSERT_NE(voltar, nullptr);
        voltar->trigger();
        processa();
        EXPECT_TRUE(p.janela->area()->subWindowList().isEmpty());
    }
    // No message box appeared for any entry.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// "Imprimir" of the detailed window opens the preview in the main window,
// maximised, on page 1; "Ramais sigilosos" is only there for level 0.
TEST_F(RelatoriosDesktopTest, ImprimirAbreAVisualizacaoESigilosoSoParaNivelZero)
{
    // The default report definitions must be installed in the data folder before "Imprimir" can
    // find the detailed report.
    relatorios::DefinicoesPadrao::instala(ambiente->pastaDados());
    ASSERT_TRUE(ambiente->banco()
                    .executa(u"INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME,"
                             " TIPO, CD_OPERADORA) VALUES (2040, '30311234', '2024-03-04', '1000', 130, 0.28, 50, 1,"
                             " 'DESTINO', '1', 15)"_s)
                    .ok());
    usuario(u"ANA"_s, u"SOL"_s, 0);
    usuario(u"BIA"_s, u"B"_s, 2);
    // Each pass logs in a fresh main window, so level 0 and level 2 never share windows.
    for (const auto& [nome, senha, nivel] : {std::tuple{u"ANA"_s, u"SOL"_s, 0}, {u"BIA"_s, u"B"_s, 2}}) {
        SCOPED_TRACE(nome.toStdString());
        auto p = entra(nome, senha);
        p.janela->acao(RelDetalhado)->trigger();
        QWidget* impdet = p.janela->aberta(RelDetalhado);
        ASSERT_NE(impdet, nullptr);
        auto* sigilo = impdet->findChild<QCheckBox*>(u"chkSigilo"_s);
        // The expression is false both when the checkbox is missing and when it is hidden, so
        // either form passes for level 2.
        EXPECT_EQ(sigilo && sigilo->isVisibleTo(impdet), nivel == 0);

        impdet->findChild<QAction*>(u"print"_s)->trigger();
        processa();
        auto* previa = p.janela->area()->findChild<relatorios::frmVisualizacao*>();
        // If no preview appeared, the last message shown is printed to explain the failure.
        ASSERT_NE(previa, nullptr) << (mensagens.mostradas.isEmpty() ? std::string()
                                                                     : mensagens.mostradas.last().texto.toStdString());
        EXPECT_TRUE(previa->pronto());
        EXPECT_EQ(previa->pagina(), 1);
        // The single inserted call fits on one page.
        EXPECT_EQ(previa->paginas(), 1);
        auto* sub = qobject_cast<QMdiSubWindow*>(previa->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMaximized());
        previa->findChild<QAction*>(u"back"_s)->trigger();
        processa();
        // After the preview closes, only impdet remains. closeAllSubWindows then empties the area
        // before the next user logs in.
        EXPECT_EQ(p.janela->area()->subWindowList().size(), 1) << "the preview leaves no empty frame behind";
        p.janela->area()->closeAllSubWindows();
        processa();
    }
}

} // namespace
} // namespace quelta::teste
