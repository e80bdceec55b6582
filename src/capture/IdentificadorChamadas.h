#pragma once

#include "capture/ConfigAtiva.h"
#include "capture/FilaGravacao.h"
#include "capture/MensagemIdc.h"
#include "capture/PainelLigacoes.h"
#include "data/Banco.h"
#include "data/Relogio.h"
#include "tariff/MotorTarifa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

namespace quelta::captura {

// What the panel knows of one line of the caller-ID unit. The values of the
// last call stay until the next event of the line overwrites them.
struct LinhaIdc
{
    QString numero; // dialled (outgoing) or the caller's (incoming)
    QTime hora;     // last event that restarts the line's clock; null before any
    QString nome;   // caller's phone-book name in 20 characters; empty for outgoing calls
    QString local;  // caller's locality in 15 characters

    bool entrada() const { return !nome.trimmed().isEmpty(); }
};

// The caller-ID timer: takes the bytes received from the unit, cuts them into
// messages, keeps the state of each line, shows each event on the panel,
// prices finished calls with the tariff engine and stores finished and
// unanswered calls through the recorder's write queue (a refused write waits
// there and is retried; no call is lost). It never shows a message.
class IdentificadorChamadas
{
public:
    // `buffer` is the caller-ID buffer the receive event fills.
    IdentificadorChamadas(Banco& banco, const ConfigAtiva& config, MotorTarifa& motor, FilaGravacao& fila,
                          QByteArray& buffer, PainelLigacoes* painel = nullptr,
                          const Relogio& relogio = relogioSistema());

    // One tick: every complete message in the buffer, in order. An incomplete
    // message at the end stays in the buffer for the next tick.
    void Timer1();
    // One message, frame start and type included.
    void trataMensagem(const QByteArray& mensagem);

    void definePainel(PainelLigacoes* painel) { m_painel = painel; }
    // Forgets every line (the panel window's load).
    void reinicia();

    // A line 1 to 63.
    const LinhaIdc& linha(int numero) const { return m_linhas.at(size_t(numero)); }

    // The incoming-call popup, called with the number, the caller's name and
    // the moment, when the front end wants it shown ("&Visor" checked).
    std::function<void(const QString& numero, const QString& nome, const QDateTime& momento)> visor;

    qint64 mensagens() const { return m_mensagens; }

    // Line format A up to the number: "HH:MM L:01 Tel: <number in 15>".
    static QString prefixoLinha(const QTime& hora, int linha, const QString& numero);

private:
    void discagem(int l);
    void digito(int l, const QByteArray& m);
    void numeroChamador(int l, const QByteArray& m);
    void atendeu(int l);
    void naoAtendeu(int l);
    void fim(int l);

    // Format A: the prefix, the name and place of an incoming call, the text.
    QString linhaPainel(int l, const QString& texto) const;
    void mostra(ListaPainel lista, const QString& linha);
    QString nomeAgenda(const QString& numero);
    int tempoMinimo();

    Banco& m_banco;
    const ConfigAtiva& m_config;
    MotorTarifa& m_motor;
    FilaGravacao& m_fila;
    QByteArray& m_buffer;
    PainelLigacoes* m_painel;
    const Relogio& m_relogio;
    std::array<LinhaIdc, 64> m_linhas;
    qint64 m_mensagens = 0;
};

} // namespace quelta::captura
