#pragma once

#include "data/Registros.h"
#include "tools/SimuladorChamada.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelta {

class Banco;
class Relogio;
class RelatorErros;

// The logic of the price simulator window: its lists, the choices it makes
// each time it becomes active, the checks of "calcular" and the grid it
// shows (one band sorted by price, or all 24 bands side by side).
class CalculaChamada
{
public:
    struct Item
    {
        QString texto;
        int codigo = 0; // NUML of a city, DDI_NUM of a country's area
    };

    CalculaChamada(Banco& banco, RelatorErros& erros, const Relogio& relogio);

    static const QString Titulo;  // "Calcular Chamada"
    static QStringList dias();    // "Segunda a Sexta", "Sábado", "Domingo", "Feriado"
    static QStringList faixas();  // "00:00 - 00:59" ... "23:00 - 23:59"
    static int tipoDia(int dia);  // list position -> day type 0, 1, 2, 2
    static const QStringList TitulosUmaFaixa; // "Código", "Prestador", "Valor por minuto", "% de Economia"
    static const QList<int> LargurasUmaFaixa; // twips

    // Opening: the state and country lists.
    void abre();
    // Every activation: today's day type, the band of the current time, and
    // the company's state and city as the origin.
    void ativa();

    const QStringList& ufs() const { return m_ufs; }
    const QStringList& paises() const { return m_paises; }
    // Cities of a state (the ones with stations); areas of a country.
    QList<Item> cidades(const QString& uf) const;
    QList<Item> areas(const QString& pais) const;

    // The choices, as the window's controls hold them.
    int dia = 0;
    int faixa = 0;
    bool todosHorarios = false;
    bool celular = false;
    bool internacional = false;
    QString ufOrigem;
    std::optional<int> numlOrigem;
    QString ufDestino;
    std::optional<int> numlDestino;
    QString pais;
    std::optional<int> ddiNum; // none: the first area of the country

    // Checks the choices and compares. False when a check refused (the user
    // was told; foco() names the list) or the comparison failed (reported).
    bool calcular();
    const QString& foco() const { return m_foco; }

    const QList<FaixaSimulada>& resultado() const { return m_resultado; }
    bool todasAsFaixas() const { return m_todas; }
    // The grid as shown: headers, widths in twips and cell texts.
    QStringList titulos() const;
    QList<int> larguras() const;
    Registros tabela() const;
    // All-bands view: the column of the cheapest carrier of a row (-1 without one).
    int colunaMelhor(int linha) const;

    SimuladorChamada& simulador() { return m_simulador; }

private:
    bool recusa(const QString& texto, const QString& campo);

    Banco& m_banco;
    RelatorErros& m_erros;
    const Relogio& m_relogio;
    SimuladorChamada m_simulador;
    QStringList m_ufs;
    QStringList m_paises;
    QList<FaixaSimulada> m_resultado;
    bool m_todas = false;
    QString m_foco;
};

} // namespace quelta
