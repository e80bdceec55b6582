/*
 * Implements the "report" command-line verb, which renders one saved report definition to a PDF,
 * RTF or CSV file. It first checks the arguments: the repeated --set values, the --out file, and
 * the single report name. Only then does it open a Sessao. The values are handed to MotorRelatorio
 * as numbered formulas. Any value the report definition does not declare draws a warning before
 * the engine writes the file.
 */
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "reports/Definicao.h"
#include "reports/MotorRelatorio.h"
#include "reports/desenho/Pintor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace quelta::cli {

namespace {

using relatorios::MotorRelatorio;

int report(const QStringList& argumentos)
{
    QStringList args = argumentos;
    MensagensCli erros;
    QStringList valores;
    // Collects every --set in order. The loop ends when tiraOpcao yields an empty value.
    for (;;) {
        QString v;
        if (!tiraOpcao(args, QStringLiteral("--set"), &v)) {
            erros.mostra(QStringLiteral("--set exige Nome=Valor."), Mensagens::Icone::Erro);
            return SaidaUso;
        }
        if (v.isEmpty())
            break;
        // An index of -1 (no '=') or 0 (empty name, as in "=5") is rejected; "Ramal=12" has '=' at
        // 5 and passes.
        if (v.indexOf(QLatin1Char('=')) <= 0) {
            erros.mostra(QStringLiteral("--set exige Nome=Valor: %1").arg(v), Mensagens::Icone::Erro);
            return SaidaUso;
        }
        valores << v;
    }
    QString saida;
    if (!tiraOpcao(args, QStringLiteral("--out"), &saida) || saida.isEmpty()) {
        erros.mostra(QStringLiteral("--out exige o arquivo a gravar (.pdf, .rtf ou .csv)."), Mensagens::Icone::Erro);
        return SaidaUso;
    }
    // The output suffix is lowercased before matching, so "saida.PDF" selects Pdf.
    const QString extensao = QFileInfo(saida).suffix().toLower();
    MotorRelatorio::Destino destino;
    if (extensao == QLatin1String("pdf"))
        destino = MotorRelatorio::Destino::Pdf;
    else if (extensao == QLatin1String("rtf"))
        destino = MotorRelatorio::Destino::Rtf;
    else if (extensao == QLatin1String("csv"))
        destino = MotorRelatorio::Destino::Csv;
    else {
        erros.mostra(QStringLiteral("formato de saída desconhecido \"%1\": use .pdf, .rtf ou .csv.").arg(saida),
                     Mensagens::Icone::Erro);
        return SaidaUso;
    }

    Sessao sessao;
    // --home is taken before the name, which must be the one argument left.
    QStringList resto = args;
    QString home;
    // --home leaves only the copy: args keeps it so Sessao::abre still sees the folder.
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home)) {
        erros.mostra(QStringLiteral("--home exige uma pasta."), Mensagens::Icone::Erro);
        return SaidaUso;
    }
    if (resto.size() != 1 || resto.first().startsWith(QLatin1Char('-'))) {
        erros.mostra(QStringLiteral("informe um relatório, por exemplo rp_saida_det_ramal."), Mensagens::Icone::Erro);
        return SaidaUso;
    }
    QString nome = resto.first();
    // "vendas.RPT" becomes "vendas", and ".rpt" is appended again when the engine is given the
    // file.
    if (nome.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        nome.chop(4);
    // A name, never a path: the definitions live in the data folder.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!valido.match(nome).hasMatch()) {
        erros.mostra(QStringLiteral("nome de relatório inválido: %1").arg(resto.first()), Mensagens::Icone::Erro);
        return SaidaUso;
    }
    // The name is removed in its original spelling, leaving only options for the session.
    args.removeAll(resto.first());
    if (!sessao.abre(args))
        return 1;

    Ambiente& ambiente = sessao.ambiente();
    relatorios::ApresentacaoArquivos apresentacao;
    MotorRelatorio motor(ambiente, apresentacao);
    motor.DefineArquivo(nome + QStringLiteral(".rpt"));
    // Slots follow --set order from 1; a name given twice takes two slots.
    int slot = 1;
    for (const QString& v : valores)
        motor.DefineFormula(slot++, MotorRelatorio::formulaTexto(v.section(QLatin1Char('='), 0, 0).trimmed(),
                                                                 v.section(QLatin1Char('='), 1)));
    // A value the report does not know is most likely a typo: say so.
    relatorios::Definicao definicao;
    QString erroDefinicao;
    // The check runs only when the definition exists and parses; otherwise there is no warning and
    // executa deals with the file. Titulo is exempt from it.
    if (QFileInfo(motor.arquivo()).isFile() && relatorios::Definicao::le(motor.arquivo(), &definicao, &erroDefinicao)) {
        for (const QString& v : valores) {
            const QString n = v.section(QLatin1Char('='), 0, 0).trimmed();
            if (!definicao.valor(n) && n.compare(QLatin1String("Titulo"), Qt::CaseInsensitive) != 0)
                sessao.mensagens().mostra(QStringLiteral("o relatório %1 não usa o valor %2.").arg(nome, n),
                                          Mensagens::Icone::Aviso);
        }
    }
    if (!motor.executa(destino, QFileInfo(saida).absoluteFilePath()))
        return 1;
    QTextStream(stdout) << "Relatório gravado: " << QFileInfo(saida).absoluteFilePath() << "\n";
    return 0;
}

// Registers at static initialisation; the true flag makes main run this verb under an offscreen
// QApplication.
const Registrador registro(
    {QStringLiteral("report"),
     QStringLiteral("report --home PASTA NOME [--set Nome=Valor]... --out ARQUIVO.pdf|.rtf|.csv   gera um relatório"),
     &report, true});

} // namespace

} // namespace quelta::cli
