/*
 * Exercises MotorRelatorio from file lookup to output over a fresh installation folder in a
 * temporary directory. SetUp creates the folder tree, opens an Ambiente on it and builds the
 * engine over ApresentacaoTeste, so preview, the save dialog and PDF writing are recorded or
 * scripted instead of shown. Tests set a report file and formula slots, call executa with a
 * Destino, then inspect recorded messages, files written under the temporary folder, the dialog
 * log or mail received by a local SMTP test server.
 */
#include "data/Ambiente.h"
#include "data/Instalacao.h"
#include "reports/DefinicoesPadrao.h"
#include "reports/MotorRelatorio.h"
#include "support/MensagensGravadas.h"
#include "support/ServidorSmtp.h"
#include "utilities/Email.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::relatorios;

namespace {

// The front end of a test: no window, a scripted save dialog, a stand-in PDF.
class ApresentacaoTeste : public ApresentacaoRelatorio
{
public:
    // Keeps the run so a test can inspect what would have been previewed.
    void visualiza(std::unique_ptr<Execucao> e) override { visualizada = std::move(e); }
    // Logs title and filter, then returns the scripted path; the default empty answer behaves as a
    // cancelled dialog.
    QString escolheArquivo(const QString& titulo, const QString& filtro, const QString&) override
    {
        dialogos << titulo + QLatin1Char('|') + filtro;
        return respostaDialogo;
    }
    // Writes a marker followed by the report title so the mail test can recognise the attachment.
    bool gravaPdf(Execucao& e, const QString& arquivo, QString*) override
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-teste " + e.definicao().titulo.toUtf8());
        return true;
    }

    std::unique_ptr<Execucao> visualizada;
    QStringList dialogos;
    QString respostaDialogo;
};

} // namespace

class MotorRelatorioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder tree must exist before Ambiente opens its connection, and Ambiente before the
        // engine built from it.
        ASSERT_TRUE(Instalacao::criaPasta(raiz.path(), true).ok());
        ambiente = std::make_unique<Ambiente>(raiz.path(), mensagens);
        ASSERT_TRUE(ambiente->AbriConexao());
        motor = std::make_unique<MotorRelatorio>(*ambiente, apresentacao);
    }

    // Declared first, so it is destroyed last: engine and environment go before the temporary
    // folder is removed.
    QTemporaryDir raiz;
    teste::MensagensGravadas mensagens;
    std::unique_ptr<Ambiente> ambiente;
    ApresentacaoTeste apresentacao;
    std::unique_ptr<MotorRelatorio> motor;
};

TEST_F(MotorRelatorioTest, InitInstalaAsDefinicoesENuncaSobrescreveUmaEditada)
{
    for (const QString& nome : DefinicoesPadrao::nomes())
        EXPECT_TRUE(QFile::exists(ambiente->arquivoDados(nome))) << nome.toStdString();
    QFile editada(ambiente->arquivoDados(QStringLiteral("rp_cadSetor.rpt")));
    ASSERT_TRUE(editada.open(QIODevice::WriteOnly));
    editada.write("editada");
    editada.close();
    QFile::remove(ambiente->arquivoDados(QStringLiteral("rp_cadLinha.rpt")));
    // Only missing definitions are copied back and named in the result; an existing file, even
    // edited, is left as it is.
    EXPECT_EQ(DefinicoesPadrao::instala(ambiente->pastaDados()), QStringList{QStringLiteral("rp_cadLinha.rpt")});
    ASSERT_TRUE(editada.open(QIODevice::ReadOnly));
    EXPECT_EQ(editada.readAll(), "editada");
}

TEST_F(MotorRelatorioTest, RelatorioInexistenteMostraCaminhoEAvisoSemGerarNada)
{
    // The leading backslash resolves under the data folder, so the message shows that full path
    // followed by the warning.
    motor->DefineArquivo(QStringLiteral("\\rp_nao_existe.rpt"));
    EXPECT_FALSE(motor->executa(MotorRelatorio::Destino::Rtf, raiz.filePath(QStringLiteral("x.rtf"))));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, ambiente->pastaDados() + QStringLiteral("/rp_nao_existe.rpt\r\n"
                                                                               "O relatório não exite. Avise responsavel pelo sistema."));
    EXPECT_FALSE(QFile::exists(raiz.filePath(QStringLiteral("x.rtf"))));
    EXPECT_FALSE(mensagens.ocupadoAgora) << "the busy pointer is back";
}

TEST_F(MotorRelatorioTest, DefinicaoComErroNomeiaArquivoELinha)
{
    QFile f(ambiente->arquivoDados(QStringLiteral("rp_cadSetor.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The width column of the seventh line holds x, which the definition reader rejects.
    f.write("[relatorio]\ntitulo = Setores\n[tabela]\n[consulta]\nSELECT * FROM tarsetor\n[colunas]\nSETOR | S | x\n");
    f.close();
    motor->DefineArquivo(QStringLiteral("rp_cadSetor.rpt"));
    EXPECT_FALSE(motor->executa(MotorRelatorio::Destino::Janela));
    EXPECT_FALSE(apresentacao.visualizada);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    EXPECT_TRUE(mensagens.ultima().texto.contains(f.fileName()));
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("linha 7: largura inválida")))
        << mensagens.ultima().texto.toStdString();
}

TEST_F(MotorRelatorioTest, FormulasComApostrofosSoPelasPontas)
{
    // Apostrophes inside the value are not escaped; only the outer pair marks the text, and
    // valores() strips just that pair.
    motor->DefineFormula(1, MotorRelatorio::formulaTexto(QStringLiteral("Titulo"), QStringLiteral("D'Ávila")));
    motor->DefineFormula(17, MotorRelatorio::formulaNumero(QStringLiteral("Prestadora"), QStringLiteral("21")));
    motor->DefineFormula(30, QStringLiteral("Sobra='x'"));
    EXPECT_EQ(motor->formula(1), QStringLiteral("Titulo='D'Ávila'"));
    EXPECT_EQ(motor->formula(17), QStringLiteral("Prestadora=21"));
    const auto v = motor->valores();
    EXPECT_EQ(v.value(QStringLiteral("Titulo")), QStringLiteral("D'Ávila"));
    EXPECT_EQ(v.value(QStringLiteral("Prestadora")), QStringLiteral("21"));
    // Slots 1 to 22 are emptied; slot 30 lies outside and keeps its formula.
    motor->LimpaFormulas(22);
    EXPECT_TRUE(motor->formula(1).isEmpty());
    EXPECT_EQ(motor->valores().keys(), QStringList{QStringLiteral("Sobra")}) << "only slots 1 to 22 are emptied";
}

TEST_F(MotorRelatorioTest, SalvarPedeArquivoECancelarNaoFazNada)
{
    motor->DefineArquivo(QStringLiteral("rp_cadRamal.rpt"));
    // Rtf with no target path opens the save dialog; an empty answer returns false without any
    // message.
    EXPECT_FALSE(motor->executa(MotorRelatorio::Destino::Rtf));
    EXPECT_EQ(apresentacao.dialogos, QStringList{QStringLiteral("Salvar relatório...|Rich Text Format (*.rtf)")});
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << "a cancelled dialog ends quietly";

    apresentacao.respostaDialogo = raiz.filePath(QStringLiteral("ramais.rtf"));
    EXPECT_TRUE(motor->executa(MotorRelatorio::Destino::Rtf));
    QFile f(apresentacao.respostaDialogo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // With slot 1 unset, the installation's company name heads the report.
    EXPECT_TRUE(rtf.contains("QUELTA DEMONSTRA\\'c7\\'c3O LTDA")) << "the company heads the report when no slot names it";
    EXPECT_TRUE(rtf.contains("PRESID\\'caNCIA"));
}

TEST_F(MotorRelatorioTest, VisualizarEntregaARodadaAJanela)
{
    motor->DefineArquivo(QStringLiteral("rp_cadSetor.rpt"));
    motor->DefineFormula(1, MotorRelatorio::formulaTexto(QStringLiteral("Titulo"), QStringLiteral("MINHA EMPRESA")));
    ASSERT_TRUE(motor->executa(MotorRelatorio::Destino::Janela));
    ASSERT_TRUE(apresentacao.visualizada);
    // Slot 1's title reaches the run handed to the preview.
    EXPECT_EQ(apresentacao.visualizada->tituloEmpresa(), QStringLiteral("MINHA EMPRESA"));
}

TEST_F(MotorRelatorioTest, EmailLevaOPdfComAssuntoETextoDeQuemPede)
{
    teste::ServidorSmtp servidor;
    ConfiguracaoEmail cfg;
    cfg.servidor = QStringLiteral("127.0.0.1");
    cfg.porta = servidor.porta();
    cfg.seguranca = ConfiguracaoEmail::Seguranca::Nenhuma;
    cfg.remetente = QStringLiteral("quelta@empresa.com.br");
    QString erro;
    // The mail settings are saved in the program folder, where executa reads them when sending.
    ASSERT_TRUE(cfg.grava(ambiente->pastaPrograma(), &erro));

    motor->DefineArquivo(QStringLiteral("rp_alarme.rpt"));
    PedidoEmail pedido{QStringLiteral("ti@empresa.com.br"), QStringLiteral("suporte@quelta.com.br"),
                       QStringLiteral("ALARME DO BILVORA"), QStringLiteral("Empresa: X\r\n\r\nALARME")};
    ASSERT_TRUE(motor->executa(MotorRelatorio::Destino::Email, QString(), &pedido))
        << mensagens.ultima().texto.toStdString();
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1);
    // Both addresses of the request become recipients.
    EXPECT_EQ(r.first().para.size(), 2);
    EXPECT_TRUE(r.first().dados.contains("Subject: ALARME DO BILVORA"));
    EXPECT_TRUE(r.first().dados.contains("filename=\"rp_alarme.pdf\""));
    // Twelve base64 characters encode exactly the first nine bytes, so they match the start of the
    // encoded attachment whatever follows.
    EXPECT_TRUE(r.first().dados.contains(QByteArray("%PDF-teste Alarme").toBase64().left(12)));

    // Without a configured server the user is told so.
    QFile::remove(ConfiguracaoEmail::arquivo(ambiente->pastaPrograma()));
    // Once the settings file is gone, sending fails and the user is told the server is not
    // configured.
    EXPECT_FALSE(motor->executa(MotorRelatorio::Destino::Email, QString(), &pedido));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("O servidor de e-mail não está configurado."));
}
