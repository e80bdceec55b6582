/*
 * Generates the PABX model .dbf files from a text file into a destination folder, the verb's two
 * positional arguments, and prints each entry GeraModelosPabx reports, one per line.
 */
#include "capture/ModelosPabx.h"
#include "cli/Verbos.h"

#include <QTextStream>

#include <cstdio>

namespace {

int modelos(const QStringList& args)
{
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: quelta-cli modelos ARQUIVO_TEXTO PASTA_DESTINO\n";
        return quelta::cli::SaidaUso;
    }
    QStringList gerados;
    if (quelta::ErroBanco e = quelta::GeraModelosPabx(args.at(0), args.at(1), &gerados)) {
        err << e.descricao << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString& g : gerados)
        out << g << "\n";
    return 0;
}

const quelta::cli::Registrador
    registro({QStringLiteral("modelos"),
              QStringLiteral("modelos ARQUIVO_TEXTO PASTA  grava os modelos de PABX (.dbf)"), &modelos});

} // namespace
