/*
 * Adapts the capture session to `CapturaPausavel`, acting on its network or serial source. Success
 * is judged from the session's open state after each call.
 */
#include "utilities/ReparoCaptura.h"

#include "capture/SessaoCaptura.h"

namespace quelta {

bool ReparoCaptura::aberta() const
{
    return m_sessao.fonteAberta();
}

QString ReparoCaptura::fecha()
{
    const bool rede = m_sessao.usaRede();
    m_sessao.fechaFonte();
    // The serial port tells the session itself; the network source does not.
    if (rede)
        emit m_sessao.portaMudou(m_sessao.fonteAberta());
    // The close is judged by whether the source is still open, since `fechaFonte` returns nothing.
    return m_sessao.fonteAberta() ? QStringLiteral("Não foi possível fechar a porta serial.") : QString();
}

QString ReparoCaptura::abre()
{
    // An already open source counts as success and is not opened again.
    if (m_sessao.fonteAberta())
        return {};
    if (m_sessao.usaRede()) {
        const QString erro = m_sessao.rede().abre(m_sessao.rede().preferencias());
        emit m_sessao.portaMudou(m_sessao.fonteAberta());
        return erro;
    }
    const QString erro = m_sessao.porta().abre();
    // As "&Abrir Porta Serial" does.
    if (m_sessao.fonteAberta())
        m_sessao.timer1().start();
    return erro;
}

QString ReparoCaptura::textoStatus() const
{
    return m_sessao.textoPainel2();
}

} // namespace quelta
