// The serial settings text: the settings window's split and join, and what
// the port is given.
#include "capture/ConfiguracaoSerial.h"

#include <cstddef>
#include <cstdint>

using namespace quelta::captura;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString texto = QString::fromLatin1(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const PartesConfiguracao partes = divideConfiguracao(texto);
    const QString junto = juntaConfiguracao(partes);
    ParametrosSerial p;
    QString erro;
    interpretaConfiguracao(texto, &p, &erro);
    interpretaConfiguracao(junto, &p, &erro);
    QSerialPort::FlowControl f;
    controleFluxo(tamanho > 0 ? int(int8_t(dados[0])) : 0, &f, &erro);
    return 0;
}
