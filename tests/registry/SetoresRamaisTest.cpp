/*
 * Checks the departments-and-extensions window logic against a test database seeded with tarsetor
 * and tarrams rows. The tests drive it as the window does: abre builds the tree, clica selects a
 * node key and fills the department or extension frame, the test edits that frame, and inclui,
 * altera, exclui or pesquisa act and return a Retorno giving the focus and whether to expand.
 * Every warning and confirmation question goes to a MensagensGravadas recorder, whose scripted
 * answers decide each delete. Node keys are C for the root, S<code> for departments, R<n> for each
 * department's folder and DR<number> for extensions.
 */
#include "registry/SetoresRamais.h"

#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <functional>
#include <ostream>

using namespace quelta;
using Foco = SetoresRamais::Foco;
using Quadro = SetoresRamais::Quadro;
using Modo = SetoresRamais::Modo;
using Icone = Mensagens::Icone;

namespace {

// Builds the list from UTF-8 literals, so expected texts with accents compare equal to what the
// logic produces.
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Three departments (one without extensions, one named with a digit), the
// reserved one with two extensions the recorder registered, and a few
// extensions with every column set.
class SetoresRamaisTest : public teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Department 10 sets a different value in almost every class column. Department 12 has the
        // defaults and, with 1201 only, the fewest extensions. The name of the reserved department
        // 99999 fills the whole code width.
        sql(QStringLiteral(
            "INSERT INTO tarsetor (SETOR, NOME, CTAXA, CVAL_MIN, CDUR_MIN, CELULAR, LTAXA, LVAL_MIN, "
            "LDUR_MIN,"
            " LOCAL, DTAXA, DVAL_MIN, DDUR_MIN, DDD, RTAXA, RVAL_MIN, RDUR_MIN, REGIONAL, ITAXA, IVAL_MIN,"
            " IDUR_MIN, DDI) VALUES"
            " (10, 'VENDAS', 5, 0.1, 30, 0, 0, 0.05, 12, 1, 10.5, 1.2345, 20, 1, 0, 0, 12, 1, 15, 2, 60, 1),"
            " (12, 'COMPRAS', 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, 12, 1),"
            " (99999, 'RAMAIS NÃO CADASTRADOS', 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, 12, 1, 0, 0, "
            "12, 1)"));
        // Only code and name: every other column null.
        sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (30, 'ANDAR 2')"));
        // Extension 1002 sets every optional column to a non-zero value. It is inserted before
        // 1001, so the tree order shown below comes from the numbers, not from insertion order.
        sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO, RAM_TAXA, ram_limite, ram_apto, "
                           "RAM_DESC) VALUES"
                           " (1002, 'BETO', 10, 1, 1.5, 200, 77, 0), (1001, 'ANA', 10, 0, 0, 0, 0, 0),"
                           " (1201, 'CAIO', 12, 0, 0, 0, 0, 0)"));
        // Two extensions under 99999 with the name the recorder gives to extensions it registers
        // on its own.
        sql(QStringLiteral(
            "INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (5555, 'Ramal não Cadastrado', 99999),"
            " (5556, 'Ramal não Cadastrado', 99999)"));
        // The tree is built only after seeding, so it reflects all of the rows above.
        logica.abre();
    }

    // Everything both tables hold, to show that a refused action wrote nothing.
    QList<QVariantList> tudo()
    {
        Registros s;
        Registros r;
        // Ordering by key lets two snapshots be compared row by row whatever order the database
        // returns.
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT * FROM tarsetor ORDER BY SETOR"), {}, &s).ok());
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT * FROM tarrams ORDER BY RAMAL"), {}, &r).ok());
        // Both tables are joined into one list, so equal snapshots mean neither table changed.
        return s.linhas() + r.linhas();
    }

    Registros linha(const char* sqlTexto, const QVariant& chave)
    {
        Registros r;
        EXPECT_TRUE(banco.consulta(QString::fromUtf8(sqlTexto), {chave}, &r).ok());
        return r;
    }

    // The text of the most recent message shown, which the refusal and error checks compare
    // against.
    QString ultima() const { return mensagens.ultima().texto; }

    teste::MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
    // The logic is declared after the recorder and the error reporter, so both exist by the time
    // it is constructed from them.
    SetoresRamais logica{banco, erros};
};

TEST_F(SetoresRamaisTest, TreeHoldsEveryDepartmentWithItsFolderAndExtensionsInOrder)
{
    const ArvoreSetores& a = logica.arvore();
    // The root comes first. Each department is followed by its folder and then by its extensions
    // in ascending number, so 1001 comes before 1002. Folders are numbered by the department's
    // position: R1 to R4.
    EXPECT_EQ(a.chavesEmOrdem(), lista({"C", "S10", "R1", "DR1001", "DR1002", "S12", "R2", "DR1201", "S30",
                                        "R3", "S99999", "R4", "DR5555", "DR5556"}));
    EXPECT_EQ(a.texto(QStringLiteral("C")), QStringLiteral("Setores"));
    // Codes are right-aligned to five characters, so 10 gets three leading spaces and 99999 gets
    // none. Extension numbers use the same width (" 1002").
    EXPECT_EQ(a.texto(QStringLiteral("S10")), QStringLiteral("   10 - VENDAS"));
    EXPECT_EQ(a.texto(QStringLiteral("S99999")), QStringLiteral("99999 - RAMAIS NÃO CADASTRADOS"));
    EXPECT_EQ(a.texto(QStringLiteral("R3")), QStringLiteral("Ramal"));
    EXPECT_EQ(a.texto(QStringLiteral("DR1002")), QStringLiteral(" 1002 - BETO"));
    EXPECT_EQ(a.pai(QStringLiteral("R3")), QStringLiteral("S30"));
    EXPECT_EQ(a.pai(QStringLiteral("S30")), QStringLiteral("C"));

    // Pictures and emphasis as the view shows them.
    const QModelIndex raiz = a.index(0, 0);
    // The root is the only top row and its first child is department 10. Inside that department,
    // row 0 is the folder R1 and row 1 is DR1001.
    const QModelIndex setor = a.index(0, 0, raiz);
    const QModelIndex pasta = a.index(0, 0, setor);
    const QModelIndex ramal = a.index(1, 0, setor);
    EXPECT_EQ(a.rowCount(), 1);
    // There are four departments, including the reserved one.
    EXPECT_EQ(a.rowCount(raiz), 4);
    // Department 10 holds its folder plus two extensions.
    EXPECT_EQ(a.rowCount(setor), 3);
    EXPECT_EQ(a.parent(ramal), setor);
    EXPECT_EQ(ArvoreSetores::chave(ramal), QStringLiteral("DR1001"));
    const std::pair<QModelIndex, const char*> imagens[] = {
        {raiz, "setor1"}, {setor, "setor"}, {pasta, "phone4"}, {ramal, "phone4"}};
    for (const auto& [i, imagem] : imagens)
        EXPECT_EQ(i.data(ArvoreSetores::PapelImagem).toString(), QLatin1String(imagem));
    // The root and the folders carry the emphasis role; departments and extensions do not.
    EXPECT_TRUE(raiz.data(ArvoreSetores::PapelDestaque).toBool());
    EXPECT_TRUE(pasta.data(ArvoreSetores::PapelDestaque).toBool());
    EXPECT_FALSE(setor.data(ArvoreSetores::PapelDestaque).toBool());
    EXPECT_FALSE(ramal.data(ArvoreSetores::PapelDestaque).toBool());
}

TEST_F(SetoresRamaisTest, ExtensionsTheRecorderRegisteredShowEvenWithoutTheReservedDepartmentRow)
{
    // With the reserved department's row gone, the tree has to build S99999 from its extensions
    // alone.
    sql(QStringLiteral("DELETE FROM tarsetor WHERE SETOR = 99999"));
    logica.abre();
    const ArvoreSetores& a = logica.arvore();
    // Without the row, the node text takes the name the registered extensions carry.
    EXPECT_EQ(a.texto(QStringLiteral("S99999")), QStringLiteral("99999 - Ramal não Cadastrado"));
    EXPECT_EQ(a.filhos(QStringLiteral("S99999")), lista({"R4", "DR5555", "DR5556"}));
    // Its folder still refuses new extensions, its frame is still locked.
    logica.clica(QStringLiteral("S99999"));
    // The node is still treated as reserved because of its code, so its frame stays locked and its
    // name stays empty.
    EXPECT_TRUE(logica.setorBloqueado());
    EXPECT_TRUE(logica.setor().nome.isEmpty());
}

TEST_F(SetoresRamaisTest, OpeningSelectsTheRootForANewDepartmentWithDefaults)
{
    teste::MensagensGravadas outras;
    RelatorErros outrosErros{outras, QString()};
    // A separate instance with its own recorder, so messages from the fixture's abre cannot be
    // counted here.
    SetoresRamais nova{banco, outrosErros};
    // The flag is set before abre to show that opening clears the search choices.
    nova.pesquisaAtual().porRamal = true;
    const SetoresRamais::Retorno r = nova.abre();
    EXPECT_EQ(nova.selecionado(), QStringLiteral("C"));
    EXPECT_TRUE(r.expande);
    EXPECT_EQ(r.foco, Foco::NomeSetor);
    EXPECT_EQ(nova.quadro(), Quadro::Setor);
    // At the root the frame is empty and set up for a new department, so only inclusion is allowed
    // and the code box is open.
    EXPECT_EQ(nova.modo(), Modo::Incluir);
    EXPECT_TRUE(nova.podeIncluir());
    EXPECT_FALSE(nova.podeAlterar());
    EXPECT_TRUE(nova.codigoSetorHabilitado());
    EXPECT_FALSE(nova.pesquisaAtual().porRamal);
    EXPECT_FALSE(nova.pesquisaAtual().naDescricao);
    const DadosSetor& s = nova.setor();
    EXPECT_TRUE(s.codigo.isEmpty());
    EXPECT_TRUE(s.nome.isEmpty());
    // A new department starts with every class at no surcharge, no minimum value, 12 s minimum
    // duration and checked.
    for (const DadosSetor::Classe& c : s.classes) {
        EXPECT_EQ(c.taxa, QStringLiteral("0"));
        EXPECT_EQ(c.valorMinimo, QStringLiteral("0"));
        EXPECT_EQ(c.duracaoMinima, QStringLiteral("12"));
        EXPECT_TRUE(c.marcada);
    }
    EXPECT_TRUE(outras.mostradas.isEmpty());
}

TEST_F(SetoresRamaisTest, ClickingADepartmentShowsItsRowWithNullsAsZero)
{
    const SetoresRamais::Retorno r = logica.clica(QStringLiteral("S10"));
    EXPECT_EQ(r.foco, Foco::NomeSetor);
    EXPECT_EQ(logica.modo(), Modo::Alterar);
    // An existing department's code cannot be edited, so the code box is disabled in Alterar mode.
    EXPECT_FALSE(logica.codigoSetorHabilitado());
    EXPECT_FALSE(logica.setorBloqueado());
    const DadosSetor& s = logica.setor();
    EXPECT_EQ(s.codigo, QStringLiteral("10"));
    EXPECT_EQ(s.nome, QStringLiteral("VENDAS"));
    struct Esperado
    {
        ClasseSetor classe;
        const char* taxa;
        const char* valor;
        const char* duracao;
        bool marcada;
    };
    // Numbers are shown with a decimal comma and without trailing zeros: 10.5 becomes "10,5" and
    // 1.2345 keeps all four decimals. CELULAR stored as 0 makes the cell-phone class unchecked.
    const Esperado esperados[] = {{ClasseSetor::Celular, "5", "0,1", "30", false},
                                  {ClasseSetor::Local, "0", "0,05", "12", true},
                                  {ClasseSetor::DDD, "10,5", "1,2345", "20", true},
                                  {ClasseSetor::Regional, "0", "0", "12", true},
                                  {ClasseSetor::DDI, "15", "2", "60", true}};
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(int(e.classe));
        EXPECT_EQ(s.classe(e.classe).taxa, QLatin1String(e.taxa));
        EXPECT_EQ(s.classe(e.classe).valorMinimo, QLatin1String(e.valor));
        EXPECT_EQ(s.classe(e.classe).duracaoMinima, QLatin1String(e.duracao));
        EXPECT_EQ(s.classe(e.classe).marcada, e.marcada);
    }

    // Department 30 holds nulls, which are shown as 0 and unchecked. Its duration shows 0, not the
    // 12 a new department gets.
    logica.clica(QStringLiteral("S30"));
    for (const DadosSetor::Classe& c : logica.setor().classes) {
        EXPECT_EQ(c.taxa, QStringLiteral("0"));
        EXPECT_EQ(c.valorMinimo, QStringLiteral("0"));
        EXPECT_EQ(c.duracaoMinima, QStringLiteral("0"));
        EXPECT_FALSE(c.marcada);
    }

    // The reserved department is shown but nothing in it can be edited.
    EXPECT_EQ(logica.clica(QStringLiteral("S99999")).foco, Foco::Nenhum);
    EXPECT_TRUE(logica.setorBloqueado());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(SetoresRamaisTest, FolderClickPreparesANewExtensionExceptUnderTheReservedDepartment)
{
    // An extension is clicked first, so the folder click below has to clear that extension's
    // values from the frame.
    logica.clica(QStringLiteral("DR1002"));
    // R2 is the folder of department 12.
    const SetoresRamais::Retorno r = logica.clica(QStringLiteral("R2"));
    EXPECT_EQ(r.foco, Foco::Ramal);
    EXPECT_EQ(logica.quadro(), Quadro::Ramal);
    EXPECT_EQ(logica.modo(), Modo::Incluir);
    EXPECT_TRUE(logica.ramal().numero.isEmpty());
    EXPECT_TRUE(logica.ramal().nome.isEmpty());
    EXPECT_FALSE(logica.ramal().sigilo);
    EXPECT_EQ(logica.ramal().taxa, QStringLiteral("0"));
    EXPECT_EQ(logica.ramal().limite, QStringLiteral("0"));
    EXPECT_EQ(logica.ramal().apto, QStringLiteral("0"));

    // R4 is the reserved department's folder. The click is refused with a warning and the previous
    // selection and mode stay as they were.
    logica.clica(QStringLiteral("R4"));
    EXPECT_EQ(ultima(), QStringLiteral("Este Setor não permite inclusões"));
    EXPECT_EQ(mensagens.ultima().icone, Icone::Aviso);
    // Nothing changed: still the folder of department 12.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("R2"));
    EXPECT_EQ(logica.modo(), Modo::Incluir);
}

TEST_F(SetoresRamaisTest, ExtensionClickShowsItsRowAndOffersANewDepartmentOnlyForTheReservedOne)
{
    const SetoresRamais::Retorno r = logica.clica(QStringLiteral("DR1002"));
    EXPECT_EQ(r.foco, Foco::Ramal);
    EXPECT_EQ(logica.modo(), Modo::Alterar);
    const DadosRamal& d = logica.ramal();
    EXPECT_EQ(d.numero, QStringLiteral("1002"));
    EXPECT_EQ(d.nome, QStringLiteral("BETO"));
    EXPECT_TRUE(d.sigilo);
    // RAM_TAXA 1.5 is shown as "1,5".
    EXPECT_EQ(d.taxa, QStringLiteral("1,5"));
    EXPECT_EQ(d.limite, QStringLiteral("200"));
    EXPECT_EQ(d.apto, QStringLiteral("77"));
    // Ordinary extensions cannot be moved, so the new-department box stays hidden.
    EXPECT_FALSE(logica.novoSetorVisivel());

    logica.clica(QStringLiteral("DR5555"));
    EXPECT_TRUE(logica.novoSetorVisivel());
    // A null RAM_TAXA is shown as 0.
    EXPECT_EQ(logica.ramal().taxa, QStringLiteral("0")); // null
    // -1 means no new department has been chosen yet.
    EXPECT_EQ(logica.ramal().novoSetor, -1);
    QStringList opcoes;
    for (const OpcaoSetor& o : logica.opcoesNovoSetor())
        opcoes << QStringLiteral("%1 %2").arg(o.codigo).arg(o.nome);
    // Every department except the reserved one, in code order. novoSetor indexes this list, so 1
    // stands for 12 COMPRAS.
    EXPECT_EQ(opcoes, lista({"10 VENDAS", "12 COMPRAS", "30 ANDAR 2"}));
}

// Every refusal before a save: its text, its box, and nothing written.
struct CasoRecusa
{
    // no is the node key clicked first, edita is an optional change to the frame, acao is the
    // action under test, and mensagem and foco are the warning and the focus it must produce.
    const char* nome;
    const char* no;
    std::function<void(SetoresRamais&)> edita;
    std::function<SetoresRamais::Retorno(SetoresRamais&)> acao;
    const char* mensagem;
    Foco foco;
};

class RecusasTest : public SetoresRamaisTest, public ::testing::WithParamInterface<CasoRecusa>
{
};

const auto inclui = [](SetoresRamais& l) { return l.inclui(); };
const auto altera = [](SetoresRamais& l) { return l.altera(); };
const auto exclui = [](SetoresRamais& l) { return l.exclui(); };

TEST_P(RecusasTest, ShowsTheWarningAndWritesNothing)
{
    const CasoRecusa& c = GetParam();
    // The snapshot is taken before the click, so changes made by the click would also show up.
    const auto antes = tudo();
    logica.clica(QLatin1String(c.no));
    if (c.edita)
        c.edita(logica);
    // Messages from the click or the edit are cleared, so only the action's own warning is
    // counted.
    mensagens.limpa();
    // Any question would be answered yes, so a refusal cannot come from a "no". The empty
    // perguntas check below then shows the warning arrives before any question is asked.
    mensagens.respostaPadrao = true;
    const Foco foco = c.acao(logica).foco;
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(ultima(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(mensagens.ultima().icone, Icone::Aviso);
    EXPECT_EQ(foco, c.foco);
    EXPECT_TRUE(mensagens.perguntas.isEmpty());
    EXPECT_EQ(tudo(), antes);
}

// These helpers capture the literal pointers, which stay valid for the whole program, and apply
// them to the frame only when the case runs.
auto nomeia(const char* nome)
{
    return [nome](SetoresRamais& l) { l.setor().nome = QString::fromUtf8(nome); };
}
auto codifica(const char* codigo, const char* nome = "NOVO")
{
    return [codigo, nome](SetoresRamais& l) {
        l.setor().codigo = QString::fromUtf8(codigo);
        l.setor().nome = QString::fromUtf8(nome);
    };
}
auto ramal(const char* numero, const char* nome)
{
    return [numero, nome](SetoresRamais& l) {
        l.ramal().numero = QString::fromUtf8(numero);
        l.ramal().nome = QString::fromUtf8(nome);
    };
}

// Each case's nome becomes its test name, so every nome must be unique and usable as an
// identifier. The cases show that a department code of 0 or with a fraction counts as missing,
// that a name of blanks counts as empty, and that 99999 is refused both as a new code and as an
// existing department.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusasTest,
    ::testing::Values(
        CasoRecusa{"NovoSetorSemCodigo", "C", codifica(""), inclui, "Favor informar o Setor.", Foco::Setor},
        CasoRecusa{"NovoSetorZero", "C", codifica("0"), inclui, "Favor informar o Setor.", Foco::Setor},
        CasoRecusa{"NovoSetorFracionado", "C", codifica("12,5"), inclui, "Favor informar o Setor.",
                   Foco::Setor},
        CasoRecusa{"NovoSetorSemNome", "C", codifica("40", "  "), inclui,
                   "Favor informar o Descrição do Setor.", Foco::NomeSetor},
        CasoRecusa{"NovoSetorReservado", "C", codifica("99999"), inclui, "Este setor não permite manuteção",
                   Foco::Setor},
        CasoRecusa{"SetorSemNome", "S10", nomeia(""), altera, "Favor informar o Descrição do Setor.",
                   Foco::NomeSetor},
        CasoRecusa{"AlteraReservado", "S99999", nullptr, altera, "Este setor não permite manuteção",
                   Foco::Arvore},
        CasoRecusa{"ExcluiReservado", "S99999", nullptr, exclui, "Este setor não pode ser excluido.",
                   Foco::Arvore},
        CasoRecusa{"NovoRamalSemNumero", "R1", ramal("", "ZECA"), inclui, "Favor informar o número do Ramal.",
                   Foco::Ramal},
        CasoRecusa{"NovoRamalZero", "R1", ramal("0", "ZECA"), inclui, "Favor informar o número do Ramal.",
                   Foco::Ramal},
        CasoRecusa{"NovoRamalSemNome", "R1", ramal("1003", ""), inclui,
                   "Favor informar a Descrição do Ramal.", Foco::NomeRamal},
        CasoRecusa{"RamalSemNome", "DR1001", ramal("1001", ""), altera,
                   "Favor informar a Descrição do Ramal.", Foco::NomeRamal},
        CasoRecusa{"RamalReservadoSemNovoSetor", "DR5555", nullptr, altera,
                   "Favor informar o novo Setor para o Ramal.", Foco::NovoSetor},
        CasoRecusa{"ExcluiRamalReservado", "DR5555", nullptr, exclui, "Este setor não pode ser excluido.",
                   Foco::Arvore}),
    [](const ::testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

TEST_F(SetoresRamaisTest, NewDepartmentIsStoredFromItsBoxesAndTheTreeRebuilt)
{
    DadosSetor& s = logica.setor();
    s.codigo = QStringLiteral("40");
    s.nome = QStringLiteral("LOGÍSTICA");
    s.classe(ClasseSetor::Celular) = {QStringLiteral("10,5"), QStringLiteral("0,35"), QStringLiteral("30"),
                                      true};
    // Empty boxes on an unchecked class, used to show how they are stored.
    s.classe(ClasseSetor::Local) = {QString(), QString(), QString(), false};
    s.classe(ClasseSetor::DDI) = {QStringLiteral("7"), QStringLiteral("1,2345"), QStringLiteral("45"), true};
    const SetoresRamais::Retorno r = logica.inclui();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << ultima().toStdString();

    const Registros l = linha("SELECT * FROM tarsetor WHERE SETOR = ?", 40);
    ASSERT_EQ(l.contagem(), 1);
    EXPECT_EQ(l.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("LOGÍSTICA"));
    EXPECT_DOUBLE_EQ(l.valor(0, QStringLiteral("CTAXA")).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(l.valor(0, QStringLiteral("CVAL_MIN")).toDouble(), 0.35);
    EXPECT_EQ(l.valor(0, QStringLiteral("CDUR_MIN")).toInt(), 30);
    EXPECT_EQ(l.valor(0, QStringLiteral("CELULAR")).toInt(), 1);
    // Empty boxes are stored as 0, an unchecked class as 0.
    EXPECT_EQ(l.valor(0, QStringLiteral("LTAXA")).toDouble(), 0.0);
    EXPECT_EQ(l.valor(0, QStringLiteral("LDUR_MIN")).toInt(), 0);
    EXPECT_EQ(l.valor(0, QStringLiteral("LOCAL")).toInt(), 0);
    // The regional class was left untouched, so it keeps the new-department defaults of 12 s and
    // checked.
    EXPECT_EQ(l.valor(0, QStringLiteral("RDUR_MIN")).toInt(), 12);
    EXPECT_EQ(l.valor(0, QStringLiteral("REGIONAL")).toInt(), 1);
    EXPECT_DOUBLE_EQ(l.valor(0, QStringLiteral("IVAL_MIN")).toDouble(), 1.2345);
    EXPECT_EQ(l.valor(0, QStringLiteral("IDUR_MIN")).toInt(), 45);

    // Positions 0 to 7 hold C and the subtrees of departments 10 and 12, so S40 appears right
    // after S30's folder, in code order and ahead of 99999.
    EXPECT_EQ(logica.arvore().chavesEmOrdem().mid(8, 3), lista({"S30", "R3", "S40"}));
    EXPECT_EQ(logica.arvore().texto(QStringLiteral("S40")), QStringLiteral("   40 - LOGÍSTICA"));
    // After an inclusion the root is selected again with an empty frame.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("C"));
    EXPECT_TRUE(r.expande);
    EXPECT_EQ(r.foco, Foco::Arvore);
    EXPECT_TRUE(logica.setor().codigo.isEmpty()); // the root's frame, ready for another

    // The same code again: the short warning, nothing written.
    const auto antes = tudo();
    logica.setor().codigo = QStringLiteral("40");
    logica.setor().nome = QStringLiteral("OUTRO");
    logica.inclui();
    // A second inclusion with code 40 is refused because the code already exists.
    EXPECT_EQ(ultima(), QStringLiteral("Tentativa de gravar um regitro já esta cadastrado."));
    EXPECT_EQ(tudo(), antes);
}

TEST_F(SetoresRamaisTest, DepartmentUpdateRewritesItsRowAndNodeText)
{
    logica.clica(QStringLiteral("S12"));
    logica.setor().nome = QStringLiteral("SUPRIMENTOS");
    logica.setor().classe(ClasseSetor::Local).duracaoMinima = QStringLiteral("45");
    logica.setor().classe(ClasseSetor::Local).taxa = QStringLiteral("3");
    // Unchecking DDD stores 0. The cell-phone duration was not changed and stays 12.
    logica.setor().classe(ClasseSetor::DDD).marcada = false;
    const SetoresRamais::Retorno r = logica.altera();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(r.foco, Foco::Arvore);

    const Registros l =
        linha("SELECT NOME, LDUR_MIN, LTAXA, DDD, CDUR_MIN FROM tarsetor WHERE SETOR = ?", 12);
    EXPECT_EQ(l.valor(0, 0).toString(), QStringLiteral("SUPRIMENTOS"));
    EXPECT_EQ(l.valor(0, 1).toInt(), 45);
    EXPECT_EQ(l.valor(0, 2).toDouble(), 3.0);
    EXPECT_EQ(l.valor(0, 3).toInt(), 0);
    EXPECT_EQ(l.valor(0, 4).toInt(), 12);
    EXPECT_EQ(logica.arvore().texto(QStringLiteral("S12")), QStringLiteral("   12 - SUPRIMENTOS"));
    // Its extensions stay where they were.
    EXPECT_EQ(logica.arvore().filhos(QStringLiteral("S12")), lista({"R2", "DR1201"}));
    // Clicked again: the frame shows what was stored.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S12"));
    EXPECT_EQ(logica.setor().classe(ClasseSetor::Local).duracaoMinima, QStringLiteral("45"));

    // Deleted by someone else in the meantime.
    sql(QStringLiteral("DELETE FROM tarsetor WHERE SETOR = 12"));
    logica.altera();
    EXPECT_EQ(ultima(), QStringLiteral("O registro não mais existe. Verifique !"));
    EXPECT_EQ(mensagens.ultima().icone, Icone::Exclamacao);
}

TEST_F(SetoresRamaisTest, DepartmentDeleteAsksTwiceThenTakesItsExtensionsWithIt)
{
    // A stored call for extension 1001, used to show that deleting its department leaves chamsai
    // alone.
    sql(QStringLiteral(
        "INSERT INTO chamsai (RAMAL, TELEFONE, SETOR, CUSTO) VALUES (1001, '33334444', 10, 0.5)"));
    const auto antes = tudo();
    // Two rounds. The first answers no to the first question; the second answers yes and then no.
    // Each round must ask exactly as many questions as there are scripted answers and write
    // nothing.
    for (const QList<bool>& respostas : {QList<bool>{false}, QList<bool>{true, false}}) {
        logica.clica(QStringLiteral("S10"));
        mensagens.limpa();
        mensagens.respostas = respostas;
        logica.exclui();
        EXPECT_EQ(mensagens.perguntas.size(), respostas.size());
        EXPECT_EQ(tudo(), antes);
    }
    // limpa runs in every round, so only the second round's two questions remain.
    ASSERT_EQ(mensagens.perguntas.size(), 2);
    EXPECT_EQ(mensagens.perguntas.at(0).texto, QStringLiteral("Deseja realmente excluir ?"));
    EXPECT_EQ(mensagens.perguntas.at(1).texto,
              QStringLiteral("Todos os Ramais deste Setor serão excluido. Confirma ?"));

    // Answering yes to both questions deletes the department.
    mensagens.respostas = {true, true};
    logica.exclui();
    EXPECT_TRUE(linha("SELECT * FROM tarsetor WHERE SETOR = ?", 10).vazio());
    EXPECT_TRUE(linha("SELECT * FROM tarrams WHERE SETOR = ?", 10).vazio());
    // Department 12's only extension is untouched, so the delete is limited to the chosen
    // department.
    EXPECT_EQ(linha("SELECT * FROM tarrams WHERE SETOR = ?", 12).contagem(), 1);
    // Stored calls keep the department they were charged to.
    EXPECT_EQ(linha("SELECT SETOR FROM chamsai WHERE RAMAL = ?", 1001).valor(0, 0).toInt(), 10);
    EXPECT_FALSE(logica.arvore().existe(QStringLiteral("S10")));
    EXPECT_FALSE(logica.arvore().existe(QStringLiteral("DR1001")));
    // Once the department is gone, the root is selected, ready for a new department.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("C"));
    EXPECT_EQ(logica.modo(), Modo::Incluir);
}

TEST_F(SetoresRamaisTest, DepartmentDeleteIsAllOrNothing)
{
    // The extensions refuse to go: the department must stay too.
    recusa(QStringLiteral("recusa"), QStringLiteral("DELETE"), QStringLiteral("tarrams"));
    const auto antes = tudo();
    logica.clica(QStringLiteral("S10"));
    mensagens.respostaPadrao = true;
    // Any question is answered yes, so the delete gets as far as the database.
    logica.exclui();
    // The error text starts with the generic application-error line and names the routine that
    // failed.
    EXPECT_TRUE(ultima().startsWith(QStringLiteral("Ocorreu um erro no aplicativo.")));
    EXPECT_TRUE(ultima().contains(QStringLiteral("frmTARSETOR1 - execManutencao")));
    // The department row survives as well, so the extensions and the department are removed
    // together or not at all.
    EXPECT_EQ(tudo(), antes);
    EXPECT_TRUE(logica.arvore().existe(QStringLiteral("DR1001")));
    // After the failure the selection stays on the department.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S10"));

    // A department already gone: told so, nothing removed.
    solta(QStringLiteral("recusa"), QStringLiteral("tarrams"));
    sql(QStringLiteral("DELETE FROM tarsetor WHERE SETOR = 10"));
    // The department row is gone but its extensions remain. The delete stops at the "no longer
    // exists" check and leaves both extensions in place.
    logica.exclui();
    EXPECT_EQ(ultima(), QStringLiteral("O registro não mais existe. Verifique !"));
    EXPECT_EQ(linha("SELECT * FROM tarrams WHERE SETOR = ?", 10).contagem(), 2);
}

TEST_F(SetoresRamaisTest, NewExtensionGoesUnderTheFolderDepartmentInNumberOrder)
{
    // R1 is department 10's folder, so the new extension is filed under department 10.
    logica.clica(QStringLiteral("R1"));
    DadosRamal& d = logica.ramal();
    d.numero = QStringLiteral("1000");
    d.nome = QStringLiteral("ZECA");
    d.sigilo = true;
    d.taxa = QStringLiteral("2,5");
    // Values typed with a decimal comma are stored as numbers: "150,75" becomes 150.75.
    d.limite = QStringLiteral("150,75");
    d.apto = QStringLiteral("321");
    const SetoresRamais::Retorno r = logica.inclui();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << ultima().toStdString();
    EXPECT_EQ(r.foco, Foco::Arvore);

    const Registros l = linha("SELECT * FROM tarrams WHERE RAMAL = ?", 1000);
    ASSERT_EQ(l.contagem(), 1);
    EXPECT_EQ(l.valor(0, QStringLiteral("SETOR")).toInt(), 10);
    EXPECT_EQ(l.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("ZECA"));
    EXPECT_EQ(l.valor(0, QStringLiteral("SIGILO")).toInt(), 1);
    EXPECT_DOUBLE_EQ(l.valor(0, QStringLiteral("RAM_TAXA")).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(l.valor(0, QStringLiteral("ram_limite")).toDouble(), 150.75);
    EXPECT_EQ(l.valor(0, QStringLiteral("ram_apto")).toInt(), 321);
    // RAM_DESC has no box in the frame and is stored as 0.
    EXPECT_EQ(l.valor(0, QStringLiteral("RAM_DESC")).toInt(), 0);

    // 1000 sorts ahead of the existing extensions by number.
    EXPECT_EQ(logica.arvore().filhos(QStringLiteral("S10")), lista({"R1", "DR1000", "DR1001", "DR1002"}));
    EXPECT_EQ(logica.arvore().texto(QStringLiteral("DR1000")), QStringLiteral(" 1000 - ZECA"));
    // The folder stays selected with empty boxes, ready for the next one.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("R1"));
    // The folder stays selected with an empty frame, ready for the next extension.
    EXPECT_TRUE(logica.ramal().numero.isEmpty());

    // A number already used anywhere is refused.
    const auto antes = tudo();
    // 1201 already belongs to department 12, so extension numbers must be unique across all
    // departments.
    logica.ramal().numero = QStringLiteral("1201");
    logica.ramal().nome = QStringLiteral("OUTRO");
    logica.inclui();
    EXPECT_EQ(ultima(), QStringLiteral("Tentativa de gravar um regitro já esta cadastrado."));
    EXPECT_EQ(tudo(), antes);
}

TEST_F(SetoresRamaisTest, ExtensionUpdateChangesEverythingButItsNumberAndFollowsTheNumberBox)
{
    logica.clica(QStringLiteral("DR1001"));
    DadosRamal& d = logica.ramal();
    d.nome = QStringLiteral("ANA PAULA");
    d.sigilo = true;
    d.taxa = QStringLiteral("1");
    d.limite = QStringLiteral("99,9");
    d.apto = QStringLiteral("12");
    logica.altera();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    Registros l = linha("SELECT RAMAL, NOME, SETOR, SIGILO, RAM_TAXA, ram_limite, ram_apto FROM tarrams"
                        " WHERE RAMAL = ?",
                        1001);
    // The department stays 10; an update leaves the extension's department as it was.
    EXPECT_EQ(l.linha(0), (QVariantList{1001, QStringLiteral("ANA PAULA"), 10, 1, 1.0, 99.9, 12}));
    EXPECT_EQ(logica.arvore().texto(QStringLiteral("DR1001")), QStringLiteral(" 1001 - ANA PAULA"));

    // Another number typed in the box: that extension is the one updated.
    logica.clica(QStringLiteral("DR1001"));
    // altera updates the row whose number is in the box, not the node that was clicked. Here 1201
    // is rewritten and 1001 keeps its name.
    logica.ramal().numero = QStringLiteral("1201");
    logica.ramal().nome = QStringLiteral("CAIO CESAR");
    logica.altera();
    EXPECT_EQ(linha("SELECT NOME FROM tarrams WHERE RAMAL = ?", 1201).valor(0, 0).toString(),
              QStringLiteral("CAIO CESAR"));
    EXPECT_EQ(linha("SELECT NOME FROM tarrams WHERE RAMAL = ?", 1001).valor(0, 0).toString(),
              QStringLiteral("ANA PAULA"));
    EXPECT_EQ(logica.arvore().texto(QStringLiteral("DR1201")), QStringLiteral(" 1201 - CAIO CESAR"));
    // 1201 keeps department 12 even though it was edited from a node under department 10.
    EXPECT_EQ(logica.arvore().pai(QStringLiteral("DR1201")), QStringLiteral("S12"));

    // A number nobody has.
    logica.ramal().numero = QStringLiteral("4321");
    logica.ramal().nome = QStringLiteral("NINGUEM");
    logica.altera();
    // No row has 4321, so the update finds nothing and gives the "no longer exists" warning.
    EXPECT_EQ(ultima(), QStringLiteral("O registro não mais existe. Verifique !"));
}

TEST_F(SetoresRamaisTest, AnExtensionOfTheReservedDepartmentMovesAndKeepsItsCalls)
{
    sql(QStringLiteral(
        "INSERT INTO chamsai (RAMAL, TELEFONE, SETOR, CUSTO) VALUES (5555, '33334444', 99999, 0.5)"));
    logica.clica(QStringLiteral("DR5555"));
    logica.ramal().nome = QStringLiteral("COPA");
    // Position 1 in the option list (10, 12, 30) is department 12.
    logica.ramal().novoSetor = 1; // 12 COMPRAS
    const SetoresRamais::Retorno r = logica.altera();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << ultima().toStdString();

    const Registros l = linha("SELECT SETOR, NOME FROM tarrams WHERE RAMAL = ?", 5555);
    EXPECT_EQ(l.linha(0), (QVariantList{12, QStringLiteral("COPA")}));
    // Rebuilt: the extension under its new department, the root selected.
    EXPECT_EQ(logica.arvore().filhos(QStringLiteral("S12")), lista({"R2", "DR1201", "DR5555"}));
    EXPECT_EQ(logica.arvore().filhos(QStringLiteral("S99999")), lista({"R4", "DR5556"}));
    // Unlike a plain update, which keeps the node selected, a move rebuilds the tree and selects
    // the root.
    EXPECT_EQ(logica.selecionado(), QStringLiteral("C"));
    EXPECT_TRUE(r.expande);
    // The call was charged when it happened: its department stays.
    EXPECT_EQ(linha("SELECT SETOR FROM chamsai WHERE RAMAL = ?", 5555).valor(0, 0).toInt(), 99999);
}

TEST_F(SetoresRamaisTest, ExtensionDeleteAsksOnceAndSelectsItsDepartment)
{
    logica.clica(QStringLiteral("DR1002"));
    // Answering no leaves the row in place.
    mensagens.respostas = {false};
    logica.exclui();
    EXPECT_EQ(linha("SELECT * FROM tarrams WHERE RAMAL = ?", 1002).contagem(), 1);

    mensagens.limpa();
    mensagens.respostas = {true};
    logica.exclui();
    ASSERT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(mensagens.perguntas.at(0).texto, QStringLiteral("Deseja realmente excluir ?"));
    EXPECT_TRUE(linha("SELECT * FROM tarrams WHERE RAMAL = ?", 1002).vazio());
    // After the delete, the extension's department is selected and the department frame is shown.
    EXPECT_EQ(logica.arvore().filhos(QStringLiteral("S10")), lista({"R1", "DR1001"}));
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S10"));
    EXPECT_EQ(logica.quadro(), Quadro::Setor);
}

// Searches run in a row: each case says what the next hit is.
TEST_F(SetoresRamaisTest, SearchWalksTheWholeNodeTextOfOneKindAndResumesAfterTheLastHit)
{
    DadosPesquisa& p = logica.pesquisaAtual();
    // The search frame allows neither inclusion nor alteration.
    logica.mostraPesquisa();
    EXPECT_EQ(logica.quadro(), Quadro::Procura);
    EXPECT_FALSE(logica.podeIncluir());
    EXPECT_FALSE(logica.podeAlterar());

    // By code "2": department 12 and then "ANDAR 2", never extension 1201.
    p.codigoSetor = QStringLiteral("2");
    SetoresRamais::Retorno r = logica.pesquisa();
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S12"));
    EXPECT_TRUE(r.expande);
    // The hit is clicked for the user, so the department frame replaces the search frame.
    EXPECT_EQ(logica.quadro(), Quadro::Setor); // the hit was clicked
    EXPECT_TRUE(logica.proximaHabilitada());
    // Without "next" checked it starts over.
    logica.pesquisa();
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S12"));
    p.proxima = true;
    logica.pesquisa();
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S30"));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    // No match after S30: an error message is shown, the next option is disabled and unchecked,
    // and the selection stays on the last hit.
    logica.pesquisa();
    EXPECT_EQ(ultima(), QStringLiteral("Informação não encontrada."));
    EXPECT_EQ(mensagens.ultima().icone, Icone::Erro);
    EXPECT_FALSE(logica.proximaHabilitada());
    EXPECT_FALSE(p.proxima);
    EXPECT_EQ(logica.selecionado(), QStringLiteral("S30"));

    // Extensions by name, without regard to case.
    logica.escolheTipoPesquisa(true);
    EXPECT_TRUE(p.codigoSetor.isEmpty());
    p.naDescricao = true;
    p.descricaoRamal = QStringLiteral("ana");
    r = logica.pesquisa();
    EXPECT_EQ(logica.selecionado(), QStringLiteral("DR1001"));
    EXPECT_EQ(logica.quadro(), Quadro::Ramal);
    EXPECT_EQ(r.foco, Foco::Ramal);

    // Next after a hit that has since left the tree: from the start again.
    p.descricaoRamal = QStringLiteral("caio");
    // The last hit is then deleted (with respostaPadrao set below confirming it). Next has nothing
    // to resume after, so the search starts over, and "a" first matches ANA.
    logica.pesquisa();
    ASSERT_EQ(logica.selecionado(), QStringLiteral("DR1201"));
    mensagens.respostaPadrao = true;
    logica.exclui();
    p.proxima = true;
    p.descricaoRamal = QStringLiteral("a");
    logica.pesquisa();
    EXPECT_EQ(logica.selecionado(), QStringLiteral("DR1001"));
}

TEST_F(SetoresRamaisTest, SearchWithoutTextPointsAtTheBoxInUse)
{
    struct Caso
    {
        bool porRamal;
        bool naDescricao;
        Foco foco;
    };
    for (const Caso& c :
         {Caso{false, false, Foco::CodigoSetorPesquisa}, Caso{false, true, Foco::DescricaoSetorPesquisa},
          Caso{true, false, Foco::CodigoRamalPesquisa}, Caso{true, true, Foco::DescricaoRamalPesquisa}}) {
        mensagens.limpa();
        logica.mostraPesquisa();
        DadosPesquisa& p = logica.pesquisaAtual();
        // The search data is reset every round, so no text or flag carries over between cases.
        p = DadosPesquisa{};
        logica.escolheTipoPesquisa(c.porRamal);
        p.naDescricao = c.naDescricao;
        // Text in the other box of the pair does not count.
        (c.naDescricao ? (c.porRamal ? p.codigoRamal : p.codigoSetor)
                       : (c.porRamal ? p.descricaoRamal : p.descricaoSetor)) = QStringLiteral("10");
        EXPECT_EQ(logica.pesquisa().foco, c.foco);
        EXPECT_EQ(ultima(), QStringLiteral("Informe o conteúdo para pesquisa."));
        EXPECT_EQ(mensagens.ultima().icone, Icone::Aviso);
        EXPECT_EQ(logica.quadro(), Quadro::Procura);
        // Closing the search returns to the department frame.
        logica.escondePesquisa();
        EXPECT_EQ(logica.quadro(), Quadro::Setor);
    }
}

} // namespace
