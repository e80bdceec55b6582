#pragma once

#include "data/ConsultaGenerica.h"
#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace quelta {

class Banco;
class Mensagens;
class RelatorErros;

// The logic of the call maintenance window: stored calls browsed, corrected,
// added and deleted by hand, incoming calls (chament) on the first tab and
// outgoing calls (chamsai) on the second. Calls of secret extensions, and of
// extensions with no tarrams row, are never listed. Prices are not computed
// here: the cost is what the user types.
//
// The call tables have no key: a call is the row with its extension, number,
// date and time, remembered when its grid row is taken. An update or delete
// reaches every row alike in those four (a null date or time matches a null
// one), and an update whose row changed meanwhile changes nothing.
class ManutencaoChamadas
{
public:
    enum Aba
    {
        Entrada = 0,
        Saida = 1
    };
    enum Campo
    {
        Ramal,
        Telefone,
        Data,
        Hora,
        Duracao,
        Custo,
        Setor,
        NomeSetor,
        Tronco,
        NomeTronco,
        Local,
        NomeLocal,
        NumeroCampos
    };
    enum Operacao
    {
        Inclui = 1,
        Altera = 2,
        Exclui = 3
    };
    enum class Carga
    {
        Carregou,
        Vazia,
        Falhou
    };
    enum class Pesquisa
    {
        Locais,
        Setores,
        Ramais
    };
    struct Botoes
    {
        bool pesquisa = true;
        bool inclui = true;
        bool altera = false;
        bool exclui = false;
        bool cancela = false;
    };
    struct Coluna
    {
        QString titulo;
        int largura = 0; // twips
    };

    ManutencaoChamadas(Banco& banco, RelatorErros& erros);

    static const QString Janela;          // "frmChamadas"
    static const QString Grade;           // "grdDados", the grid of the current tab
    static const QString CaixaAtendida;   // "cmbAtendida"
    static const QStringList ItensAtendida; // "Sim", "Não"
    // Object name of a box of a tab ("txtRamalent", "txtRamalsai").
    static QString nomeCaixa(Aba aba, Campo campo);
    // The longest text a box takes.
    static int tamanho(Campo campo);
    static bool somenteLeitura(Campo campo);
    static QList<Coluna> colunas(Aba aba);

    // --- boxes of each tab -------------------------------------------------
    QString texto(Aba aba, Campo campo) const { return m_abas[aba].textos[campo]; }
    // What the user typed: numeric boxes keep only a number; lengths are cut.
    void defineTexto(Aba aba, Campo campo, const QString& texto);
    // "Atendida" of the incoming tab: -1 no choice, 0 "Sim", 1 "Não".
    int atendida() const { return m_atendida; }
    void defineAtendida(int item) { m_atendida = item >= 0 && item < 2 ? item : -1; }

    // --- grids -------------------------------------------------------------
    // Loads the tab's grid; with `filtrar` the number and extension boxes
    // filter it. The boxes are cleared afterwards.
    Carga carregarGrid(Aba aba, bool filtrar);
    Carga pesquisa(Aba aba) { return carregarGrid(aba, true); }
    const Registros& registros(Aba aba) const { return m_abas[aba].registros; }
    QString celula(Aba aba, int linha, int coluna) const;
    Registros exibicao(Aba aba) const;
    int geracao(Aba aba) const { return m_abas[aba].geracao; }

    // Copies a grid row into the boxes and remembers it as the call to
    // change; a click also switches the buttons.
    void tomaLinha(Aba aba, int linha, bool clique);
    int linhaAtual(Aba aba) const { return m_abas[aba].linha; }
    bool temChave(Aba aba) const { return m_abas[aba].temChave; }

    // --- operations --------------------------------------------------------
    bool verifica(Aba aba);
    // Insert, update or delete (asking first); then the boxes are cleared and
    // the grid reloaded. True when the table was changed.
    bool execManutencao(Aba aba, Operacao operacao);
    void limpa(Aba aba);

    const Botoes& botoes(Aba aba) const { return m_abas[aba].botoes; }
    // The control that should have the focus: a box name, or Grade.
    const QString& foco() const { return m_foco; }

    // A lookup request that fills the boxes of a tab.
    static PedidoConsulta consulta(Aba aba, Pesquisa pesquisa);

private:
    struct EstadoAba
    {
        std::array<QString, NumeroCampos> textos;
        Registros registros;
        int geracao = 0;
        int linha = -1;
        bool temChave = false;
        QVariantList chave; // RAMAL, TELEFONE, DATA, HORA as stored
        Botoes botoes;
    };

    Mensagens& mensagens() const;
    bool recusa(Aba aba, Campo campo, const QString& texto);
    // The key condition and its values, null parts matched as null.
    QString condicaoChave(const QVariantList& chave, QVariantList* parametros) const;
    ErroBanco grava(Aba aba, Operacao operacao, int* afetadas);

    Banco& m_banco;
    RelatorErros& m_erros;
    std::array<EstadoAba, 2> m_abas;
    int m_atendida = -1;
    QString m_foco;
};

} // namespace quelta
