#pragma once

#include "data/ErroBanco.h"
#include "reports/SelecaoGrafico.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {
class Banco;
}

namespace quelta::graficos {

// One subject of the chart (an extension, a department, a carrier, a class).
struct SerieGrafico
{
    QString codigo; // first column of the table: the code, or the class name
    QString nome;
    QString rotulo; // name + " - " + code; the class name alone
    // One total per row of the chart, exact: calls, seconds or ten-thousandths.
    QList<qint64> totais;
    // The same in the measure's unit (calls, hours, money) for drawing.
    QList<double> valores;
};

// A computed chart: rows (the period, or one per day) by series (subjects).
struct DadosGrafico
{
    SelecaoGrafico selecao;
    QStringList linhas; // row labels: "01/12/2024 à 11/12/2024", or one date per row
    QList<QDate> dias;  // per day only: the date of each row
    QList<SerieGrafico> series;

    bool semSeries() const { return series.isEmpty(); }
    // A value as the table shows it: calls as a whole number, hours and money
    // with two decimals and at least two whole digits ("01,50").
    QString textoValor(int serie, int linha) const;
};

// Table of the chart as the values grid, the spreadsheet and the CSV show it:
// code, name, then one value column per row of the chart (the measure's name
// when grouped, else each date).
struct TabelaGrafico
{
    QStringList cabecalho;
    QList<QStringList> linhas;
    bool nomeOculto = false; // by class the name repeats the first column
};

TabelaGrafico MontaTabela(const DadosGrafico& dados);

// Totals the stored calls of a selection with one bound query grouped by
// subject (and by day when not grouped); the days are pivoted here, so a year
// costs no more SQL than a week.
class GraficoPeriodo
{
public:
    explicit GraficoPeriodo(const Banco& banco) : m_banco(banco) {}

    // Per day, the rows are the days of the period with any stored call of
    // that direction, whatever the other filters; none leaves `dados->linhas`
    // empty. A selection the data cannot answer (a carrier subject or filter on
    // incoming calls, which have no carrier) is refused with its reason.
    ErroBanco calcula(const SelecaoGrafico& selecao, DadosGrafico* dados) const;

    // First and last call date of the outgoing or incoming table; invalid
    // dates when it is empty.
    ErroBanco periodoTabela(bool entrada, QDate* primeira, QDate* ultima) const;

    static QString tabela(bool entrada)
    {
        return entrada ? QStringLiteral("chament") : QStringLiteral("chamsai");
    }
    // "dd/mm/yyyy à dd/mm/yyyy"
    static QString rotuloPeriodo(const QDate& inicio, const QDate& fim);

private:
    const Banco& m_banco;
};

} // namespace quelta::graficos
