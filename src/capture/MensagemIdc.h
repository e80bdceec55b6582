#pragma once

#include <QByteArray>
#include <QList>

namespace quelta::captura {

// Message types of the caller-ID unit (second byte of a message).
enum class TipoIdc : int
{
    Discagem = 216,       // dialling started
    Digito = 218,         // one digit dialled (byte 3)
    NumeroChamador = 194, // caller number of an incoming call (bytes 5 to 24)
    Atendeu = 210,
    NaoAtendeu = 211,
    Fim = 200 // end of call
};

// A message starts at a byte of code 128 to 192 (line = code - 127); no later
// byte of the message is in that range.
inline bool inicioMensagemIdc(unsigned char c)
{
    return c >= 128 && c <= 192;
}

// Lines the panel keeps: 1 to 63. Frame starts 191 and 192 (lines 64, 65)
// name no line and their messages are ignored.
inline constexpr int LinhasIdc = 63;

// Bytes a message of this type needs to be acted on: 2 for the events without
// data, 3 for a digit, 24 for a caller number; 2 for a type we do not know.
int tamanhoMensagemIdc(int tipo);

// Cuts `buffer` into messages, in order. Bytes before the first frame start
// are dropped. A message at the very end that is shorter than its type needs
// (or a lone frame start) is left in `buffer`: the rest of it is still on the
// line and comes with the next reception. Everything else is taken out.
QList<QByteArray> cortaMensagensIdc(QByteArray& buffer);

} // namespace quelta::captura
