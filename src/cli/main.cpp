#include "cli/Verbos.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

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
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quelta"));
    QCoreApplication::setApplicationName(QStringLiteral("Quelta"));
    QStringList args = app.arguments().mid(1);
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
