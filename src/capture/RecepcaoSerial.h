#pragma once

#include "capture/MontadorBilhete.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace quelta::captura {

// The receive event: a chunk from the port goes to the serial monitor (when it
// is switched on), to the capture log, then character by character to the
// assembler (PABX) or into the caller-ID buffer (caller-ID unit).
class RecepcaoSerial
{
public:
    explicit RecepcaoSerial(MontadorBilhete& montador) : m_montador(montador) {}

    // PABX data. After a header line the rest of its chunk is dropped: on a
    // PABX that prints headers, the text after them is more header.
    void recebePabx(const QByteArray& bloco);
    // Caller-ID unit data: kept for the caller-ID timer. Until something
    // takes it, only the newest LimiteIdentificador bytes are kept, so a unit
    // talking to nobody cannot fill the memory.
    void recebeIdentificador(const QByteArray& bloco);
    static constexpr qsizetype LimiteIdentificador = 64 * 1024;

    // The serial monitor, set while its menu item is checked.
    std::function<void(const QString&)> monitor;
    // The capture log (it ignores chunks while closed).
    std::function<void(const QByteArray&)> log;

    QByteArray& bufferIdentificador() { return m_bufferIdentificador; }

    // The chunk as text: the PABX prints one byte per character.
    static QString texto(const QByteArray& bloco) { return QString::fromLatin1(bloco); }

private:
    MontadorBilhete& m_montador;
    QByteArray m_bufferIdentificador;
};

} // namespace quelta::captura
