#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace quelta {

class Banco;
class RelatorErros;

// What a window asks of the lookup window FrmConsGenerica: a query whose
// columns become the pick-list, and the boxes of the calling window that the
// picked row fills. The caller fills it, opens the lookup, and finds it
// cleared when a row was picked (left as it was when the user went back).
struct PedidoConsulta
{
    QString titulo;          // appended to the caption: "Locais"
    QString sql;             // the query; its column names are the grid header
    QVariantList parametros; // bound values of `sql`, if any
    QString chamador;        // object name of the calling window ("frmTARESLR")
    QString alvo1;           // object name of a text box in the caller
    int coluna1 = 0;         // grid column copied into it
    QString alvo2;           // a second box, or empty
    int coluna2 = 1;

    bool vazio() const { return titulo.isEmpty() && sql.isEmpty() && chamador.isEmpty() && alvo1.isEmpty(); }
    void limpa() { *this = PedidoConsulta(); }
    // Label of an error while the query runs: "frmTARESLR - Consulta Locais".
    QString rotuloErro() const { return chamador + QStringLiteral(" - Consulta ") + titulo; }
};

// The requests made across the program, titles and queries as every caller
// uses them. Only the caller and its boxes change.
namespace Consultas {
PedidoConsulta Locais(const QString& chamador, const QString& alvoCodigo, const QString& alvoNome);
PedidoConsulta Setores(const QString& chamador, const QString& alvoCodigo,
                       const QString& alvoNome = QString());
PedidoConsulta Ramais(const QString& chamador, const QString& alvoCodigo,
                      const QString& alvoNome = QString());
PedidoConsulta Linhas(const QString& chamador, const QString& alvo1, const QString& alvo2 = QString());
PedidoConsulta Especiais(const QString& chamador, const QString& alvoTelefone,
                         const QString& alvoDescricao = QString());
} // namespace Consultas

// The logic of the lookup window: the query, the caption, the text search
// over the shown rows and the picked row.
class ConsultaGenerica
{
public:
    enum class Modo
    {
        Igual,        // the whole cell
        Inicio,       // the cell begins with the text
        QualquerParte // the text anywhere in the cell
    };

    ConsultaGenerica(const Banco& banco, RelatorErros& erros);

    static const QString NaoHaRegistros; // "Não há registro(s) para esta pesquisa."
    static QString legenda(const QString& titulo);
    static QStringList modos()
    {
        return {QStringLiteral("Igual"), QStringLiteral("Início"), QStringLiteral("Qualquer parte")};
    }
    static QStringList classificacoes()
    {
        return {QStringLiteral("Crescente"), QStringLiteral("Decrescente")};
    }

    // Runs the request's query. False when it failed (reported under the
    // request's label) or returned no row (the user is told).
    bool abre(const PedidoConsulta& pedido);
    const Registros& registros() const { return m_registros; }

    // Whether the cell matches `texto` in `modo`. Case and accents are
    // ignored; the text is taken literally (no wildcard characters).
    static bool confere(const QString& celula, const QString& texto, Modo modo);

    // Scans rows 0..linhas-1 of the view (`celula(linha)` gives the chosen
    // column's text) from the top, or from the row after the last match when
    // `proxima`. Returns the matching row and remembers it; when none matches
    // the user is told "Texto não encontrado em <coluna>" and the next
    // search starts from the top again.
    int procura(int linhas, const std::function<QString(int)>& celula, const QString& texto, Modo modo,
                bool proxima, const QString& nomeColuna);
    int ultima() const { return m_ultima; }

private:
    const Banco& m_banco;
    RelatorErros& m_erros;
    Registros m_registros;
    int m_ultima = -1;
};

} // namespace quelta
