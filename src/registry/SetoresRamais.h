#pragma once

#include "data/ErroBanco.h"
#include "registry/ArvoreSetores.h"

#include <QList>
#include <QString>

#include <array>

namespace quelta {

class Banco;
class RelatorErros;

// The call classes a department sets rules for, in the order the window shows them.
enum class ClasseSetor
{
    Celular,
    Local,
    DDD,
    Regional,
    DDI
};
inline constexpr int NumeroClassesSetor = 5;

// What the department frame shows: every value as the box holds it.
struct DadosSetor
{
    struct Classe
    {
        QString taxa = QStringLiteral("0");
        QString valorMinimo = QStringLiteral("0");
        QString duracaoMinima = QStringLiteral("12");
        bool marcada = true;
    };
    QString codigo;
    QString nome;
    std::array<Classe, NumeroClassesSetor> classes;

    Classe& classe(ClasseSetor c) { return classes[size_t(c)]; }
    const Classe& classe(ClasseSetor c) const { return classes[size_t(c)]; }
};

// What the extension frame shows.
struct DadosRamal
{
    QString numero;
    QString nome;
    bool sigilo = false;
    QString taxa = QStringLiteral("0");
    QString limite = QStringLiteral("0");
    QString apto = QStringLiteral("0"); // account code
    int novoSetor = -1;                 // index in opcoesNovoSetor(), -1 when none is chosen
};

// The search frame: which kind of node, which box of the pair gives the text.
struct DadosPesquisa
{
    bool porRamal = false;
    bool naDescricao = false;
    QString codigoSetor;
    QString descricaoSetor;
    QString codigoRamal;
    QString descricaoRamal;
    bool proxima = false; // "Procurar proxima ocorrência" checked
};

struct OpcaoSetor
{
    qint64 codigo = 0;
    QString nome;
};

// The logic of the departments and extensions window: the tree, the three
// frames, the checks and the saves. The window copies its boxes into the
// Dados* structures before each maintenance action and shows them again
// after every call; messages go through the message service of `erros`.
class SetoresRamais
{
public:
    enum class Quadro
    {
        Setor,
        Ramal,
        Procura
    };
    enum class Modo
    {
        Incluir,
        Alterar
    };
    // The box that takes the focus after an action.
    enum class Foco
    {
        Nenhum,
        Arvore,
        Setor,
        NomeSetor,
        Ramal,
        NomeRamal,
        NovoSetor,
        CodigoSetorPesquisa,
        DescricaoSetorPesquisa,
        CodigoRamalPesquisa,
        DescricaoRamalPesquisa
    };
    // What the window does after an action besides showing the frames again.
    struct Retorno
    {
        Foco foco = Foco::Nenhum;
        bool expande = false; // expand the selected node
    };

    static constexpr qint64 SetorReservado = 99999;
    static const QString Rotulo; // "frmTARSETOR1 - execManutencao"

    SetoresRamais(Banco& banco, RelatorErros& erros);

    ArvoreSetores& arvore() { return m_arvore; }
    const ArvoreSetores& arvore() const { return m_arvore; }

    // Window load: the tree, the search set to departments by code, the root
    // selected and clicked.
    Retorno abre();
    // A click on a node; expanding or collapsing a node counts as one. A
    // refused click leaves the selection where it was.
    Retorno clica(const QString& chave);

    // Toolbar "search": the search frame to the front.
    void mostraPesquisa();
    // Search toolbar "back": the frame of the selected node to the front again.
    void escondePesquisa();

    // Maintenance toolbar, on the department or extension in front.
    Retorno inclui();
    Retorno altera();
    Retorno exclui();

    Retorno pesquisa();
    // "Setor" / "Ramal": clears the pair of boxes of the other kind.
    void escolheTipoPesquisa(bool porRamal);

    Quadro quadro() const { return m_procura ? Quadro::Procura : m_quadro; }
    Modo modo() const { return m_modo; }
    // The maintenance buttons act on the frame in front, so they rest while searching.
    bool podeIncluir() const { return !m_procura && m_modo == Modo::Incluir; }
    bool podeAlterar() const { return !m_procura && m_modo == Modo::Alterar; }
    const QString& selecionado() const { return m_selecionado; }

    DadosSetor& setor() { return m_setor; }
    DadosRamal& ramal() { return m_ramal; }
    DadosPesquisa& pesquisaAtual() { return m_pesquisa; }
    // The code box takes text only for a new department.
    bool codigoSetorHabilitado() const { return m_codigoHabilitado; }
    // The reserved department: nothing in its frame can be changed.
    bool setorBloqueado() const { return m_setorBloqueado; }
    // "Novo Setor" is offered only for an extension of the reserved department.
    bool novoSetorVisivel() const { return m_novoSetorVisivel; }
    const QList<OpcaoSetor>& opcoesNovoSetor() const { return m_opcoes; }
    bool proximaHabilitada() const { return m_proximaHabilitada; }

private:
    void limpaSetor();
    void limpaRamal();
    Retorno clicaSetor(const QString& chave);
    Retorno clicaPasta(const QString& chave);
    Retorno clicaRamal(const QString& chave);
    // After a save: the selected node clicked again, the focus back on the tree.
    Retorno reclica();
    Retorno recarrega();

    bool confereSetor(bool novo, Foco* foco);
    bool confereRamal(Foco* foco);
    void aviso(const QString& texto);
    void registroSumiu();

    Retorno gravaSetor(int operacao);
    Retorno gravaRamal(int operacao);

    Banco& m_banco;
    RelatorErros& m_erros;
    ArvoreSetores m_arvore;

    QString m_selecionado;
    QString m_setorNovoRamal;        // department key of the folder clicked last
    QString m_setorDoRamal;          // department key of the extension clicked last
    Quadro m_quadro = Quadro::Setor; // the frame of the selected node
    bool m_procura = false;          // the search frame covers it
    Modo m_modo = Modo::Incluir;
    QString m_ultimoAchado;

    DadosSetor m_setor;
    DadosRamal m_ramal;
    DadosPesquisa m_pesquisa;
    bool m_codigoHabilitado = true;
    bool m_setorBloqueado = false;
    bool m_novoSetorVisivel = false;
    QList<OpcaoSetor> m_opcoes;
    bool m_proximaHabilitada = false;
};

} // namespace quelta
