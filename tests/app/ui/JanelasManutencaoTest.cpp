/*
 * Drives mdiPrincipal through a real login and checks the maintenance windows. Each menu or
 * toolbar entry opens its frmManutencao as the only MDI child, with the expected object name and
 * title. Triggering it again reuses that window, and its "back" action closes it. The user's level
 * decides which entries are enabled, and AbreAgenda hands a name and number into the phone-book
 * window.
 */
#include "JanelaTeste.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/mdiPrincipal.h"
#include "data/ui/frmManutencao.h"
#include "registry/ui/JanelasCadastro.h"
#include "tariff/ui/JanelasReferencia.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelta::teste {
namespace {

using namespace Entrada;
using namespace Qt::Literals::StringLiterals;

class JanelasManutencaoTest : public JanelaTeste
{
protected:
    std::unique_ptr<mdiPrincipal> entra(const QString& nome, const QString& senha)
    {
        // Reference and registry windows are registered before login so their entries can be
        // looked up through acao().
        auto w = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        registraJanelasReferencia(*w);
        registraJanelasCadastro(*w);
        w->show();
        // The login box is modal, so its filling is scheduled before login() blocks in it; the
        // timer types the name and password and calls entra.
        quandoModal([nome, senha](QWidget* m) {
            auto* caixa = static_cast<frmAbout*>(m);
            caixa->txtUsuario()->setText(nome);
            caixa->txtSenha()->setText(senha);
            caixa->entra();
        });
        EXPECT_TRUE(w->login(false));
        return w;
    }

    // The closed sub-window is deleted later, so the posted DeferredDelete events are sent before
    // the list is checked.
    static void processa()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(JanelasManutencaoTest, EveryMaintenanceWindowOpensFromTheMenusAndClosesWithBack)
{
    usuario(u"ANA"_s, u"SOL"_s, 0);
    auto w = entra(u"ANA"_s, u"SOL"_s);
    // Agenda and BtnAgenda open the same frmAGENDA window, and Usuarios and BtnCadUsuario both
    // open frmTARUSUA.
    const struct
    {
        const QString& entrada;
        const char* janela;
        const char* titulo;
    } casos[] = {
        {PrefLocais, "frmTARESLR", "Manutenção Prefixos Locais"},
        {PrefNacionais, "frmTARESBR", "Manutençao de Prefixos Nacionais"},
        {PrefInternacionais, "frmTARCDDI", "Manutenção de Prefixos Internacionais"},
        {PrefEspeciais, "frmTARESPC", "Manutenção de Prefixos Especiais"},
        {Cidades, "frmTARNOML", "Manutenção de Cidades"},
        {Feriados, "frmTARFER", "Manutenção de Feriados"},
        {Taxas, "frmTaxas", "Manutenção de Taxas"},
        {Linhas, "frmTARLINHA", "Manutenção de Linhas"},
        {Usuarios, "frmTARUSUA", "Manutenção de Usuários"},
        {Agenda, "frmAGENDA", "Agenda"},
        {BtnAgenda, "frmAGENDA", "Agenda"},
        {BtnCadUsuario, "frmTARUSUA", "Manutenção de Usuários"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        QAction* a = w->acao(c.entrada);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        const QList<QMdiSubWindow*> abertas = w->area()->subWindowList();
        ASSERT_EQ(abertas.size(), 1);
        auto* janela = qobject_cast<frmManutencao*>(abertas.first()->widget());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->objectName(), QString::fromLatin1(c.janela));
        EXPECT_EQ(abertas.first()->windowTitle(), QString::fromUtf8(c.titulo));
        // aberta() maps the entry to its open window, and gives null once the window is closed.
        EXPECT_EQ(w->aberta(c.entrada), janela);
        // Opening it again brings the same window forward.
        a->trigger();
        EXPECT_EQ(w->area()->subWindowList().size(), 1);

        janela->botao(u"back"_s)->trigger();
        processa();
        EXPECT_TRUE(w->area()->subWindowList().isEmpty());
        EXPECT_EQ(w->aberta(c.entrada), nullptr);
    }
    // No message box was shown for any window.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(JanelasManutencaoTest, RightsDecideWhichWindowsOpen)
{
    // At level 2 the phone book, cities, holidays and local and special prefixes are enabled;
    // lines, users and rates are not.
    usuario(u"BIA"_s, u"B"_s, 2);
    auto w = entra(u"BIA"_s, u"B"_s);
    for (const QString& e : {Agenda, Cidades, Feriados, PrefLocais, PrefEspeciais, BtnAgenda})
        EXPECT_TRUE(w->acao(e)->isEnabled()) << e.toStdString();
    for (const QString& e : {Linhas, Usuarios, Taxas, BtnCadUsuario})
        EXPECT_FALSE(w->acao(e)->isEnabled()) << e.toStdString();
}

TEST_F(JanelasManutencaoTest, TheCallerIdPanelHandsANameAndNumberToThePhoneBook)
{
    usuario(u"ANA"_s, u"SOL"_s, 1);
    usuario(u"VIC"_s, u"V"_s, 3);
    {
        auto w = entra(u"ANA"_s, u"SOL"_s);
        // The name comes back upper-cased in the form (Maria becomes MARIA), and the number comes
        // back as given.
        frmManutencao* agenda = AbreAgenda(*w, u"Maria"_s, u"1133334444"_s);
        ASSERT_NE(agenda, nullptr);
        EXPECT_EQ(agenda->objectName(), u"frmAGENDA"_s);
        EXPECT_EQ(qobject_cast<QLineEdit*>(agenda->controle(u"txtNome"_s))->text(), u"MARIA"_s);
        EXPECT_EQ(qobject_cast<QLineEdit*>(agenda->controle(u"txtFone"_s))->text(), u"1133334444"_s);
        // A second call while it is open fills the same window.
        EXPECT_EQ(AbreAgenda(*w, u"JOSE"_s, u"2"_s), agenda);
        EXPECT_EQ(w->area()->subWindowList().size(), 1);
        EXPECT_EQ(agenda->logica().texto(u"txtFone"_s), u"2"_s);
        // What was handed over is saved like anything typed.
        agenda->botao(u"insert"_s)->trigger();
        QVariant nome;
        // The FONE value '2' is the number handed over by the second call.
        ASSERT_TRUE(ambiente->banco().escalar(u"SELECT NOME FROM agenda WHERE FONE = '2'"_s, {}, &nome).ok());
        EXPECT_EQ(nome.toString(), u"JOSE"_s);
    }
    // The first main window was destroyed when the block ended. A level-3 user gets no phone book:
    // AbreAgenda returns null and opens no window.
    auto w = entra(u"VIC"_s, u"V"_s);
    EXPECT_EQ(AbreAgenda(*w, u"X"_s, u"1"_s), nullptr);
    EXPECT_TRUE(w->area()->subWindowList().isEmpty());
}

} // namespace
} // namespace quelta::teste
