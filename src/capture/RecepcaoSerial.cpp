/*
 * Hands each received chunk to the monitor and log callbacks when they are set. PABX bytes then go
 * one by one to the assembler, and caller-ID bytes go into a capped buffer.
 */
#include "capture/RecepcaoSerial.h"

namespace quelta::captura {

void RecepcaoSerial::recebePabx(const QByteArray& bloco)
{
    if (monitor)
        monitor(texto(bloco));
    if (log)
        log(bloco);
    for (const char c : bloco) {
        m_montador.RecebeCaracter(c);
        if (m_montador.cabecalho()) {
            m_montador.limpaCabecalho();
            break;
        }
    }
}

void RecepcaoSerial::recebeIdentificador(const QByteArray& bloco)
{
    if (monitor)
        monitor(texto(bloco));
    if (log)
        log(bloco);
    m_bufferIdentificador += bloco;
    // Example: with 65,600 bytes held, the oldest 64 are removed to keep 65,536.
    if (m_bufferIdentificador.size() > LimiteIdentificador)
        m_bufferIdentificador.remove(0, m_bufferIdentificador.size() - LimiteIdentificador);
}

} // namespace quelta::captura
