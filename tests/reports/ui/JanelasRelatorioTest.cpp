/*
 * Drives the report filter windows directly, without the main window, against a fresh installation
 * in a temporary folder. SetUp inserts four outgoing calls and an administrator session of level
 * 0. contexto() builds each window's ContextoJanela from these, plus a lookup callback that
 * records each request in `consultas` instead of opening a lookup window. Most tests pass an
 * ApresentacaoGravada, so "Imprimir" stores the Execucao it built and the test can inspect the
 * chosen report file and the resolved parameter values. The preview test uses the real
 * ApresentacaoJanelas to open frmVisualizacao.
 */
#include "data/Ambiente.h"
#include "data/Instalacao.h"
#include "data/ui/Grade.h"
#include "reports/ui/ApresentacaoJanelas.h"
#include "reports/ui/frmAcessosFone.h"
#include "reports/ui/frmEmail.h"
#include "reports/ui/frmExtrato.h"
#include "reports/ui/frmRelCadastros.h"
#include "reports/ui/frmRelChamadas.h"
#include "reports/ui/frmVisualizacao.h"
#include "support/MensagensGravadas.h"
#include "support/ServidorSmtp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::relatorios;

namespace {

// Windows as a user sees them, kept when QUELTA_CAPTURAS names a folder.
void captura(QWidget* janela, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QUELTA_CAPTURAS");
    if (!pasta.isEmpty())
        janela->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Stands in for the report presenter. visualiza keeps the execution, escolheArquivo returns an
// empty name, which the windows treat as a cancelled save box, and gravaPdf always fails.
class ApresentacaoGravada : public ApresentacaoRelatorio
{
public:
    void visualiza(std::unique_ptr<Execucao> e) override { execucao = std::move(e); }
    QString escolheArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    bool gravaPdf(Execucao&, const QString&, QString*) override { return false; }
    std::unique_ptr<Execucao> execucao;
};

} // namespace

class JanelasRelatorioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // criaPasta must succeed before Ambiente opens the folder; otherwise AbriConexao has no
        // database to connect to.
        ASSERT_TRUE(Instalacao::criaPasta(raiz.path(), true).ok());
        ambiente = std::make_unique<Ambiente>(raiz.path(), mensagens);
        ASSERT_TRUE(ambiente->AbriConexao());
        const struct
        {
            int ramal;
            const char* data;
            const char* telefone;
            int duracao;
            double custo;
            const char* tipo;
        } chamadas[] = {{2040, "2026-11-03", "30311234", 130, 0.28, "1"}, {2040, "2026-11-05", "30311234", 3725, 12.5, "1"},
                        {2021, "2026-11-20", "987654321", 60, 2.24, "5"}, {2001, "2026-12-01", "0212125551234", 671, 6.42, "D"}};
        // SETOR is taken from tarrams for the same extension, so each call lands in the department
        // that the installation's extension table gives it.
        for (const auto& c : chamadas)
            ASSERT_TRUE(ambiente->banco()
                            .executa(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR,"
                                                    " TRONCO, NOME, TIPO, CD_OPERADORA) VALUES (?, ?, ?, '1000', ?, ?,"
                                                    " (SELECT SETOR FROM tarrams WHERE RAMAL = ?), 1, 'DESTINO', ?, 15)"),
                                     {c.ramal, QString::fromLatin1(c.telefone), QString::fromLatin1(c.data), c.duracao,
                                      c.custo, c.ramal, QString::fromLatin1(c.tipo)})
                            .ok());
        // Level 0 is the level that may see the secret-extension option. The ResumidoRecusa test
        // lowers it to 1 before building its windows.
        sessao.nome = QStringLiteral("ADMIN");
        sessao.nivel = 0;
        sessao.visualiza = true;
    }

    // The returned context holds references to the fixture's ambiente, sessao and ordem, so the
    // windows built from it must not outlive the fixture.
    ContextoJanela contexto(ApresentacaoRelatorio& a)
    {
        return ContextoJanela{*ambiente, a, sessao, ordem,
                              [this](QWidget* j, const QString& t, const QString& c) {
                                  consultas << j->objectName() + QLatin1Char('|') + t + QLatin1Char('|') + c;
                              }};
    }

    QTemporaryDir raiz;
    teste::MensagensGravadas mensagens;
    std::unique_ptr<Ambiente> ambiente;
    Sessao sessao;
    OrdemGrade ordem;
    QStringList consultas;
};

TEST_F(JanelasRelatorioTest, DetalhadoAbreComOsPadroesEEnviaOsValores)
{
    ApresentacaoGravada a;
    impdet janela(contexto(a));
    janela.resize(640, 560);
    janela.show();
    captura(&janela, "impdet");
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatório Detalhado"));
    // The default period runs from the first to the last outgoing call inserted in SetUp, not from
    // today's date.
    EXPECT_EQ(janela.caixa("txtDtIni")->text(), QStringLiteral("03/11/2026"));
    EXPECT_EQ(janela.caixa("txtDtFim")->text(), QStringLiteral("01/12/2026"));
    auto* tipo = janela.findChild<QComboBox*>(QStringLiteral("cmbTipoLig"));
    EXPECT_EQ(tipo->count(), 8);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("TODOS"));
    auto* prestadora = janela.findChild<QComboBox*>(QStringLiteral("cmbPrestadora"));
    EXPECT_EQ(prestadora->itemText(0), QStringLiteral("TODAS"));
    EXPECT_GT(prestadora->count(), 1);
    EXPECT_TRUE(janela.findChild<QCheckBox*>(QStringLiteral("chkSigilo"))->isVisible());

    // "Entrada" brings its own dates and the "Não Identificada" type.
    janela.findChild<QRadioButton*>(QStringLiteral("OptEntrada"))->click();
    // "Entrada" adds one type to the eight outgoing types. Switching back to "Saída" restores the
    // outgoing list before printing.
    EXPECT_EQ(tipo->count(), 9);
    janela.findChild<QRadioButton*>(QStringLiteral("OptSaida"))->click();

    // The comma is the decimal separator the box accepts. "10,50" reaches the CustoIni parameter
    // as 10.5 and marks it as restricting the query.
    janela.caixa("txtCustoini")->setText(QStringLiteral("10,50"));
    tipo->setCurrentText(QStringLiteral("Local"));
    ASSERT_TRUE(janela.imprime());
    ASSERT_TRUE(a.execucao);
    EXPECT_EQ(QFileInfo(a.execucao->definicao().arquivo).fileName(), QStringLiteral("rp_saida_det_ramal.rpt"));
    const ValorResolvido* custo = a.execucao->valores().valor(QStringLiteral("CustoIni"));
    ASSERT_TRUE(custo);
    EXPECT_TRUE(custo->restringe);
    EXPECT_EQ(custo->vinculo.first().toDouble(), 10.5);
    EXPECT_EQ(a.execucao->valores().exibicao(QStringLiteral("TipoLig")), QStringLiteral("1,X,4,3"));
    // The company title comes from the installation's data, not from the window.
    EXPECT_EQ(a.execucao->tituloEmpresa(), QStringLiteral("QUELTA DEMONSTRAÇÃO LTDA"));

    // The lookup fills the start box while it holds 0, then the end box.
    janela.findChild<QLabel*>(QStringLiteral("lblRamalini"))->linkActivated(QStringLiteral("consulta"));
    // With the setor start box already holding 20, the Setores lookup targets the end box,
    // txtSetorfim.
    janela.caixa("txtSetorini")->setText(QStringLiteral("20"));
    janela.findChild<QLabel*>(QStringLiteral("lblSetorini"))->linkActivated(QStringLiteral("consulta"));
    EXPECT_EQ(consultas, (QStringList{QStringLiteral("impdet|Ramais|txtRamalini"), QStringLiteral("impdet|Setores|txtSetorfim")}));
}

TEST_F(JanelasRelatorioTest, ResumidoRecusaDatasESoNivelZeroVeSigilo)
{
    ApresentacaoGravada a;
    sessao.nivel = 1;
    IMPRESUM janela(contexto(a));
    janela.show();
    captura(&janela, "IMPRESUM");
    // Below level 0 the summary window does not create the checkbox at all, while impdet creates
    // it but keeps it hidden. The test checks both forms.
    EXPECT_EQ(janela.findChild<QCheckBox*>(QStringLiteral("chkSigilo")), nullptr);
    impdet detalhado(contexto(a));
    detalhado.show();
    EXPECT_FALSE(detalhado.findChild<QCheckBox*>(QStringLiteral("chkSigilo"))->isVisible());

    janela.caixa("txtDtIni")->setText(QStringLiteral("02/12/2026"));
    janela.caixa("txtDtFim")->setText(QStringLiteral("01/12/2026"));
    EXPECT_FALSE(janela.imprime());
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Data Final não pode ser menor que a Inicial."));
    // The date check fails before any execution is built, so the presenter receives nothing.
    EXPECT_FALSE(a.execucao);
    // "Salvar" runs without those checks.
    janela.findChild<QRadioButton*>(QStringLiteral("optSetor"))->setChecked(true);
    EXPECT_FALSE(janela.salva()) << "the save dialog was cancelled";
    // The date message is still the only one shown, so salva did not repeat the date check. It
    // returned false only because escolheArquivo gave an empty name.
    EXPECT_EQ(mensagens.mostradas.size(), 1);

    ambiente->banco().executa(QStringLiteral("DELETE FROM chamsai"));
    janela.caixa("txtDtIni")->setText(QStringLiteral("01/12/2026"));
    // With the dates now valid, the failure comes from the empty table.
    EXPECT_FALSE(janela.imprime());
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registros para imprimir."));
}

TEST_F(JanelasRelatorioTest, CadastrosHabilitaSoOsFiltrosDoRelatorio)
{
    ApresentacaoGravada a;
    frmRelCadastros janela(contexto(a));
    janela.show();
    // Before a report is chosen, every filter range is disabled and imprime refuses to run.
    EXPECT_FALSE(janela.faixa(Cadastros::Filtro::Setor).inicio->isEnabled());
    EXPECT_FALSE(janela.imprime()) << "no report chosen";
    janela.escolhe(1);
    captura(&janela, "frmRelCadastros");
    for (auto f : {Cadastros::Filtro::Setor, Cadastros::Filtro::Ramal, Cadastros::Filtro::Linha, Cadastros::Filtro::Usuario,
                   Cadastros::Filtro::Locais, Cadastros::Filtro::Especiais})
        EXPECT_EQ(janela.faixa(f).inicio->isEnabled(), f == Cadastros::Filtro::Setor || f == Cadastros::Filtro::Ramal);
    // The surrounding spaces are trimmed, so RamalIni shows "2001".
    janela.faixa(Cadastros::Filtro::Ramal).inicio->setText(QStringLiteral(" 2001 "));
    ASSERT_TRUE(janela.imprime());
    EXPECT_EQ(QFileInfo(a.execucao->definicao().arquivo).fileName(), QStringLiteral("rp_cadRamal.rpt"));
    EXPECT_EQ(a.execucao->valores().exibicao(QStringLiteral("RamalIni")), QStringLiteral("2001"));
    janela.faixa(Cadastros::Filtro::Especiais).inicio->setText(QStringLiteral("100"));
    // "Iniciar" puts "0" back in the ordinary range boxes but leaves the Especiais prefixes alone.
    janela.inicia();
    EXPECT_EQ(janela.faixa(Cadastros::Filtro::Ramal).inicio->text(), QStringLiteral("0"));
    EXPECT_EQ(janela.faixa(Cadastros::Filtro::Especiais).inicio->text(), QStringLiteral("100"))
        << "\"Iniciar\" leaves the special prefixes alone";
}

TEST_F(JanelasRelatorioTest, ExtratoPesquisaCopiaALinhaEConfereAsDatas)
{
    ApresentacaoGravada a;
    frmExtrato janela(contexto(a));
    janela.resize(620, 480);
    janela.show();
    janela.pesquisa();
    captura(&janela, "frmExtrato");
    // The three rows match the three distinct extensions in SetUp. The third header shows that the
    // grid totals cost per extension.
    ASSERT_EQ(janela.grade()->rowCount(), 3);
    EXPECT_EQ(janela.grade()->horizontalHeaderItem(2)->text(), QStringLiteral("Tot.Custo"));
    // Copying a grid row fills the extension box, which imprime later needs. The test then
    // overrides it with 2040.
    janela.copiaLinha(1);
    EXPECT_FALSE(janela.txtRamal()->text().isEmpty());
    janela.txtRamal()->setText(QStringLiteral("2040"));
    janela.txtDtIni()->setText(QStringLiteral("01/02/2005"));
    // The end date is earlier than the start date, so imprime must refuse with the extract
    // window's own message.
    janela.txtDtFim()->setText(QStringLiteral("15/01/2005"));
    EXPECT_FALSE(janela.imprime());
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Data final não pode ser menor que a Inicial."));
    janela.txtDtIni()->setText(QStringLiteral("01/11/2026"));
    janela.txtDtFim()->setText(QStringLiteral("30/11/2026"));
    ASSERT_TRUE(janela.imprime());
    EXPECT_EQ(a.execucao->valores().exibicao(QStringLiteral("RamalIni")), QStringLiteral("2040"));
}

TEST_F(JanelasRelatorioTest, RankingComLinhaDeTotaisAzulECelulasUnidas)
{
    ApresentacaoGravada a;
    frmAcessosFone janela(contexto(a));
    janela.resize(760, 480);
    janela.show();
    janela.findChild<QCheckBox*>(QStringLiteral("chkRamal"))->setChecked(true);
    janela.pesquisa();
    captura(&janela, "frmAcessosFone");
    QTableWidget* g = janela.grade();
    ASSERT_EQ(g->columnCount(), 7);
    // Extension 2001 is left out, which leaves one number each for 2040 and 2021, plus the totals
    // row.
    ASSERT_EQ(g->rowCount(), 3) << "two numbers of non-secret extensions and the totals";
    EXPECT_EQ(g->item(2, 0)->text(), QStringLiteral("Totais"));
    EXPECT_EQ(g->item(2, 0)->foreground().color(), QColor(Qt::blue));
    // The durations of all shown calls are added: 3725 + 130 + 60 = 3915 s, which is 01:05:15.
    EXPECT_EQ(g->item(2, 6)->text(), QStringLiteral("01:05:15"));
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("2021"));
    // Both calls of 2040 go to the same number and are merged: 3725 + 130 = 3855 s, which is
    // 01:04:15.
    EXPECT_EQ(g->item(1, 6)->text(), QStringLiteral("01:04:15")) << "3725 s + 130 s of 2040 to the same number";
    EXPECT_FALSE(janela.findChild<QCheckBox*>(QStringLiteral("chkSigilo"))->toolTip().isEmpty());
    ASSERT_TRUE(janela.imprime());
    EXPECT_EQ(QFileInfo(a.execucao->definicao().arquivo).fileName(), QStringLiteral("rp_acessos_ramal_sai.rpt"));
    EXPECT_EQ(a.execucao->valores().exibicao(QStringLiteral("Filtro")), QStringLiteral("Todas"));
}

TEST_F(JanelasRelatorioTest, VisualizacaoPaginaAmpliaEMostraARodada)
{
    // Three hundred extra calls of extension 2040 make the detailed report long enough to need at
    // least six pages.
    for (int i = 0; i < 300; ++i)
        ambiente->banco().executa(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO,"
                                                 " NOME, TIPO) VALUES (2040, '30311234', '2026-11-10', '0900', 60, 0.14, 50, 1,"
                                                 " 'SÃO PAULO', '1')"));
    // This is the real presenter, so imprime opens an frmVisualizacao, and ultima() returns the
    // window most recently opened.
    ApresentacaoJanelas apresentacao(*ambiente, nullptr, nullptr, nullptr);
    impdet janela(contexto(apresentacao));
    ASSERT_TRUE(janela.imprime());
    frmVisualizacao* v = apresentacao.ultima();
    ASSERT_TRUE(v);
    v->resize(900, 700);
    // The short wait lets the resized preview process its pending events before the page counts
    // are read.
    QTest::qWait(50);
    EXPECT_GE(v->paginas(), 6);
    EXPECT_EQ(v->pagina(), 1);
    captura(v, "frmVisualizacao");
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->pagina(), 2);
    // A page number past the end is clamped to the last page rather than rejected.
    v->mostraPagina(999);
    EXPECT_EQ(v->pagina(), v->paginas());
    v->defineZoom(QStringLiteral("Página inteira"));
    captura(v, "frmVisualizacao_ultima");
    auto* folha = v->findChild<QLabel*>(QStringLiteral("folha"));
    EXPECT_FALSE(folha->pixmap().isNull());
    v->close();
}

// The mail server window keeps what was typed for the owner only, refuses a
// setting it cannot send with, and "Testar" sends to the sender through the
// server on screen; the send dialog refuses a bad address and offers the
// server settings only to who may change them.
TEST_F(JanelasRelatorioTest, EmailServidorGuardadoSoParaODonoEEnvioConfereEnderecos)
{
    teste::ServidorSmtp servidor;
    {
        // The window is built in its own scope, so its destructor has run before the saved file is
        // checked and reopened.
        frmConfigEmail janela(*ambiente);
        janela.findChild<QLineEdit*>(QStringLiteral("txtServidor"))->setText(QStringLiteral("127.0.0.1"));
        janela.findChild<QComboBox*>(QStringLiteral("cmbSeguranca"))->setCurrentIndex(0);
        // The port is whatever the local test SMTP server bound to. Security index 0 is read back
        // below as Seguranca::Nenhuma.
        janela.findChild<QSpinBox*>(QStringLiteral("txtPorta"))->setValue(servidor.porta());
        janela.findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(QStringLiteral("s3gr3do"));
        auto* remetente = janela.findChild<QLineEdit*>(QStringLiteral("txtRemetente"));
        remetente->setText(QStringLiteral("sem arroba"));
        captura(&janela, "frmConfigEmail");
        janela.accept();
        EXPECT_EQ(janela.result(), QDialog::Rejected);
        ASSERT_FALSE(mensagens.mostradas.isEmpty());
        EXPECT_EQ(mensagens.mostradas.last().texto, QStringLiteral("Favor informar o e-mail do remetente."));
        // A rejected accept writes no configuration file.
        EXPECT_FALSE(QFile::exists(ConfiguracaoEmail::arquivo(ambiente->pastaPrograma())));

        remetente->setText(QStringLiteral("quelta@empresa.com.br"));
        // "Testar" sends through the settings on screen, before anything is saved. The single
        // received message is addressed to the sender.
        janela.testa();
        ASSERT_EQ(servidor.recebidas().size(), 1) << mensagens.mostradas.last().texto.toStdString();
        EXPECT_EQ(servidor.recebidas().first().para, QList<QByteArray>{"<quelta@empresa.com.br>"});
        janela.accept();
        EXPECT_EQ(janela.result(), QDialog::Accepted);
    }
    const QString arquivo = ConfiguracaoEmail::arquivo(ambiente->pastaPrograma());
    // The saved file holds the password, so it must have no read or write bits for group or
    // others.
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                             QFileDevice::WriteOther),
              QFileDevice::Permissions());
    frmConfigEmail reaberta(*ambiente);
    EXPECT_EQ(reaberta.configuracao().senha, QStringLiteral("s3gr3do"));
    EXPECT_EQ(reaberta.configuracao().porta, servidor.porta());
    EXPECT_EQ(reaberta.configuracao().seguranca, ConfiguracaoEmail::Seguranca::Nenhuma);

    const struct
    {
        const char* para;
        const char* copia;
        const char* mensagem; // nullptr: accepted
    } casos[] = {{"", "", "Favor informar o destinatário."},
                 {"gerente@empresa.com.br", "financeiro@", "Endereço de e-mail inválido: financeiro@"},
                 {"gerente@empresa.com.br; diretor@empresa.com.br", "", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.para);
        // The third argument is false, and with it the server-settings button is disabled.
        frmEnviaEmail envio(*ambiente, QStringLiteral("Chamadas de Saída"), false);
        EXPECT_FALSE(envio.findChild<QPushButton*>(QStringLiteral("btnServidor"))->isEnabled());
        envio.findChild<QLineEdit*>(QStringLiteral("txtPara"))->setText(QString::fromUtf8(c.para));
        envio.findChild<QLineEdit*>(QStringLiteral("txtCopia"))->setText(QString::fromUtf8(c.copia));
        // The list is cleared before each accept, so exactly one message per rejected case can be
        // checked.
        mensagens.mostradas.clear();
        envio.accept();
        if (c.mensagem) {
            EXPECT_EQ(envio.result(), QDialog::Rejected);
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_EQ(mensagens.mostradas.first().texto, QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_EQ(envio.result(), QDialog::Accepted);
            EXPECT_EQ(envio.pedido().assunto, QStringLiteral("Chamadas de Saída"));
            captura(&envio, "frmEnviaEmail");
        }
    }
}
