/*
 * Drives three utility windows on a folder made by Instalacao::criaPasta: backup, data import and
 * repair. The tests check what the user sees and the files or rows that result. MensagensGravadas
 * records every message, and respostaPadrao answers true to any question. captura saves
 * screenshots only when QUELTA_CAPTURAS is set. CapturaParada is a capture source that always
 * succeeds and always reports the open status text.
 */
#include "data/Ambiente.h"
#include "data/Dbase.h"
#include "data/Instalacao.h"
#include "support/MensagensGravadas.h"
#include "utilities/ui/frmBackup.h"
#include "utilities/ui/frmCompact.h"
#include "utilities/ui/frmImpDados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quelta;
using backup::Tipo;

namespace {

// Windows as a user sees them, kept when QUELTA_CAPTURAS names a folder.
void captura(QWidget* janela, const char* nome)
{
    // With the variable unset or empty nothing is saved.
    const QString pasta = qEnvironmentVariable("QUELTA_CAPTURAS");
    if (!pasta.isEmpty())
        janela->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

class CapturaParada : public CapturaPausavel
{
public:
    bool aberta() const override { return m_aberta; }
    QString fecha() override
    {
        m_aberta = false;
        return {};
    }
    QString abre() override
    {
        m_aberta = true;
        return {};
    }
    // Returns the open text whatever m_aberta holds.
    QString textoStatus() const override { return QStringLiteral("Serial:1 Aberta 9600,n,8,1 (PABX)"); }
    bool m_aberta = true;
};

class JanelasUtilitariosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before Ambiente can open it.
        ASSERT_TRUE(Instalacao::criaPasta(raiz.path(), true).ok());
        ambiente = std::make_unique<Ambiente>(raiz.path(), mensagens);
        ASSERT_TRUE(ambiente->AbriConexao());
        // Set after the connection opens, so every question a window asks later is answered true.
        mensagens.respostaPadrao = true;
    }

    // destino receives backup output and holds the import source files.
    QTemporaryDir raiz, destino;
    teste::MensagensGravadas mensagens;
    std::unique_ptr<Ambiente> ambiente;
};

TEST_F(JanelasUtilitariosTest, BackupWindowFollowsTheTreeAndWritesTheTickedFile)
{
    frmBackup janela(*ambiente);
    janela.resize(1000, 680);
    janela.show();
    captura(&janela, "frmBackup");
    EXPECT_GT(janela.grade(Tipo::Ramais)->rowCount(), 0);
    EXPECT_GT(janela.grade(Tipo::Setores)->rowCount(), 0);
    // The range starts at the first entry and ends at the last.
    EXPECT_EQ(janela.cmbInicio(Tipo::Ramais)->currentIndex(), 0);
    EXPECT_EQ(janela.cmbFim(Tipo::Ramais)->currentIndex(), janela.cmbFim(Tipo::Ramais)->count() - 1);

    // The root unticks all four and empties their previews.
    janela.trvArquivos()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    for (Tipo t : backup::Tipos) {
        EXPECT_EQ(janela.entrada(t)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(janela.grade(t)->rowCount(), 0);
    }
    // Ticking one entry again fills its preview and brings its tab forward.
    janela.entrada(Tipo::Ramais)->setCheckState(0, Qt::Checked);
    EXPECT_GT(janela.grade(Tipo::Ramais)->rowCount(), 0);
    EXPECT_EQ(janela.abas()->currentWidget(), janela.grade(Tipo::Ramais));

    const QString pasta = destino.filePath(QStringLiteral("bk"));
    janela.txtDiretorio()->setText(pasta + QLatin1Char('/'));
    // setText does not emit editingFinished, so it is emitted here; the handler drops the trailing
    // slash.
    emit janela.txtDiretorio()->editingFinished();
    EXPECT_EQ(janela.txtDiretorio()->text(), pasta);
    janela.botao(QStringLiteral("backup"))->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Backup efetuado com sucesso !"));
    // Only the ticked table is written, as BKRAMAL.DBF.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("BKRAMAL.DBF")});
    TabelaDbase t;
    ASSERT_TRUE(TabelaDbase::abre(pasta, QStringLiteral("BKRAMAL.DBF"), &t).ok());
    // The file holds as many rows as the preview showed.
    EXPECT_EQ(t.linhas(), janela.grade(Tipo::Ramais)->rowCount());
}

TEST_F(JanelasUtilitariosTest, ImportWindowRefusesTheWrongKindAndImportsTheRightOne)
{
    // The four model files are installed first, then two rows with 7001 and 7002 in the first
    // field are appended to BKRAMAL.DBF.
    ASSERT_TRUE(backup::instalaModelos(destino.path()).ok());
    {
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::abre(destino.path(), QStringLiteral("BKRAMAL.DBF"), &t, true).ok());
        ASSERT_TRUE(t.acrescenta({7001, QStringLiteral("NOVO"), 0, 0.0, 99999}).ok());
        ASSERT_TRUE(t.acrescenta({7002, QStringLiteral("OUTRO"), 0, 0.0, 99999}).ok());
    }
    frmImpDados janela(*ambiente);
    janela.resize(1000, 680);
    janela.show();
    janela.txtDiretorio()->setText(destino.path() + QLatin1Char('/'));
    emit janela.txtDiretorio()->editingFinished();
    // The Saida list shows all four files in the folder.
    ASSERT_EQ(janela.lista(Tipo::Saida)->count(), 4);

    QListWidget* saida = janela.lista(Tipo::Saida);
    saida->setCurrentRow(1); // BKRAMAL.DBF
    // A Ramais file chosen as Saida is refused: the selection is cleared and the preview stays
    // empty.
    janela.escolheArquivo(Tipo::Saida);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Este arquivo não é de Chamadas. Verifique !"));
    EXPECT_EQ(saida->currentItem(), nullptr);
    EXPECT_EQ(janela.grade(Tipo::Saida)->rowCount(), 0);

    QListWidget* ramais = janela.lista(Tipo::Ramais);
    ramais->setCurrentRow(1);
    janela.escolheArquivo(Tipo::Ramais);
    // The two appended rows show in the preview.
    EXPECT_EQ(janela.grade(Tipo::Ramais)->rowCount(), 2);
    captura(&janela, "frmImpDados");
    janela.botao(QStringLiteral("importa"))->trigger();
    // Both rows are imported and none are ignored.
    EXPECT_EQ(
        mensagens.ultima().texto,
        QStringLiteral(
            "Termino normal de importação\n\nArquivo Ramais (BKRAMAL.DBF): 2 importado(s), 0 ignorado(s)"));
    QVariant n;
    ASSERT_TRUE(ambiente->banco()
                    .escalar(QStringLiteral("SELECT COUNT(*) FROM tarrams WHERE RAMAL >= 7001"), {}, &n)
                    .ok());
    // The two new rows reach tarrams.
    EXPECT_EQ(n.toInt(), 2);
}

TEST_F(JanelasUtilitariosTest, RepairWindowRepairsAndCloses)
{
    CapturaParada porta;
    QStringList painel;
    // The window gets the environment, the source to pause, and a lambda that collects panel
    // lines.
    frmCompact janela(*ambiente, &porta, [&](const QString& t) { painel << t; });
    janela.show();
    captura(&janela, "frmCompact");
    // The window has no close button.
    EXPECT_FALSE(janela.windowFlags() & Qt::WindowCloseButtonHint);
    janela.botao(QStringLiteral("reparar"))->trigger();
    // The dialog is accepted after a successful repair.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral(" Banco de dados reorganizado com sucesso."));
    EXPECT_TRUE(porta.aberta());
    // The panel ends with the status text CapturaParada reports.
    EXPECT_EQ(painel.last(), QStringLiteral("Serial:1 Aberta 9600,n,8,1 (PABX)"));
}

} // namespace
