// quelta-cli generate-area: the area generation of a new installation without
// a screen, for scripted installs.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "tariff/GeracaoArea.h"

#include <QTextStream>

namespace quelta::cli {
namespace {

const char* const Uso = "generate-area --home PASTA --area AREA --numl LOCALIDADE";

// Prints the reason and the usage line, and returns SaidaUso so a usage error is told apart from
// the 1 of a failed run.
int usoErrado(const QString& motivo)
{
    QTextStream(stderr) << "quelta-cli generate-area: " << motivo << "\n"
                        << "uso: quelta-cli " << Uso << "\n";
    return SaidaUso;
}

int generateArea(const QStringList& argumentos)
{
    QStringList args = argumentos;
    QString area, numlTexto;
    // The verb's options come out before abre, which removes only --home; anything left after that
    // is an unexpected argument.
    if (!tiraOpcao(args, QStringLiteral("--area"), &area) ||
        !tiraOpcao(args, QStringLiteral("--numl"), &numlTexto))
        return usoErrado(QStringLiteral("--area e --numl exigem um valor"));
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    if (!args.isEmpty())
        return usoErrado(QStringLiteral("argumento inesperado: %1").arg(args.first()));
    bool ok = false;
    // An absent --numl leaves an empty text, so toInt fails and the check below reports it. The
    // folder has already been opened by then.
    const int numl = numlTexto.toInt(&ok);
    if (area.trimmed().isEmpty() || !ok || numl <= 0)
        return usoErrado(QStringLiteral("informe a área e o número da localidade (NUML)"));

    Ambiente& amb = sessao.ambiente();
    QTextStream err(stderr);
    AreaEscolhida escolha;
    // An ErroBanco tests true when the lookup itself failed.
    if (ErroBanco e = ProcuraArea(amb.banco(), area, numl, &escolha)) {
        err << "erro: " << e.descricao << "\n";
        return 1;
    }
    if (!escolha.valida()) {
        // Name the choices, so the script's author can correct the call.
        Registros r;
        // Searches by area alone, with the second filter empty.
        PesquisaAreas(amb.banco(), area, QString(), &r);
        err << "erro: a localidade " << numl << " não tem estações na área " << area.trimmed().toUpper()
            << ".\n";
        if (r.vazio())
            err << "Nenhuma área parecida em taresbr.\n";
        else
            err << "Áreas e localidades possíveis (AREA NUML CIDADE/UF):\n";
        // Lists at most 40 matches. Columns 0, 3, 1 and 2 are printed in the AREA NUML CIDADE/UF
        // order announced just above.
        for (int i = 0; i < r.contagem() && i < 40; ++i)
            err << "  " << r.valor(i, 0).toString() << " " << r.valor(i, 3).toString() << " "
                << r.valor(i, 1).toString() << "/" << r.valor(i, 2).toString() << "\n";
        return 1;
    }
    ResumoGeracao resumo;
    if (ErroBanco e = GeraArea(amb.banco(), amb.pastaPrograma(), escolha, nullptr, &resumo)) {
        // Generation errors go through the environment's handler under the generator's label, not
        // straight to stderr.
        amb.TrataErro(GeradorArea::Rotulo, e);
        return 1;
    }
    QTextStream out(stdout);
    out << "Geração de Área concluída com sucesso: área " << escolha.area << ", " << escolha.cidade << "/"
        << escolha.uf << " (localidade " << escolha.numl << ").\n"
        << resumo.prefixosNacionais << " prefixos nacionais, " << resumo.prefixosLocais
        << " prefixos locais.\n";
    // A failed MATPREST copy is only a warning: the exit code stays 0.
    if (resumo.copiouMatprest)
        out << "MATPREST.DBF copiado para PREST.DBF: as prestadoras são carregadas na próxima verificação de "
               "pacotes.\n";
    if (!resumo.falhaMatprest.isEmpty())
        err << "aviso: " << resumo.falhaMatprest << "\n";
    return 0;
}

// Registers the verb's name, help line and entry point with the verb table.
const Registrador
    registro({QStringLiteral("generate-area"),
              QStringLiteral("generate-area --home PASTA --area AREA --numl LOCALIDADE   gera os "
                             "prefixos da área da empresa"),
              &generateArea});

} // namespace
} // namespace quelta::cli
