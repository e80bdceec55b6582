// quelta-cli recalc: batch repricing of stored outgoing calls, as the
// "Recalcular Chamadas" window does it, ending with its totals table.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Valores.h"
#include "tariff/MotorTarifa.h"
#include "tools/RecalculoChamadas.h"

#include <QTextStream>

namespace quelta::cli {
namespace {

// Usage synopsis shared by the error message and the registry entry.
const char* const Uso = "recalc --home DIR --from DATA --to DATA [--hours HHMM-HHMM] [--carrier CODIGO] "
                        "--groups local,regional,celular,ddd,ddi,especial";

int usoErrado(const QString& motivo)
{
    QTextStream(stderr) << "quelta-cli recalc: " << motivo << "\n"
                        << "uso: quelta-cli " << Uso << "\n"
                        << "  DATA dd/mm/aaaa, dd/mm/aa ou aaaa-mm-dd; as duas datas e as duas horas entram;\n"
                        << "  --groups escolhe os tipos de ligação (separados por vírgula).\n";
    return SaidaUso;
}

// Tries ISO aaaa-mm-dd first, then DataDeTexto for the dd/mm forms. Empty text yields an invalid
// date, which the checks below reject.
QDate leData(const QString& texto)
{
    const QDate iso = QDate::fromString(texto.trimmed(), Qt::ISODate);
    return iso.isValid() ? iso : DataDeTexto(texto.trimmed());
}

// A total as the machine reads it: four places and a point; empty with no call at all.
QString total(const std::optional<Money>& valor)
{
    // A group with no value in the totals prints an empty field rather than zero.
    return valor ? valor->toString(4) : QString();
}

int executa(const QStringList& argumentosOriginais)
{
    // argumentos stays whole for Sessao::abre; resto is consumed by the parsing.
    QStringList argumentos = argumentosOriginais;
    // Every argument is checked before the folder is opened.
    QStringList resto = argumentos;
    QString home, de, ate, horas, prestadora, grupos;
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home))
        return usoErrado(QStringLiteral("--home exige uma pasta"));
    // Each of these options may be absent; tiraOpcao returns false only for one given without a
    // value.
    if (!tiraOpcao(resto, QStringLiteral("--from"), &de) || !tiraOpcao(resto, QStringLiteral("--to"), &ate) ||
        !tiraOpcao(resto, QStringLiteral("--hours"), &horas) ||
        !tiraOpcao(resto, QStringLiteral("--carrier"), &prestadora) ||
        !tiraOpcao(resto, QStringLiteral("--groups"), &grupos))
        return usoErrado(QStringLiteral("opção sem valor"));
    if (!resto.isEmpty())
        return usoErrado(QStringLiteral("argumento inesperado: %1").arg(resto.first()));

    FiltroRecalculo filtro;
    filtro.inicio = leData(de);
    filtro.fim = leData(ate);
    // The emptiness test makes --from and --to required, not just well-formed.
    if (de.isEmpty() || !filtro.inicio.isValid())
        return usoErrado(QStringLiteral("data inicial inválida: %1").arg(de));
    if (ate.isEmpty() || !filtro.fim.isValid())
        return usoErrado(QStringLiteral("data final inválida: %1").arg(ate));
    if (!horas.isEmpty()) {
        // "0800-1800" splits into two parts, each checked by horaHHMM. "08001800" or "08-00-18" do
        // not give exactly two parts and are rejected.
        const QStringList partes = horas.split(QLatin1Char('-'));
        const std::optional<QString> inicio = partes.size() == 2 ? horaHHMM(partes.at(0)) : std::nullopt;
        const std::optional<QString> fim = partes.size() == 2 ? horaHHMM(partes.at(1)) : std::nullopt;
        if (!inicio || !fim)
            return usoErrado(QStringLiteral("horas inválidas: %1").arg(horas));
        filtro.horaInicio = *inicio;
        filtro.horaFim = *fim;
    }
    if (!prestadora.isEmpty()) {
        bool ok = false;
        // Non-numeric text, zero and negative codes are all refused.
        filtro.prestadora = prestadora.toInt(&ok);
        if (!ok || filtro.prestadora <= 0)
            return usoErrado(QStringLiteral("prestadora inválida: %1").arg(prestadora));
    }
    // Empty pieces are skipped and repeats kept once: "local,,local,ddd" yields two groups.
    for (const QString& chave : grupos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const GrupoChamada* g = grupoPorChave(chave);
        if (!g)
            return usoErrado(QStringLiteral("grupo desconhecido: %1").arg(chave));
        if (!filtro.grupos.contains(g->id))
            filtro.grupos << g->id;
    }
    if (filtro.grupos.isEmpty())
        return usoErrado(QStringLiteral("--groups exige ao menos um grupo"));

    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    QTextStream err(stderr);
    Banco& banco = sessao.ambiente().banco();
    MotorTarifa motor(banco);
    RecalculoChamadas recalculo(banco, motor);
    TotaisRecalculo antes, depois;
    RecalculoChamadas::Resultado feito;
    // Totals before, the recalculation, then totals after, each step only if the previous one
    // succeeded. On error, feito.lidas tells how far the recalculation got.
    ErroBanco e = recalculo.totais(filtro, &antes);
    if (!e)
        e = recalculo.recalcula(filtro, nullptr, &feito);
    if (!e)
        e = recalculo.totais(filtro, &depois);
    if (e) {
        err << "quelta-cli recalc: " << e.descricao << "\n";
        if (feito.lidas > 0)
            err << "quelta-cli recalc: " << feito.lidas << " chamada(s) recalculada(s) antes do erro\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "Tipo Ligação\tValor Original\tValor Calculado\n";
    // Every group from gruposChamada is listed in its order, including groups outside the filter.
    for (const GrupoChamada& g : gruposChamada())
        out << g.nome << '\t' << total(antes[g.id]) << '\t' << total(depois[g.id]) << '\n';
    // Standard output is flushed before the count goes to standard error, so on a shared terminal
    // the table comes first.
    out.flush();
    err << "quelta-cli recalc: " << feito.lidas << " chamada(s) recalculada(s)\n";
    return 0;
}

Registrador registro({QStringLiteral("recalc"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
