/*
 * Tests the caller-ID side of the capture program in the main window. frmparamTest covers the
 * caller-ID settings window: required boxes checked in order, digit-only typing, saving three
 * config columns, and a refused write that keeps what was typed. IdentificadorDesktopTest starts
 * with the caller-ID unit as equipment and logs user ANA in. It feeds caller records through the
 * reception into the identifier's timer, checking the equipment switch, the visor window and the
 * phone book keys on the received-calls list. quandoModal answers the next modal window, so it is
 * always set before the action that opens one.
 */
#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSenha.h"
#include "app/ui/JanelaTeste.h"
#include "app/ui/mdiPrincipal.h"
#include "capture/ui/CapturaDesktop.h"
#include "capture/ui/frmparam.h"
#include "capture/ui/QueltaIDCMAIN.h"
#include "capture/ui/visor.h"
#include "data/ui/frmManutencao.h"
#include "registry/ui/JanelasCadastro.h"
#include "support/TravaEscrita.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace quelta::teste {
namespace {

using namespace captura;

// --- frmparam -----------------------------------------------------------------

class frmparamTest : public JanelaTeste
{
protected:
    // Reads the three values the window saves from config's first row, or an empty list once the
    // row is gone.
    QVariantList config()
    {
        Registros r;
        EXPECT_TRUE(ambiente->banco()
                        .consulta(QStringLiteral("SELECT MINTMP, DDDLOCAL, nlidc FROM config"), {}, &r)
                        .ok());
        return r.vazio() ? QVariantList() : r.linha(0);
    }
};

TEST_F(frmparamTest, ChecksEachBoxInOrderThenSavesTheThreeValues)
{
    // Known stored values the window must show when it opens.
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral("UPDATE config SET MINTMP = 12, DDDLOCAL = 11, nlidc = 4"))
                    .ok());
    frmparam j(ambiente->banco(), mensagens, ambiente->erros());
    j.show();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Configuração Idc"));
    EXPECT_EQ(j.txtTempo()->text(), QStringLiteral("12"));
    EXPECT_EQ(j.txtDdd()->text(), QStringLiteral("11"));
    EXPECT_EQ(j.txtLinhas()->text(), QStringLiteral("4"));

    struct Caso
    {
        const char* tempo;
        const char* ddd;
        const char* linhas;
        const char* mensagem;
        QLineEdit* foco;
    };
    // Each case leaves empty the first box still to be filled. The messages therefore show the
    // boxes are checked as tempo, ddd, then linhas, with focus moved to the box at fault.
    const Caso casos[] = {
        {"", "", "", "Favor informar o Tempo.", j.txtTempo()},
        {"5", "", "", "Favor informar o DDD.", j.txtDdd()},
        {"5", "21", "", "Favor informar número de linhas.", j.txtLinhas()},
    };
    // The window must be active for hasFocus to report the box the refused save focused.
    QApplication::setActiveWindow(&j);
    for (const Caso& c : casos) {
        mensagens.mostradas.clear();
        j.txtTempo()->setText(QString::fromLatin1(c.tempo));
        j.txtDdd()->setText(QString::fromLatin1(c.ddd));
        j.txtLinhas()->setText(QString::fromLatin1(c.linhas));
        EXPECT_FALSE(j.salva());
        ASSERT_EQ(mensagens.mostradas.size(), 1) << c.mensagem;
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        EXPECT_TRUE(c.foco->hasFocus()) << c.mensagem;
    }
    // Every refused save left the stored row untouched.
    EXPECT_EQ(config(), (QVariantList{12, 11, 4}));

    // Typed text keeps its digits only; the line count takes two at most.
    mensagens.mostradas.clear();
    j.txtTempo()->clear();
    // The box is focused first so the typed keys reach it.
    j.txtTempo()->setFocus();
    QTest::keyClicks(j.txtTempo(), QStringLiteral("3a0"));
    EXPECT_EQ(j.txtTempo()->text(), QStringLiteral("30"));
    j.txtLinhas()->clear();
    QTest::keyClicks(j.txtLinhas(), QStringLiteral("163"));
    EXPECT_EQ(j.txtLinhas()->text(), QStringLiteral("16"));
    // DDD still holds 21 from the last case, so the save stores 30, 21 and 16.
    EXPECT_TRUE(j.salva());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(config(), (QVariantList{30, 21, 16}));

    // With config's row deleted, the save has nothing to update and says so.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DELETE FROM config")).ok());
    EXPECT_FALSE(j.salva());
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("O registro não mais existe. Verifique !"));
}

// Another program holds the database for writing: the save is refused with
// the window's message, the typed values stay in their boxes and the stored
// row is untouched; once the other program is done the same values save.
TEST_F(frmparamTest, ARefusedWriteSaysSoAndKeepsWhatWasTyped)
{
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral("UPDATE config SET MINTMP = 12, DDDLOCAL = 11, nlidc = 4"))
                    .ok());
    frmparam j(ambiente->banco(), mensagens, ambiente->erros());
    j.show();
    j.txtTempo()->setText(QStringLiteral("30"));
    j.txtDdd()->setText(QStringLiteral("21"));
    j.txtLinhas()->setText(QStringLiteral("16"));

    ambiente->banco().defineEspera(50, Banco::Conexao::Principal);
    TravaEscrita trava(ambiente->arquivoBanco());
    ASSERT_TRUE(trava.ok());
    // The save runs through the window's save action, the path a user takes, rather than salva.
    QAction* gravar = j.findChild<QAction*>(QStringLiteral("save"));
    ASSERT_NE(gravar, nullptr);
    gravar->trigger();
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Erro ao atualizar dados do Idc."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Exclamacao);
    // The typed values stay in their boxes and the window stays open.
    EXPECT_EQ(j.txtTempo()->text(), QStringLiteral("30"));
    EXPECT_EQ(j.txtDdd()->text(), QStringLiteral("21"));
    EXPECT_EQ(j.txtLinhas()->text(), QStringLiteral("16"));
    EXPECT_TRUE(j.isVisible());
    // The reason goes to the log, not to the user.
    QFile log(ambiente->erros().arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log entry names the window and its method.
    EXPECT_TRUE(log.readAll().contains("frmparam - execManutencao"));

    // Once the lock is released the row still holds the old values; the same action then saves the
    // typed ones and closes the window.
    trava.solta();
    EXPECT_EQ(config(), (QVariantList{12, 11, 4}));
    mensagens.mostradas.clear();
    gravar->trigger();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(config(), (QVariantList{30, 21, 16}));
}

// --- The caller-ID unit in the main window ---------------------------------------

class IdentificadorDesktopTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // Stops SetUp if the base fixture failed, before the database is touched.
        ASSERT_FALSE(HasFatalFailure());
        // EQUIP 'I' makes the caller-ID unit the equipment at start, and AREADDD 11 is the local
        // area code the number checks below rely on.
        ASSERT_TRUE(
            ambiente->banco().executa(QStringLiteral("UPDATE config SET EQUIP = 'I', AREADDD = '11'")).ok());
        settings.setValue(QStringLiteral("Properties/CommPort"), QStringLiteral("/dev/quelta-sem-porta"));
        usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 0);
        principal = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        principal->show();
        registraJanelasCadastro(*principal);
        captura = std::make_unique<CapturaDesktop>(*principal, &settings);
        ASSERT_TRUE(captura->carrega());
        // Answers the login box that principal->login opens, with the user created above.
        quandoModal([](QWidget* m) {
            auto* caixa = static_cast<frmAbout*>(m);
            caixa->txtUsuario()->setText(QStringLiteral("ANA"));
            caixa->txtSenha()->setText(QStringLiteral("SOL"));
            caixa->entra();
        });
        ASSERT_TRUE(principal->login(false));
    }
    void TearDown() override
    {
        captura.reset();
        principal.reset();
        JanelaTeste::TearDown();
    }

    // A caller number of line 1, received and handled by one tick.
    void chamada(const QByteArray& numero)
    {
        // One caller record is two fixed bytes and 00 ahead of the number, padded with spaces to
        // 20 characters. Timer1 is then called directly so it is handled at once.
        captura->sessao().recepcao().recebeIdentificador(QByteArray(1, char(128)) + char(194) + "00" +
                                                         numero.leftJustified(20, ' '));
        captura->sessao().identificador().Timer1();
    }
    static void confirmaSenha()
    {
        // Answers the next password box with sol and confirms; the equipment switch goes through
        // with it, as the test shows.
        quandoModal([](QWidget* m) {
            auto* s = static_cast<frmSenha*>(m);
            s->txtSenha()->setText(QStringLiteral("sol"));
            s->btnConfirma()->click();
        });
    }

    QSettings settings{pasta.filePath(QStringLiteral("usuario.ini")), QSettings::IniFormat};
    std::unique_ptr<mdiPrincipal> principal;
    std::unique_ptr<CapturaDesktop> captura;
};

TEST_F(IdentificadorDesktopTest, EquipmentMarksFollowConfigAndTheSwitchStoresIt)
{
    QAction* pabx = principal->acao(Entrada::EquipPabx);
    QAction* idc = principal->acao(Entrada::EquipIdentificador);
    EXPECT_FALSE(pabx->isChecked());
    EXPECT_TRUE(idc->isChecked());
    // With the caller-ID unit selected, the identifier's Timer1 is running.
    EXPECT_TRUE(captura->sessao().timer1().isActive());

    // "Sair" on the password box: nothing changes, the clicked mark goes back.
    quandoModal([](QWidget* m) { static_cast<frmSenha*>(m)->btnSair()->click(); });
    pabx->trigger();
    // processEvents runs the queued handling before the marks are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pabx->isChecked());
    EXPECT_TRUE(idc->isChecked());

    confirmaSenha();
    pabx->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pabx->isChecked());
    EXPECT_FALSE(idc->isChecked());
    QVariant equip;
    ASSERT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT EQUIP FROM config"), {}, &equip).ok());
    // Switching to the PABX stores P, stops Timer1 and sets the port to 9600.
    EXPECT_EQ(equip.toString(), QStringLiteral("P"));
    EXPECT_FALSE(captura->sessao().timer1().isActive());
    EXPECT_EQ(captura->sessao().porta().configuracao(), QStringLiteral("9600,n,8,1"));

    confirmaSenha();
    idc->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(idc->isChecked());
    ASSERT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT EQUIP FROM config"), {}, &equip).ok());
    EXPECT_EQ(equip.toString(), QStringLiteral("I"));
    // Back on the caller-ID unit, the port runs at 19200 and Timer1 starts again.
    EXPECT_EQ(captura->sessao().porta().configuracao(), QStringLiteral("19200,n,8,1"));
    EXPECT_TRUE(captura->sessao().timer1().isActive());
}

TEST_F(IdentificadorDesktopTest, TheVisorShowsTheCallerOnlyWhileItsEntryIsChecked)
{
    ASSERT_TRUE(
        ambiente->banco()
            .executa(QStringLiteral("INSERT INTO agenda (NOME, FONE) VALUES ('CARLA SOUZA', '987654321')"))
            .ok());
    // While the visor entry is unchecked, a call opens no visor.
    chamada("11987654321");
    EXPECT_EQ(captura->janelaVisor(), nullptr);
    principal->acao(Entrada::MonVisor)->trigger();
    ASSERT_TRUE(principal->monitorVisor());
    chamada("11987654321");
    visor* v = captura->janelaVisor();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Identificação chamada de entrada"));
    // The 11 matches AREADDD, so the number is shown without it and with a leading 0, and is found
    // in the agenda under its nine digits 987654321.
    EXPECT_EQ(v->lblNumero()->text(), QStringLiteral("0987654321"));
    EXPECT_EQ(v->lblNome()->text(), QStringLiteral("CARLA SOUZA"));
    EXPECT_EQ(v->lblHora()->text(), QStringLiteral("10:30:00"));
    // Both calls, before and after the visor was enabled, are on the received list.
    EXPECT_EQ(captura->painel()->lista(ListaPainel::Recebidas)->count(), 2);
}

TEST_F(IdentificadorDesktopTest, PhoneBookKeysOpenThePhoneBookWithTheSelectedCaller)
{
    // An area code other than AREADDD: the number gets a leading 0 and is kept as 02133334444.
    chamada("2133334444");
    QListWidget* recebidas = captura->painel()->lista(ListaPainel::Recebidas);
    ASSERT_EQ(recebidas->currentRow(), 0);
    QToolBar* barra = captura->painel()->tbrRecebidas();
    QAction* pesquisa = barra->findChild<QAction*>(QStringLiteral("search"));
    QAction* insere = barra->findChild<QAction*>(QStringLiteral("insert"));
    ASSERT_NE(pesquisa, nullptr);
    ASSERT_NE(insere, nullptr);

    // The caller is not in the agenda, so the search only says so and opens nothing.
    pesquisa->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Nome não cadastrado."));
    EXPECT_EQ(principal->aberta(Entrada::Agenda), nullptr);

    // Insert adds the caller under a placeholder name and opens the agenda on that entry.
    insere->trigger();
    Registros r;
    ASSERT_TRUE(ambiente->banco().consulta(QStringLiteral("SELECT NOME, FONE FROM agenda"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.linha(0), (QVariantList{QStringLiteral("NÃO CADASTRADO"), QStringLiteral("02133334444")}));
    auto* agenda = qobject_cast<frmManutencao*>(principal->aberta(Entrada::Agenda));
    ASSERT_NE(agenda, nullptr);
    EXPECT_EQ(agenda->findChild<QLineEdit*>(QStringLiteral("txtFone"))->text(),
              QStringLiteral("02133334444"));
    EXPECT_EQ(agenda->findChild<QLineEdit*>(QStringLiteral("txtNome"))->text(),
              QStringLiteral("NÃO CADASTRADO"));

    mensagens.mostradas.clear();
    // Now that the entry exists, the search shows no message.
    pesquisa->trigger();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

} // namespace
} // namespace quelta::teste
