// quelta-cli compare: the carrier price simulator from the command line. One
// JSON line per band and carrier, cheapest first within a band, keys in a
// fixed order.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Banco.h"
#include "data/Valores.h"
#include "tools/CalculaChamada.h"

#include <QTextStream>

namespace quelta::cli {
namespace {

const char* const Uso = "compare --home DIR (--numl NUML [--mobile] | --country PAIS [--area AREA]) "
                        "[--day util|sabado|domingo|feriado] [--hour H | --all-hours]";

// Prints the reason, the usage and the meaning of NUML, PAIS, AREA and the defaults, then returns
// SaidaUso.
int usoErrado(const QString& motivo)
{
    QTextStream(stderr) << "quelta-cli compare: " << motivo << "\n"
                        << "uso: quelta-cli " << Uso << "\n"
                        << "  NUML a localidade de destino (uma cidade com estações), PAIS e AREA como em tarcddi;\n"
                        << "  sem --day, o tipo do dia de hoje; sem --hour, a faixa da hora atual.\n";
    return SaidaUso;
}

int executa(const QStringList& argumentosOriginais)
{
    QStringList argumentos = argumentosOriginais;
    // `argumentos` is kept whole for Sessao::abre, which removes --home; `resto` loses each
    // recognised option so leftovers can be reported.
    QStringList resto = argumentos;
    QString home, numl, pais, area, dia, hora;
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home) || !tiraOpcao(resto, QStringLiteral("--numl"), &numl) ||
        !tiraOpcao(resto, QStringLiteral("--country"), &pais) || !tiraOpcao(resto, QStringLiteral("--area"), &area) ||
        !tiraOpcao(resto, QStringLiteral("--day"), &dia) || !tiraOpcao(resto, QStringLiteral("--hour"), &hora))
        return usoErrado(QStringLiteral("opção sem valor"));
    const bool celular = tiraFlag(resto, QStringLiteral("--mobile"));
    const bool todas = tiraFlag(resto, QStringLiteral("--all-hours"));
    if (!resto.isEmpty())
        return usoErrado(QStringLiteral("argumento inesperado: %1").arg(resto.first()));
    // Exactly one destination kind is allowed: giving both --numl and --country, or neither, is
    // refused.
    if (numl.isEmpty() == pais.isEmpty())
        return usoErrado(QStringLiteral("informe --numl ou --country (um dos dois)"));
    if (!pais.isEmpty() && celular)
        return usoErrado(QStringLiteral("--mobile vale só para --numl"));
    if (!numl.isEmpty() && !area.isEmpty())
        return usoErrado(QStringLiteral("--area vale só para --country"));
    bool ok = true;
    // `ok` stays true when --numl is absent, and `destino` is then 0 and not used. "12a" fails
    // here.
    const int destino = numl.isEmpty() ? 0 : numl.toInt(&ok);
    if (!ok)
        return usoErrado(QStringLiteral("localidade inválida: %1").arg(numl));
    const QStringList dias = {QStringLiteral("util"), QStringLiteral("sabado"), QStringLiteral("domingo"),
                              QStringLiteral("feriado")};
    // The index follows the list order util, sabado, domingo, feriado, so "Sabado" gives 1. An
    // accented "sábado" is refused, and -1 keeps the day set on activation.
    const int indiceDia = dia.isEmpty() ? -1 : int(dias.indexOf(dia.toLower()));
    if (!dia.isEmpty() && indiceDia < 0)
        return usoErrado(QStringLiteral("dia inválido: %1").arg(dia));
    if (!hora.isEmpty() && todas)
        return usoErrado(QStringLiteral("--hour e --all-hours não se combinam"));
    // `ok` is reused from the NUML check. A value of -1 keeps the hour band set on activation.
    const int h = hora.isEmpty() ? -1 : hora.toInt(&ok);
    if (!hora.isEmpty() && (!ok || h < 0 || h > 23))
        return usoErrado(QStringLiteral("hora inválida: %1").arg(hora));

    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    QTextStream err(stderr);
    Ambiente& ambiente = sessao.ambiente();
    // The window's own logic: its defaults on activation, its checks, its comparison.
    CalculaChamada calcula(ambiente.banco(), ambiente.erros(), ambiente.relogio());
    // abre and ativa come first so that the overrides below are not replaced by the defaults that
    // activation sets.
    calcula.abre();
    calcula.ativa();
    if (indiceDia >= 0)
        calcula.dia = indiceDia;
    if (h >= 0)
        calcula.faixa = h;
    calcula.todosHorarios = todas;
    calcula.celular = celular;
    calcula.internacional = !pais.isEmpty();
    if (calcula.internacional) {
        // A case-insensitive exact match against the window's list; the list's own spelling is
        // stored in `pais`.
        const auto p = std::find_if(calcula.paises().cbegin(), calcula.paises().cend(),
                                    [&pais](const QString& x) { return x.compare(pais, Qt::CaseInsensitive) == 0; });
        if (p == calcula.paises().cend()) {
            err << "quelta-cli compare: país não encontrado: " << pais << "\n";
            return 1;
        }
        calcula.pais = *p;
        if (!area.isEmpty()) {
            // The `!calcula.ddiNum` test keeps the first matching area. A ddiNum still zero
            // afterwards means the area was not found.
            for (const CalculaChamada::Item& a : calcula.areas(calcula.pais))
                if (a.texto.compare(area, Qt::CaseInsensitive) == 0 && !calcula.ddiNum)
                    calcula.ddiNum = a.codigo;
            if (!calcula.ddiNum) {
                err << "quelta-cli compare: área não encontrada em " << calcula.pais << ": " << area << "\n";
                return 1;
            }
        }
    } else {
        // The city's state as the window's lists pair them: the state of its stations.
        QVariant uf;
        // Takes the UF of the first station in DDD, ESTACAO order. No row leaves `uf` null, and
        // that case ends with exit 0 and no results.
        if (ErroBanco e = ambiente.banco().escalar(
                QStringLiteral("SELECT UF FROM taresbr WHERE NUML = ? ORDER BY DDD, ESTACAO"), {destino}, &uf)) {
            err << "quelta-cli compare: " << e.descricao << "\n";
            return 1;
        }
        if (uf.isNull()) {
            err << "quelta-cli compare: a localidade " << destino << " não tem estações: nenhum resultado\n";
            return 0;
        }
        calcula.ufDestino = uf.toString();
        calcula.numlDestino = destino;
    }
    // When calcular refuses the inputs the verb exits 1 without printing anything of its own.
    if (!calcula.calcular())
        return 1;
    // An empty result is reported but is not a failure: the exit code stays 0.
    if (calcula.resultado().isEmpty())
        err << "quelta-cli compare: nenhuma prestadora atende este destino\n";
    QTextStream out(stdout);
    for (const FaixaSimulada& f : calcula.resultado()) {
        for (const LinhaComparacao& l : SimuladorChamada::ordena(f)) {
            // Example output:
            // {"faixa":"…","prestadora":21,"nome":"…","valor":"0.1234","economia":"","melhor":true}.
            // The value has four decimals, the saving two or an empty string, and melhor is a JSON
            // boolean.
            out << "{\"faixa\":" << TextoJson(f.texto()) << ",\"prestadora\":" << l.preco.prestadora
                << ",\"nome\":" << TextoJson(l.preco.nome) << ",\"valor\":\"" << l.preco.valor.toString(4) << "\""
                << ",\"economia\":\"" << (l.economia ? l.economia->toString(2) : QString()) << "\""
                << ",\"melhor\":" << (l.melhor ? "true" : "false") << "}\n";
        }
    }
    // Flushed before returning, so the whole output is written out.
    out.flush();
    return 0;
}

Registrador registro({QStringLiteral("compare"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
