#include "capture/ui/confpabx.h"
#include "capture/PacotePabx.h"
#include "data/Twips.h"
#include "data/Ambiente.h"
#include "data/Instalacao.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quelta;
using quelta::teste::MensagensGravadas;

namespace {

class confpabxTest : public quelta::teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        sql(QStringLiteral("UPDATE empresa SET PRESTADORA_NACIONAL = '15'"));
    }

    std::unique_ptr<confpabx> abre()
    {
        auto j = std::make_unique<confpabx>(banco, erros, config, pasta.path());
        j->show();
        return j;
    }

    template <typename T> static T* filho(QWidget* j, const char* nome)
    {
        T* w = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    QVariant valor(const char* coluna)
    {
        QVariant v;
        EXPECT_TRUE(
            banco.escalar(QStringLiteral("SELECT %1 FROM config").arg(QString::fromLatin1(coluna)), {}, &v)
                .ok());
        return v;
    }

    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
    ConfigAtiva config;
};

TEST_F(confpabxTest, BuildsTheGridsAndShowsTheStoredLayout)
{
    auto j = abre();
    ASSERT_TRUE(j->carregou());
    auto* bilhete = filho<QTableWidget>(j.get(), "grdBilhete");
    auto* duracao1 = filho<QTableWidget>(j.get(), "grdDuracao1");
    auto* duracao2 = filho<QTableWidget>(j.get(), "grdDuracao2");
    auto* eliminado = filho<QTableWidget>(j.get(), "grdEliminado");
    ASSERT_EQ(bilhete->rowCount(), 12);
    EXPECT_EQ(bilhete->horizontalHeaderItem(0)->text(), QStringLiteral("Descrição"));
    EXPECT_EQ(bilhete->item(0, 0)->text(), QStringLiteral("Ramal"));
    EXPECT_EQ(bilhete->item(11, 0)->text(), QStringLiteral("Senha     "));
    EXPECT_EQ(bilhete->columnWidth(0), quelta::pixels(1280));
    EXPECT_EQ(bilhete->columnWidth(1), quelta::pixels(800));
    EXPECT_EQ(duracao1->rowCount(), 9);
    EXPECT_EQ(duracao1->item(8, 0)->text(), QStringLiteral("Segundo Final"));
    EXPECT_EQ(duracao1->columnWidth(0), quelta::pixels(1250));
    EXPECT_EQ(duracao2->item(0, 0)->text(), QStringLiteral("Segundos"));
    EXPECT_EQ(duracao2->columnWidth(0), 100);
    EXPECT_EQ(eliminado->rowCount(), 5);
    EXPECT_EQ(eliminado->columnWidth(0), quelta::pixels(3100));
    // The stored row (the schema's starting layout).
    EXPECT_EQ(bilhete->item(0, 1)->text(), QStringLiteral("19"));
    EXPECT_EQ(bilhete->item(0, 2)->text(), QStringLiteral("4"));
    EXPECT_EQ(bilhete->item(10, 1)->text(), QStringLiteral("58"));
    EXPECT_EQ(duracao1->item(2, 1)->text(), QStringLiteral("55"));
    EXPECT_EQ(eliminado->item(0, 0)->text(), QStringLiteral("DATA"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtPrestadora")->text(), QStringLiteral("15"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtTextoEntrada")->text(), QStringLiteral("E"));
    auto* durForm = filho<QCheckBox>(j.get(), "chkDurForm");
    EXPECT_TRUE(durForm->isChecked());
    EXPECT_TRUE(duracao1->isEnabled());
    EXPECT_FALSE(duracao2->isEnabled());
    durForm->click();
    EXPECT_FALSE(duracao1->isEnabled());
    EXPECT_TRUE(duracao2->isEnabled());
    // End-of-line combos: item index = code, the character beside them.
    auto* c0 = filho<QComboBox>(j.get(), "cmbCaracter0");
    EXPECT_EQ(c0->count(), 251);
    EXPECT_EQ(c0->currentText(), QStringLiteral("13"));
    c0->setCurrentIndex(65);
    EXPECT_EQ(filho<QLabel>(j.get(), "lblCaracter0")->text(), QStringLiteral("A"));
}

TEST_F(confpabxTest, GridsTakeOnlyTheirCharacters)
{
    auto j = abre();
    struct Caso
    {
        const char* grade;
        int linha, coluna;
        const char* inicial;
        const char* teclas; // '<' is backspace
        const char* esperado;
    };
    const Caso casos[] = {
        {"grdBilhete", 0, 1, "19", "5", "195"},  {"grdBilhete", 0, 1, "19", "a-.", "19"},
        {"grdBilhete", 0, 1, "19", "<", "1"},    {"grdBilhete", 0, 1, "19", "<<", "0"},
        {"grdBilhete", 0, 1, "19", "<<<", "0"},  {"grdBilhete", 0, 1, "19", "<<7", "7"},
        {"grdBilhete", 0, 1, "", "<", "0"},      {"grdBilhete", 0, 0, "Ramal", "5<", "Ramal"},
        {"grdDuracao1", 1, 2, "2", "<", ""},     {"grdDuracao1", 1, 2, "", "<", ""},
        {"grdDuracao1", 1, 2, "", "4x2", "42"},  {"grdDuracao1", 1, 0, "Minuto", "4", "Minuto"},
        {"grdDuracao2", 0, 1, "3", "0<<", ""},   {"grdEliminado", 1, 0, "", "Tot al-1", "Tot al-1"},
        {"grdEliminado", 1, 0, "ab", "<<<", ""},
    };
    for (const Caso& c : casos) {
        auto* g = filho<QTableWidget>(j.get(), c.grade);
        g->item(c.linha, c.coluna)->setText(QString::fromLatin1(c.inicial));
        g->setFocus();
        g->setCurrentCell(c.linha, c.coluna);
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '<')
                QTest::keyClick(g, Qt::Key_Backspace);
            else
                QTest::keyClicks(g, QString(QLatin1Char(*t)));
        }
        EXPECT_EQ(g->item(c.linha, c.coluna)->text(), QString::fromLatin1(c.esperado))
            << c.grade << " " << c.inicial << " + " << c.teclas;
    }
}

TEST_F(confpabxTest, SavesFromTheToolbarOrADoubleClickOnTheBackground)
{
    for (int vez = 0; vez < 2; ++vez) {
        auto j = abre();
        auto* bilhete = filho<QTableWidget>(j.get(), "grdBilhete");
        bilhete->item(confpabx::Ramal, 1)->setText(QString::number(30 + vez));
        bilhete->item(confpabx::AmPm, 1)->setText(QString());
        filho<QCheckBox>(j.get(), "chkSaida")->setChecked(true);
        filho<QCheckBox>(j.get(), "chkEntrada")->setChecked(true);
        filho<QComboBox>(j.get(), "cmbCaracter1")->setCurrentIndex(0);
        filho<QLineEdit>(j.get(), "txtPrestadora")->setText(QStringLiteral("31"));
        filho<QLineEdit>(j.get(), "txtMinutos")->setText(QStringLiteral("25"));
        filho<QTableWidget>(j.get(), "grdEliminado")->item(4, 0)->setText(QStringLiteral("TOTAL"));
        if (vez == 0)
            filho<QAction>(j.get(), "save")->trigger();
        else
            QTest::mouseDClick(j.get(), Qt::LeftButton, {}, QPoint(2, j->height() - 2));
        EXPECT_EQ(valor("POS_RAMAL").toInt(), 30 + vez) << vez;
        EXPECT_EQ(valor("AMPMCOL").toInt(), 0);
        EXPECT_EQ(valor("SADB").toString(), QStringLiteral("A"));
        EXPECT_EQ(valor("char_final_2").toInt(), 0);
        EXPECT_EQ(valor("alarme_min").toInt(), 25);
        EXPECT_EQ(valor("CABEC5").toString(), QStringLiteral("TOTAL"));
        QVariant p;
        ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT PRESTADORA_NACIONAL FROM empresa"), {}, &p).ok());
        EXPECT_EQ(p.toString(), QStringLiteral("31"));
        // The running settings and the combo follow: a stored 0 is LF.
        EXPECT_EQ(config.caracterFinal2, 10);
        EXPECT_EQ(filho<QComboBox>(j.get(), "cmbCaracter1")->currentIndex(), 10);
        EXPECT_EQ(config.layout.ramal.pos, 30 + vez);
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
    }
    // Reopened, both fixed-route boxes are checked again.
    auto j = abre();
    EXPECT_TRUE(filho<QCheckBox>(j.get(), "chkSaida")->isChecked());
    EXPECT_TRUE(filho<QCheckBox>(j.get(), "chkEntrada")->isChecked());
}

TEST_F(confpabxTest, ChoosingAModelFillsTheGridsButNotTheOtherSettings)
{
    PacotePabx m;
    m.layout.fabricante = QStringLiteral("NEC");
    m.layout.modelo = QStringLiteral("SL1100");
    m.layout.ramal = {32, 10};
    m.layout.dfMinuto = {26, 2};
    m.layout.eliminados = {QStringLiteral("PAGE"), QString(), QString(), QString(), QString()};
    m.layout.duracaoFormatada = true;
    ASSERT_TRUE(EscrevePacotePabx(pasta.filePath(QStringLiteral("NEC.dbf")), m).ok());
    auto j = abre();
    filho<QLineEdit>(j.get(), "txtTextoEntrada")->setText(QStringLiteral("IN"));
    filho<QLineEdit>(j.get(), "txtDeslocamento")->setText(QStringLiteral("2"));
    filho<QLineEdit>(j.get(), "txtMinutos")->setText(QStringLiteral("40"));
    auto* modelos = filho<QComboBox>(j.get(), "cmbModelos");
    const int i = modelos->findText(QStringLiteral("NEC.dbf"));
    ASSERT_GE(i, 0);
    modelos->setCurrentIndex(i);
    emit modelos->activated(i);
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtFabricante")->text(), QStringLiteral("NEC"));
    auto* bilhete = filho<QTableWidget>(j.get(), "grdBilhete");
    EXPECT_EQ(bilhete->item(confpabx::Ramal, 1)->text(), QStringLiteral("32"));
    EXPECT_EQ(bilhete->item(confpabx::IdEntrada, 1)->text(), QStringLiteral("58"));
    EXPECT_EQ(filho<QTableWidget>(j.get(), "grdEliminado")->item(1, 0)->text(), QString());
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtTextoEntrada")->text(), QStringLiteral("IN"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtDeslocamento")->text(), QStringLiteral("2"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtMinutos")->text(), QStringLiteral("40"));
    EXPECT_EQ(valor("POS_RAMAL").toInt(), 19); // not saved yet
}

TEST_F(confpabxTest, TextBoxesFollowTheSharedEditingRules)
{
    auto j = abre();
    QApplication::setActiveWindow(j.get());
    const struct
    {
        const char* caixa;
        const char* digitado;
        const char* esperado;
    } casos[] = {
        {"txtFabricante", "acme 2", "ACME 2"},
        {"txtModelo", "x-100", "X-100"},
        {"txtEmail", "TI@Empresa.COM", "ti@empresa.com"},
    };
    for (const auto& c : casos) {
        auto* caixa = filho<QLineEdit>(j.get(), c.caixa);
        caixa->clear();
        caixa->setFocus();
        QTest::keyClicks(caixa, QString::fromUtf8(c.digitado));
        EXPECT_EQ(caixa->text(), QString::fromUtf8(c.esperado)) << c.caixa;
    }
    // Entering the manufacturer box selects what it holds, ready to be typed over.
    auto* fabricante = filho<QLineEdit>(j.get(), "txtFabricante");
    filho<QLineEdit>(j.get(), "txtModelo")->setFocus();
    fabricante->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fabricante->selectedText(), QStringLiteral("ACME 2"));
}

// "Voltar" inside the main window leaves no empty frame behind.
TEST_F(confpabxTest, BackClosesTheFrameInTheMainWindow)
{
    QMdiArea area;
    auto* j = new confpabx(banco, erros, config, pasta.path());
    j->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(j);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    j->show();
    ASSERT_EQ(area.subWindowList().size(), 1);
    QPointer<QMdiSubWindow> moldura(sub);
    filho<QAction>(j, "back")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(moldura.isNull() || !moldura->isVisible());
}

TEST_F(confpabxTest, WithoutTheConfigRowTheWindowDoesNotOpen)
{
    sql(QStringLiteral("DELETE FROM config"));
    confpabx j(banco, erros, config, pasta.path());
    EXPECT_FALSE(j.carregou());
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"));
}

} // namespace

namespace {

// Opened the way the main window opens it, on a program folder laid out by init.
TEST(confpabxAbre, ANewProgramFolderListsItsModels)
{
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath(QStringLiteral("programa"));
    ASSERT_TRUE(quelta::Instalacao::criaPasta(pasta, false).ok());
    MensagensGravadas mensagens;
    Ambiente ambiente(pasta, mensagens);
    ASSERT_TRUE(ambiente.AbriConexao());
    ConfigAtiva config;
    std::unique_ptr<confpabx> j(confpabx::abre(ambiente, config));
    ASSERT_NE(j, nullptr);
    auto* modelos = j->findChild<QComboBox*>(QStringLiteral("cmbModelos"));
    ASSERT_NE(modelos, nullptr);
    const int i = modelos->findText(QStringLiteral("NEC_SL1100.dbf"));
    ASSERT_GE(i, 0);
    EXPECT_GE(modelos->count(), 4);
    emit modelos->activated(i);
    EXPECT_EQ(j->findChild<QLineEdit*>(QStringLiteral("txtFabricante"))->text(), QStringLiteral("NEC"));
    j->salva();
    EXPECT_EQ(config.layout.ramal, (CampoBilhete{32, 10}));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    ASSERT_TRUE(ambiente.banco().executa(QStringLiteral("DELETE FROM config")).ok());
    EXPECT_EQ(confpabx::abre(ambiente, config), nullptr);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
}

} // namespace
