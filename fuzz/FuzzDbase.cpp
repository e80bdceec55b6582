// The dBase reader behind VerificaPacote and CargaPabx: the input is written
// as a package file and read as every kind of package and as a PABX layout.
#include "capture/PacotePabx.h"
#include "data/Dbase.h"
#include "data/VerificaPacote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace quelta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static QTemporaryDir pasta;
    static const QString arquivo = QStringLiteral("config.dbf");
    {
        QFile f(QDir(pasta.path()).filePath(arquivo));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    }
    static const char* const tipos[] = {"PABX", "PREST", "HORA",    "TAXA",    "LOCS",  "TLOCAL", "ESLR",
                                        "DDI",  "CDI",   "NOM",     "CHAMADA", "ENTRADA", "SETOR", "RAMAL"};
    // One kind per input, chosen by the last byte, so each run opens the file few times.
    const char* tipo = tipos[tamanho > 0 ? dados[tamanho - 1] % std::size(tipos) : 0];
    VerificaPacote(arquivo, QString::fromLatin1(tipo), pasta.path());
    TabelaDbase t;
    if (!TabelaDbase::abre(pasta.path(), arquivo, &t)) {
        for (int l = 0; l < t.linhas() && l < 64; ++l)
            for (int c = 0; c < t.colunas(); ++c)
                t.valor(l, c);
    }
    PacotePabx p;
    LePacotePabx(pasta.path(), arquivo, true, &p);
    return 0;
}
