#pragma once

#include "data/Mensagens.h"
#include "tariff/MotorTarifa.h"
#include "tools/RecalculoChamadas.h"

#include <QList>
#include <QString>

#include <array>

namespace quelta {

class Banco;
class RelatorErros;

// The logic of the batch repricing window: its boxes, the carrier list, the
// group boxes, the totals grid and what "calcular" does. The window binds its
// controls to it; tests drive it without a screen.
class CalcChamadas
{
public:
    struct ItemPrestadora
    {
        QString nome;
        int codigo = 0; // 0 for "TODAS"
    };

    CalcChamadas(Banco& banco, RelatorErros& erros);

    // Opening: the period from the first to the last stored outgoing call,
    // hours 0000 to 2359, "TODAS" and the carriers by name, no group ticked.
    void abre();

    QString dataInicial, dataFinal; // dd/mm/yyyy as typed
    QString horaInicial = QStringLiteral("0000"), horaFinal = QStringLiteral("2359");
    int prestadora = 0; // index in prestadoras()
    std::array<bool, GrupoChamada::Quantidade> grupos{};

    const QList<ItemPrestadora>& prestadoras() const { return m_prestadoras; }

    // The grid: one row per group, its original and recalculated totals as shown.
    QString valorOriginal(int grupo) const { return m_original.at(grupo); }
    QString valorCalculado(int grupo) const { return m_calculado.at(grupo); }

    // Checks the boxes and reprices. False when a check refused (the user was
    // told and foco() names the box) or the run failed (reported).
    bool calcular(Progresso* progresso);
    bool executando() const { return m_executando; }
    const QString& foco() const { return m_foco; }
    const RecalculoChamadas::Resultado& resultado() const { return m_resultado; }

    // The filter the boxes describe; false (with the message and box) when one is wrong.
    bool filtro(FiltroRecalculo* saida, QString* mensagem, QString* campo) const;

    RecalculoChamadas& recalculo() { return m_recalculo; }

    static const QString Titulo;  // "Calcula Chamadas"
    static const QString Sucesso; // "Recalculo efetuado com sucesso."
    // "#0.00" with the decimal comma; an empty total stays empty.
    static QString formataTotal(const std::optional<Money>& valor);

private:
    Banco& m_banco;
    RelatorErros& m_erros;
    MotorTarifa m_motor;
    RecalculoChamadas m_recalculo;
    QList<ItemPrestadora> m_prestadoras;
    std::array<QString, GrupoChamada::Quantidade> m_original, m_calculado;
    RecalculoChamadas::Resultado m_resultado;
    QString m_foco;
    bool m_executando = false;
};

} // namespace quelta
