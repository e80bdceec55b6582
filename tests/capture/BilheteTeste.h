#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/ConfigAtiva.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

namespace quelta::teste {

// Collects what the assembler hands on.
struct DestinoGravador : DestinoChamada
{
    QList<ChamadaEmCurso> chamadas;
    void chamadaCompleta(const ChamadaEmCurso& c) override { chamadas.append(c); }
};

// A record line of `largura` blanks with each text written at its 1-based column.
inline QString linhaCom(std::initializer_list<std::pair<int, QString>> campos, int largura = 60)
{
    QString s(largura, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos) {
        if (pos - 1 + texto.size() > s.size())
            s.resize(pos - 1 + texto.size(), QLatin1Char(' '));
        s.replace(pos - 1, texto.size(), texto);
    }
    return s;
}

// Layout A: 24-hour time, duration as seconds, marker "E" for incoming.
//   1 day(2) 4 month(2) 7 year(2) 10 hour(2) 13 minute(2) 16 extension(4)
//   21 trunk(3) 25 number(20) 46 seconds(5) 52 marker(1)
inline Layout layoutSegundos()
{
    Layout l;
    l.fabricante = QStringLiteral("TESTE");
    l.modelo = QStringLiteral("SEGUNDOS");
    l.dia = {1, 2};
    l.mes = {4, 2};
    l.ano = {7, 2};
    l.hora = {10, 2};
    l.minuto = {13, 2};
    l.ramal = {16, 4};
    l.tronco = {21, 3};
    l.fone = {25, 20};
    l.dsSegundos = {46, 5};
    l.idEntrada = {52, 1};
    l.idEntradaTexto = QStringLiteral("E");
    l.eliminados = {QStringLiteral("DATA"), QStringLiteral("----"), QString(), QString(), QString()};
    l.dddLocal = 11;
    return l;
}

inline QString registroSegundos(const QString& data, const QString& hora, const QString& ramal,
                                const QString& tronco, const QString& numero, const QString& segundos,
                                const QString& marca = QStringLiteral("S"))
{
    return linhaCom(
        {{1, data}, {10, hora}, {16, ramal}, {21, tronco}, {25, numero}, {46, segundos}, {52, marca}});
}

} // namespace quelta::teste
