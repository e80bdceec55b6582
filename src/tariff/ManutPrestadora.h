#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"
#include "tariff/QuadrosPrestadora.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

namespace quelta {
class Banco;
class RelatorErros;
} // namespace quelta

namespace quelta::tarifa {

enum class Servico
{
    Local,
    Celular,
    DDD,
    DDI
};

// One carrier of the tree.
struct PrestadoraArvore
{
    int codigo = 0;
    QString nome;
    QString tipo;     // P_PRESTIPO
    QString servicos; // P_SERVICOS

    QString chave() const; // "P" + code + P_PRESTIPO, e.g. "P21C"
    QString texto() const; // code + " - " + name
    bool oferece(Servico servico) const;
};

// What a click on a tree node shows.
struct Selecao
{
    Quadro quadro = Quadro::Nenhum;
    QString titulo;             // caption of the frame
    Caixas caixas;              // the frame's boxes
    std::optional<Grade> grade; // the band grid shown with it, already loaded
};

// Outcome of a save or a band routine.
struct Resultado
{
    bool ok = false;
    QString foco; // the box a failed check puts the focus on
};

// The logic of the carriers and tariffs window: the tree of carriers and
// their services, what each node shows, the checks and saves of the carrier
// frames and the insert/update/delete of band rows. Everything the user is
// told goes through the message service; the window binds its controls to
// the box names used here and shows what it is given.
//
// Carriers are never created or deleted here: they come with the carrier
// package. A carrier's kind (conventional or differentiated) is read from its
// stored row at every click, so the frames always match what the engine
// prices with.
class ManutPrestadora
{
public:
    enum class Modo
    {
        Inclui = 1,
        Altera = 2,
        Exclui = 3
    };

    static const QString ChaveRaiz; // "C"
    // The word of a service in P_SERVICOS ("LOCAL", "CELULAR", "DDD", "DDI").
    static QString PalavraServico(Servico servico);
    // "local", "celular", "DDD" or "DDI", a number unique to the carrier, the carrier's key.
    static QString ChaveServico(Servico servico, int numero, const QString& chavePrestadora);
    // The node text of a service.
    static QString TextoServico(Servico servico);

    ManutPrestadora(Banco& banco, RelatorErros& erros);

    // Opening: the carriers in name order and the rate names. False when
    // they could not be read (already reported).
    bool carrega();
    const QList<PrestadoraArvore>& prestadoras() const { return m_prestadoras; }
    // The number a carrier's service keys carry.
    static int numeroNo(int indicePrestadora) { return indicePrestadora + 1; }
    // Distinct rate names already in tarhora, for the editable list.
    const QStringList& nomesTaxa() const { return m_nomesTaxa; }

    // A click (or expand/collapse) on the node with this key.
    Selecao clicaNo(const QString& chave);
    // Carrier of the last node clicked; -1 for the root or before any click.
    int codigo() const { return m_codigo; }

    // "Alterar" of the carrier toolbar: checks the boxes of `quadro` in order
    // and stores its columns of the carrier row. After a change of the
    // carrier record its entry in prestadoras() is up to date.
    Resultado grava(Quadro quadro, const Caixas& caixas);

    // Rows of a band grid, as loaded by the last click or band routine; the
    // shown columns first, then the rest of the row.
    const Registros& linhas(Grade grade) const { return m_linhas.at(int(grade)); }
    // The same rows as the grid shows them, one text per header entry: day
    // type and class by name, prices with a decimal comma.
    Registros linhasMostradas(Grade grade) const;
    // A click on a data row: remembers it for update and delete and returns
    // what its cells put into the entry boxes.
    Caixas clicaLinha(Grade grade, int linha);
    bool temLinhaClicada(Grade grade) const { return m_clicada.at(int(grade)).has_value(); }

    // The band toolbars. Insert and update check the entry boxes first;
    // delete asks. Update and delete reach the one row last clicked, known by
    // all its values. On success the grid is reloaded and its first row
    // clicked, its boxes in `novas`.
    Resultado manutencao(Grade grade, Modo modo, const Caixas& caixas, Caixas* novas = nullptr);

    static const QString Janela; // "frmPrestadora"

private:
    struct Entrada
    {
        QString coluna;
        QVariant valor;
    };

    int indicePorChave(const QString& chave, std::optional<Servico>* servico) const;
    ErroBanco leLinhaPrestadora(int codigo, Registros* saida) const;
    bool carregaGrade(Grade grade, bool avisaVazia);
    void carregaNomesTaxa();
    // The boxes of a frame, checked in order; false after a warning.
    bool confere(const QList<Campo>& campos, const Caixas& caixas, Grade grade, QList<Entrada>* saida,
                 Resultado* resultado) const;
    // Start and end of a time band in that order; false after a warning.
    bool faixaEmOrdem(const QList<Campo>& campos, const QList<Entrada>& valores, Resultado* resultado) const;
    ErroBanco executaBanda(const DefinicaoGrade& def, Modo modo, const QList<Entrada>& valores, bool* sumiu);
    void falhaGravacao(const QString& rotina, const QString& aviso, const ErroBanco& erro);

    Banco& m_banco;
    RelatorErros& m_erros;
    QList<PrestadoraArvore> m_prestadoras;
    QStringList m_nomesTaxa;
    int m_codigo = -1;
    std::array<Registros, 4> m_linhas;
    std::array<std::optional<QVariantList>, 4> m_clicada; // every value of the row last clicked
};

} // namespace quelta::tarifa
