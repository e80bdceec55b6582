#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/Registros.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace quelta {

class Banco;
class ConjuntoEditavel;
class Manutencao;
class RelatorErros;

// One box or list of a maintenance window and the column it stores.
struct CampoManutencao
{
    enum class Controle
    {
        Texto,
        SomenteLeitura, // shows a looked-up name; never stored
        Senha,          // masked
        Lista,          // fixed items
        ListaEditavel   // free text with an (empty) drop-down
    };
    enum class Gravacao
    {
        Texto,   // as typed
        Inteiro, // whole number; empty stores 0, anything else not a number is refused
        Decimal, // decimal comma accepted; text without a leading number stores 0
        Codigo,  // the code of the list's selected item
        Nenhuma  // not stored by the window itself
    };
    enum class Digitacao
    {
        Livre,
        Maiusculas,
        Minusculas,
        Numero, // numeric filter box
        Valor   // money and rate keys: digits and one comma
    };
    static constexpr int Mantem = -2; // itemAoLimpar: the list keeps its selection

    QString nome;   // control name ("txtPrefixo"); other windows find boxes by it
    QString rotulo; // caption beside it
    Controle controle = Controle::Texto;
    int tamanho = 0; // longest text accepted, 0 for no limit
    QString coluna;  // stored column, empty when the box is not stored
    Gravacao gravacao = Gravacao::Texto;
    QVariant vazio; // stored for an empty box when not the type's own (empty text, 0)
    Digitacao digitacao = Digitacao::Livre;
    int colunaGrade = -1;   // column of the grid copied into the box when a row is taken
    QStringList itens;      // list texts...
    QVariantList codigos;   // ...and the value each stores
    int itemSemCodigo = -1; // shown when a row's value is none of the codes (-1: no selection)
    int itemAoLimpar = -1;  // selected after clearing (-1: none)
    bool direita = false;   // right-aligned
};

// Short forms of the usual boxes, so a window's boxes read one to a line.
namespace Campos {
using Digitacao = CampoManutencao::Digitacao;
// Text stored as typed; `vazio` is stored for an empty box when given.
CampoManutencao texto(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                      int colunaGrade, Digitacao digitacao = Digitacao::Livre, const QVariant& vazio = {});
CampoManutencao inteiro(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                        int colunaGrade);
// Decimal comma accepted, typed through the money key filter.
CampoManutencao decimal(const QString& nome, const QString& rotulo, int tamanho, const QString& coluna,
                        int colunaGrade);
// The read-only name shown beside a city code.
CampoManutencao nomeLocal(const QString& nome, int colunaGrade);
// A masked box the window stores by its own rule.
CampoManutencao senha(const QString& nome, const QString& rotulo, int tamanho);
CampoManutencao lista(const QString& nome, const QString& rotulo, const QString& coluna, int colunaGrade,
                      const QStringList& itens, const QVariantList& codigos, int itemAoLimpar = -1,
                      int itemSemCodigo = -1);
} // namespace Campos

struct ColunaGrade
{
    QString titulo;
    int largura = 0; // twips; 0 hides the column
    bool direita = false;
    bool dinheiro = false; // shown with two decimals
};

// A condition the search adds when its box is not empty.
struct FiltroManutencao
{
    enum class Tipo
    {
        Contem,       // text anywhere in the column, case ignored
        ContemNumero, // digits anywhere in a whole-number column
        Igual         // a whole number equal to the column
    };
    QString campo;     // box holding the text
    QString expressao; // column of the query ("a.ESTACAO")
    Tipo tipo = Tipo::Contem;
};

// A key column of the table and the query column that holds it in the grid.
struct ChaveManutencao
{
    QString coluna;
    int colunaConsulta = 0;
};

// A required box and the warning shown when it is empty (blank text, or a
// list without selection).
struct AvisoManutencao
{
    QString campo;
    QString texto;
    bool soInclusao = false; // checked only when inserting
};

// A refusal of a window's own rule: the message, its icon and the box that
// takes the focus. An empty text lets the operation go on.
struct Recusa
{
    QString texto;
    Mensagens::Icone icone = Mensagens::Icone::Aviso;
    QString campo;

    bool ok() const { return texto.isEmpty(); }
};

// Everything that makes one maintenance window: its table, boxes, grid,
// query, filters, key, checks and the few rules of its own. One window class
// and one logic class serve every description.
struct DescricaoManutencao
{
    enum Operacao
    {
        Inclui = 1,
        Altera = 2,
        Exclui = 3
    };

    QString janela;  // window name ("frmTARESLR"), prefix of the error labels
    QString titulo;  // caption
    QString moldura; // frame caption
    QString tabela;
    QList<CampoManutencao> campos;
    QList<ColunaGrade> grade;
    QString consulta; // SELECT ... FROM ..., without conditions or ordering
    QList<FiltroManutencao> filtros;
    QString ordem; // " ORDER BY ..."
    QList<ChaveManutencao> chave;
    QList<AvisoManutencao> avisos; // in the order tested
    QString notaProgresso;         // empty: loads without the progress window
    int colunasFormulario = 1;     // label and box pairs per row of the frame

    QString perguntaExclusao = QStringLiteral("Deseja excluir o registro ?"); // "%1": text of campoPergunta
    QString campoPergunta;
    bool limpaAposExcluir = false;  // the first row is taken and then cleared again
    bool tomaAposOrdenar = false;   // a header click also takes the current row
    bool cursorAposExcluir = false; // the pointer goes to the grid after a delete
    QString campoBloqueiaPesquisa;  // leaving this box with text disables the search
    QString rotuloGravacao;         // error label of saving, when not janela + " - execManutencao"
    QString campoCodigoLocal;       // city lookup: code box...
    QString campoNomeLocal;         // ...and name box, when the window has one

    // Checked before the warnings (antes) and after them (depois).
    std::function<Recusa(const Manutencao&, Operacao)> verificaAntes;
    std::function<Recusa(const Manutencao&, Operacao)> verificaDepois;
    // Last word on the row about to be written or removed: row `linha` of
    // `conjunto` as stored (new and empty for an insert), before the boxes are
    // written into it. May set columns no box stores.
    std::function<Recusa(const Manutencao&, Operacao, ConjuntoEditavel& conjunto, int linha)> completa;
};

// The logic of a maintenance window: the state of its boxes and buttons, the
// search, taking a row, the checks, insert, update and delete, clearing. The
// window binds its widgets to it and shows what it says; tests drive it
// without a screen.
class Manutencao
{
public:
    using Operacao = DescricaoManutencao::Operacao;

    struct Botoes
    {
        bool pesquisa = true;
        bool inclui = true;
        bool altera = false;
        bool exclui = false;
        bool cancela = false;
    };

    enum class Carga
    {
        Carregou,
        Vazia, // nothing found: the grid keeps only its header
        Falhou // reported; the grid keeps what it showed
    };

    Manutencao(DescricaoManutencao descricao, Banco& banco, RelatorErros& erros);

    const DescricaoManutencao& descricao() const { return m_d; }
    const CampoManutencao* campo(const QString& nome) const;

    static const QString NaoHaRegistros;    // "Não há registro(s) para esta pesquisa."
    static const QString RegistroNaoExiste; // "O registro não mais existe. Verifique !"

    // --- boxes -----------------------------------------------------------
    QString texto(const QString& nome) const { return m_textos.value(nome); }
    // What the user typed: the box's typing rule and length apply.
    void defineTexto(const QString& nome, const QString& texto);
    // Selected item of a list, -1 for none.
    int item(const QString& nome) const { return m_itens.value(nome, -1); }
    void defineItem(const QString& nome, int item);
    // Leaving a box (the phone book's name box disables the search).
    void saiDoCampo(const QString& nome);

    // --- grid ------------------------------------------------------------
    // Runs the query, filtered by the boxes when `filtrar`; the boxes are
    // cleared afterwards.
    Carga carregarGrid(bool filtrar);
    // The "search" button.
    Carga pesquisa() { return carregarGrid(true); }
    // The rows as last loaded, values as stored...
    const Registros& registros() const { return m_registros; }
    // ...and as the grid shows them.
    QString celula(int linha, int coluna) const;
    Registros exibicao() const;
    // Bumped on every load: the window refills its grid when it changed.
    int geracao() const { return m_geracao; }

    // Copies row `linha` into the boxes and remembers its key. A click also
    // moves the buttons to update/delete; moving with the keyboard does not.
    void tomaLinha(int linha, bool clique);
    int linhaAtual() const { return m_linhaAtual; }
    bool temChave() const { return !m_chave.isEmpty(); }
    const QVariantList& chave() const { return m_chave; }

    // --- operations ------------------------------------------------------
    // True when every required box is filled and the window's rules agree;
    // otherwise the first refusal is shown and its box takes the focus.
    bool verifica(Operacao operacao);
    // Insert, update or delete (asking first), then reload. True when the
    // table was changed.
    bool execManutencao(Operacao operacao);
    // Empties the boxes and puts the buttons back ("cancel").
    void limpa();

    const Botoes& botoes() const { return m_botoes; }
    // The control that should have the focus ("grdDados" for the grid).
    const QString& foco() const { return m_foco; }

    // Services the window rules may need.
    const Banco& banco() const { return m_banco; }
    Mensagens& mensagens() const;

    static const QString Grade; // "grdDados"

private:
    QString rotuloCarga() const;
    QString rotuloGravacao() const;
    bool converte(const CampoManutencao& c, QVariant* valor) const;
    bool chaveDosCampos(QVariantList* chave) const;
    ErroBanco existe(const QVariantList& chave, bool* sim) const;
    QString condicaoChave(const QVariantList& chave, QVariantList* parametros) const;
    bool grava(Operacao operacao);
    void recusa(const Recusa& r);

    DescricaoManutencao m_d;
    Banco& m_banco;
    RelatorErros& m_erros;
    QHash<QString, QString> m_textos;
    QHash<QString, int> m_itens;
    Registros m_registros;
    int m_geracao = 0;
    int m_linhaAtual = -1;
    QVariantList m_chave;
    Botoes m_botoes;
    QString m_foco;
};

} // namespace quelta
