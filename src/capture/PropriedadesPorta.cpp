/*
 * Links the port settings window to PortaSerial. carrega splits the current settings text into its
 * boxes, and salva joins them back, applying each change to the port before writing everything to
 * the store.
 */
#include "capture/PropriedadesPorta.h"

namespace quelta::captura {

EscolhaPorta PropriedadesPorta::carrega() const
{
    const PartesConfiguracao p = divideConfiguracao(m_porta.configuracao());
    EscolhaPorta e;
    e.porta = m_porta.porta();
    e.velocidade = p.velocidade;
    e.paridade = p.paridade;
    e.dados = p.dados;
    e.parada = p.parada;
    e.eco = m_porta.eco();
    e.fluxo = m_porta.handshaking();
    return e;
}

QString PropriedadesPorta::salva(const EscolhaPorta& escolha)
{
    // Echo is set first and stays changed even when a later step fails. The store is written only
    // after every step has succeeded.
    m_porta.defineEco(escolha.eco);
    if (escolha.porta.trimmed() != m_porta.porta())
        if (QString erro = m_porta.definePorta(escolha.porta); !erro.isEmpty())
            return erro;
    const QString texto =
        juntaConfiguracao({escolha.velocidade, escolha.paridade, escolha.dados, escolha.parada});
    if (QString erro = m_porta.defineConfiguracao(texto); !erro.isEmpty())
        return erro;
    if (QString erro = m_porta.defineHandshaking(escolha.fluxo); !erro.isEmpty())
        return erro;
    m_armazem.grava(m_porta.preferencias());
    return QString();
}

QString PropriedadesPorta::rotuloPorta(const QString& porta)
{
    bool ok = false;
    // "3" becomes "Com3"; a text that is not a whole number is shown unchanged.
    porta.toInt(&ok);
    return ok ? QStringLiteral("Com") + porta : porta;
}

QString PropriedadesPorta::portaDoRotulo(const QString& rotulo)
{
    return rotulo.startsWith(QLatin1String("Com")) ? rotulo.mid(3) : rotulo;
}

QStringList PropriedadesPorta::listaPortas() const
{
    QStringList l;
    for (int i = 1; i <= 16; ++i)
        l << QStringLiteral("Com%1").arg(i);
    const QString atual = rotuloPorta(m_porta.porta());
    // A port outside 1..16, such as "17", is appended as "Com17", so the current choice is always
    // in the list.
    if (!l.contains(atual))
        l << atual;
    return l;
}

} // namespace quelta::captura
