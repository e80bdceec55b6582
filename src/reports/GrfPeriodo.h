#pragma once

#include "data/ErroBanco.h"
#include "reports/GraficoPeriodo.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quelta {
class Banco;
class Mensagens;
class Relogio;
} // namespace quelta

namespace quelta::graficos {

// What the period chart window does, without the window: its boxes and lists
// as texts, the opening, the direction switch, "Gerar" with its question and
// messages, and the texts the spreadsheet export takes. The window binds its
// controls to these members and draws what `dados()` holds.
class GrfPeriodo
{
public:
    GrfPeriodo(const Banco& banco, Mensagens& mensagens, const Relogio& relogio);

    static const QString DetalheInicial; // "Click na Coluna para obter detalhes..."
    static const QString SemDados;       // "Não há dados para esta seleção."
    static const QString PerguntaDias;   // the 7-day question
    static const QString FalhaGrafico;   // "O gráfico não pode ser impresso"

    // The controls, as the user left them.
    bool entrada = false;
    QString chamada = QStringLiteral("TODAS");
    QString dtIni;
    QString dtFim;
    QString assunto = QStringLiteral("Setor");
    QString tipo = QStringLiteral("Quantidade");
    QString estilo = QStringLiteral("Estilo Barra");
    QString ramalIni, ramalFim;
    QString setorIni, setorFim;
    int prestadora = 0;
    bool agrupar = true;

    // "TODAS" (code 0) then every carrier by name.
    ErroBanco prestadoras(QList<std::pair<int, QString>>* itens) const;

    // Opening: both dates today and "Setor"; the window then generates.
    void abre();
    // "Saída" or "Entrada": the period becomes the first and last call date of
    // that table (left as it was when the table is empty). The class list is
    // rebuilt by the caller from ItensChamada; a class the new list lacks
    // falls back to "TODAS".
    ErroBanco escolheSentido(bool entrada);

    enum class Geracao
    {
        Gerado,     // dados() holds the chart (possibly without series)
        Cancelado,  // the user answered No to the 7-day question
        Incompleto, // a date, subject, measure or style left empty: stopped without a message
        DataInvalida,
        SemDados, // per day, no stored call in the period: the message was shown
        Falhou    // the message was shown; `erro()` holds the cause
    };
    // "Gerar": completes both dates, asks before drawing more than 7 days one
    // by one, and totals the calls. No to the question keeps the chart shown;
    // every other outcome but Gerado leaves an empty chart.
    Geracao gera();

    const DadosGrafico& dados() const { return m_dados; }
    const ErroBanco& erro() const { return m_erro; }

    // The selection the boxes describe; nothing when a box is empty or wrong.
    std::optional<SelecaoGrafico> selecao() const;
    std::optional<Estilo> estiloEscolhido() const { return EstiloDeTexto(estilo); }

    // Title and plot orientation of the spreadsheet export, from the chart on screen.
    QString tituloExcel() const;
    QChar orientacao() const;

    // A date box completed as on leaving it; false when it holds no date.
    bool completaData(QString* texto) const;
    // A code picked in the lookup goes to the start box while that reads as
    // zero (empty included), else to the end box.
    static bool vaiParaInicio(const QString& textoInicio);

private:
    const Banco& m_banco;
    Mensagens& m_mensagens;
    const Relogio& m_relogio;
    DadosGrafico m_dados;
    ErroBanco m_erro;
};

// The title of a chart's spreadsheet export.
QString TituloGrafico(const SelecaoGrafico& selecao);

} // namespace quelta::graficos
