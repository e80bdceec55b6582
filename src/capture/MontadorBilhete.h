#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/ConfigAtiva.h"
#include "capture/CortadorBilhete.h"
#include "data/Relogio.h"

#include <QByteArray>

#include <functional>

namespace quelta {

class Banco;

// The record assembler: takes the PABX stream one character at a time, builds
// lines, drops header lines and hands every call record, cut with the active
// layout, to the next stage. One object per capture; callers (serial receive,
// file replay) share it and run on one thread.
class MontadorBilhete
{
public:
    enum class Estado
    {
        DentroDaLinha = 1,
        EntreLinhas = 2
    };

    MontadorBilhete(const ConfigAtiva& config, const Banco* banco, DestinoChamada& destino,
                    const Relogio& relogio = relogioSistema());

    // One received character (a byte of the stream). Always returns normally;
    // a header line shows only through cabecalho().
    void RecebeCaracter(char caracter);

    Estado estado() const { return m_estado; }
    // The header flag: up after a line with an eliminated text; while it is up no
    // line is processed. Only the callers put it down again.
    bool cabecalho() const { return m_cabecalho; }
    void limpaCabecalho() { m_cabecalho = false; }
    // Between lines, empty buffer, flag down: the state when the panel loads.
    void reinicia();

    // The line being assembled (or the last one, until the next begins).
    const QByteArray& linha() const { return m_linha; }
    // The last call handed on.
    const ChamadaEmCurso& chamada() const { return m_chamada; }
    // What happened to the last complete line.
    Descarte ultimoDescarte() const { return m_descarte; }

    // The character filter: false for a refused code; code 160 becomes a blank.
    static bool CaracterValido(unsigned char& codigo, int final1, int final2);

    // The longest line kept: beyond every column the layout reads, and never
    // below TamanhoMinimoLimite. A longer line (a wrong end-of-line setting, a
    // noisy line) stops growing and is dropped when it ends.
    int limiteLinha() const;
    static constexpr int TamanhoMinimoLimite = 1024;
    // Told once for each run of overlong lines (the program log).
    std::function<void(const QString&)> aviso;

private:
    void processaLinha();

    const ConfigAtiva& m_config;
    CortadorBilhete m_cortador;
    DestinoChamada& m_destino;
    Estado m_estado = Estado::EntreLinhas;
    bool m_cabecalho = false;
    QByteArray m_linha;
    bool m_longa = false;  // the line being assembled passed the limit
    bool m_avisou = false; // the current run of overlong lines was told
    ChamadaEmCurso m_chamada;
    Descarte m_descarte = Descarte::Nenhum;
};

} // namespace quelta
