#include "cli/Verbos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace quelta::cli {

namespace {
QList<Verbo>& tabela()
{
    static QList<Verbo> lista;
    return lista;
}
} // namespace

void registra(const Verbo& verbo)
{
    tabela().append(verbo);
}

const QList<Verbo>& verbos()
{
    return tabela();
}

const Verbo* verbo(const QString& nome)
{
    for (const Verbo& v : tabela())
        if (v.nome == nome)
            return &v;
    return nullptr;
}

} // namespace quelta::cli

namespace {

void uso(FILE* destino)
{
    QTextStream out(destino);
    out << "uso: quelta-cli VERBO [opções]\n\nverbos:\n";
    auto lista = quelta::cli::verbos();
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
    for (const auto& v : lista)
        out << "  " << v.uso << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // Only a verb that paints gets a GUI application (charts are widgets on a
    // scene), and it never opens a screen: the offscreen platform, whatever
    // DISPLAY says.
    const quelta::cli::Verbo* primeiro =
        argc > 1 ? quelta::cli::verbo(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> aplicacao;
    // The verb's options are its own: Qt would take "--style" and others as its.
    int argcQt = 1;
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (primeiro && primeiro->grafico) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Where Qt would put it anyway, made here so it does not warn about it on every run.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QString pasta =
                QDir::tempPath() + QStringLiteral("/runtime-quelta-") + QString::number(getuid());
            if (QDir().mkpath(pasta) &&
                QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner))
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta));
        }
        aplicacao = std::make_unique<QApplication>(argcQt, argv);
    } else {
        aplicacao = std::make_unique<QCoreApplication>(argcQt, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Quelta"));
    QCoreApplication::setApplicationName(QStringLiteral("Quelta"));
    QStringList args = argumentos;
    if (args.isEmpty()) {
        uso(stderr);
        return quelta::cli::SaidaUso;
    }
    const QString nome = args.takeFirst();
    if (nome == QLatin1String("help") || nome == QLatin1String("--help") || nome == QLatin1String("-h")) {
        uso(stdout);
        return 0;
    }
    for (const auto& v : quelta::cli::verbos())
        if (v.nome == nome)
            return v.executa(args);
    QTextStream(stderr) << "quelta-cli: verbo desconhecido: " << nome << "\n";
    uso(stderr);
    return quelta::cli::SaidaUso;
}
