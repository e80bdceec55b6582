/*
 * Splits the caller-ID unit's byte stream into messages, each running from a frame start byte up
 * to the next one.
 */
#include "capture/MensagemIdc.h"

namespace quelta::captura {

int tamanhoMensagemIdc(int tipo)
{
    switch (TipoIdc(tipo)) {
    case TipoIdc::Digito:
        return 3;
    case TipoIdc::NumeroChamador:
        return 24;
    default:
        return 2;
    }
}

QList<QByteArray> cortaMensagensIdc(QByteArray& buffer)
{
    QList<QByteArray> mensagens;
    const qsizetype n = buffer.size();
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(buffer.at(i)); };
    qsizetype i = 0;
    while (i < n && !inicioMensagemIdc(byte(i)))
        ++i;
    while (i < n) {
        qsizetype fim = i + 1;
        while (fim < n && !inicioMensagemIdc(byte(fim)))
            ++fim;
        const qsizetype tamanho = fim - i;
        // Only the final message is checked for length: a caller-number frame with 12 bytes so far
        // waits, while a short message followed by another frame start is taken as it is.
        if (fim == n && (tamanho < 2 || tamanho < tamanhoMensagemIdc(byte(i + 1))))
            break;
        mensagens.append(buffer.mid(i, tamanho));
        i = fim;
    }
    buffer.remove(0, i);
    return mensagens;
}

} // namespace quelta::captura
