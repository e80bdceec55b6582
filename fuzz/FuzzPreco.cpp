// The arguments of `quelta-cli price`: each input line is read as
// "NUMERO DATA HHMM SEGUNDOS" and, when it is a call, priced and named by the
// engine on the demonstration tables.
#include "data/Banco.h"
#include "data/Demo.h"
#include "data/Esquema.h"
#include "tariff/ChamadaPreco.h"
#include "tariff/MotorTarifa.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace quelta;

namespace {

// One set of demonstration tables shared by all inputs: pasta is declared first, so the folder
// exists when banco opens and is removed only after banco is gone.
struct Ambiente
{
    QTemporaryDir pasta;
    Banco banco;
    std::unique_ptr<MotorTarifa> motor;

    Ambiente()
    {
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("Bilvora.mdb"));
        // Any failure aborts, because without the tables no input could reach the engine.
        if (banco.abre(arquivo, true) || Esquema::cria(banco) || Demo::carrega(banco))
            std::abort();
        motor = std::make_unique<MotorTarifa>(banco);
        if (motor->preparaEntradas())
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static, so the application lives for the whole run; it is built before the first input.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // Made on the first input and kept.
    static Ambiente a;
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        ChamadaPreco c;
        // A non-empty result is an error text, so that line is skipped, as is one the engine fails
        // to price.
        if (!leChamadaPreco(linha.trimmed().split(brancos), &c).isEmpty())
            continue;
        ResultadoTarifa r;
        if (a.motor->TarifaChamada(c.numero, c.data, c.hora, c.segundos, &r))
            continue;
        a.motor->NomeDestinoDaChamada(r, c.numero, QStringLiteral("S"));
        a.motor->NomeDestinoDaChamada(r, c.numero, QStringLiteral("E"));
    }
    return 0;
}
