#pragma once

#include "data/Leitura.h"
#include "reports/Definicao.h"
#include "reports/Faixa.h"
#include "reports/ValoresNomeados.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantList>

#include <memory>
#include <vector>

namespace quelta {
class Banco;
}

namespace quelta::relatorios {

class FonteLinhas;

// Where the band generator stands: plain data, copied at every page start so
// a preview can lay any page out again without going through the ones before.
struct EstadoGerador
{
    enum class Fase
    {
        Inicio,
        Linhas,
        Fim
    };
    struct Acumulador
    {
        qint64 linhas = 0;
        QList<qint64> somas; // one per column
    };

    int parte = 0;
    Fase fase = Fase::Inicio;
    qint64 lidas = 0; // rows taken from the current part's query
    bool temAnterior = false;
    QVariantList anterior;
    QVariantList chaves;
    QList<Acumulador> niveis; // one per group level, then the whole part
    qint64 numeroLinha = 0;
    QList<Faixa> pendentes;
};

// One run of a report: its definition, the named values read against it, a
// consistent read of the database and the bands the report is made of, in
// order. Bands are produced as rows are read; nothing grows with the number
// of rows.
class Execucao
{
public:
    // Reads the definition and the values. On failure `erro` holds the
    // problem (a definition error starts with "linha N:").
    static std::unique_ptr<Execucao> prepara(const Banco& banco, const QString& arquivo,
                                             const QHash<QString, QString>& valores, const QDateTime& emitidoEm,
                                             QString* erro);
    ~Execucao();

    const Definicao& definicao() const { return m_definicao; }
    const ValoresNomeados& valores() const { return m_valores; }
    const QDateTime& emitidoEm() const { return m_emitidoEm; }
    // The filters of the page header: the period always, the others when they narrow.
    QStringList filtros() const;
    QString tituloEmpresa() const { return m_valores.exibicao(QStringLiteral("Titulo")); }

    // The next band after `estado`; false at the end or on an error (`erro` not empty).
    bool proxima(EstadoGerador& estado, Faixa* faixa, QString* erro);

    // True once a whole pass has been read, so shares of the total can be shown.
    bool totaisConhecidos() const { return m_totaisConhecidos; }
    // Reads every band once when the totals are not known yet.
    bool calculaTotais(QString* erro);

    // The text of a cell of a detail or total band.
    QString textoCelula(const Faixa& faixa, int coluna, bool planilha = false) const;
    // First column that shows a total: footer labels span the columns before it.
    int primeiraColunaTotal(int parte) const;

private:
    Execucao() = default;

    struct EstadoParte
    {
        std::unique_ptr<FonteLinhas> fonte;
        QList<int> indiceColuna;
        QList<int> indiceGrupo;
        int indiceSigilo = -1;
        QStringList campos;
        QList<qint64> totais;
    };

    bool abreParte(int parte, QString* erro);
    void processaLinha(EstadoGerador& e, const QVariantList& linha);
    void fechaGrupos(EstadoGerador& e, int desde);
    void abreGrupos(EstadoGerador& e, int desde, const QVariantList& linha);
    QVariant chaveGrupo(int parte, int nivel, const QVariantList& linha) const;
    QVariantList rodapeCelulas(int parte, const EstadoGerador::Acumulador& a) const;
    EstadoGerador::Acumulador acumuladorVazio(int parte) const;
    // "01/11/2026 a 30/11/2026", or what stands for a missing end.
    QString periodo() const;
    QString resolveTexto(const QString& modelo, int parte, const QVariantList* linha, qint64 contagem) const;
    bool quadro(int parte, QStringList* linhas, QString* erro);

    const Banco* m_banco = nullptr;
    Definicao m_definicao;
    ValoresNomeados m_valores;
    QDateTime m_emitidoEm;
    LeituraConsistente m_leitura;
    std::vector<std::unique_ptr<EstadoParte>> m_partes;
    bool m_totaisConhecidos = false;
};

} // namespace quelta::relatorios
