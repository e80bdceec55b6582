#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

class QIODevice;

namespace quelta {
class Ambiente;
struct ErroBanco;
} // namespace quelta

namespace quelta::captura {

class FilaGravacao;

// One reception of a caller-ID replay file: the moment the bytes arrived.
struct RecepcaoIdc
{
    QDateTime momento;
    QByteArray bytes;
};

// Reads a caller-ID replay file: one reception per line,
// "YYYY-MM-DD HH:MM:SS HEX" (hexadecimal pairs, blanks between pairs
// allowed); empty lines and lines starting with '#' are skipped. The whole
// file is checked: every malformed line (bad date or time, odd count or
// non-hex digits, a moment before the previous line's) gives one text
// "linha N: ..." in `erros`, and then nothing is returned.
bool leRecepcoesIdc(QIODevice& arquivo, QList<RecepcaoIdc>* recepcoes, QStringList* erros);

// Replays the receptions in order: for each, a clock set to its moment, the
// bytes appended to the caller-ID buffer and one caller-ID tick. Calls go to
// `fila` (committed at the end when it groups writes). Only a layout that
// cannot be read is an error.
ErroBanco reproduzRecepcoesIdc(Ambiente& ambiente, const QList<RecepcaoIdc>& recepcoes, FilaGravacao& fila);

} // namespace quelta::captura
