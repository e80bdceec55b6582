// quelta-cli chart: the period chart without a screen. The chart is totalled
// as the chart window totals it and written as a spreadsheet with its chart,
// a picture or the bare table.

#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Banco.h"
#include "data/Valores.h"
#include "reports/CsvGrafico.h"
#include "reports/ExcelGrafico.h"
#include "reports/grafico/DesenhoGrafico.h"
#include "reports/GraficoPeriodo.h"
#include "reports/GrfPeriodo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace quelta::cli {
namespace {

using namespace graficos;

const char* const Uso =
    "chart --home DIR --subject ramal|setor|prestadora|tipo --measure quantidade|duracao|custo "
    "--from DATA --to DATA [--entrada] [--class NOME] [--per-day] [--ramal A-B] [--setor A-B] "
    "[--carrier CODIGO] [--style barra|pizza|linha] --out ARQUIVO.xlsx|.png|.csv";

// Prints the reason, the usage and the rules for dates, classes, --per-day and output types, then
// returns SaidaUso.
int usoErrado(const QString& motivo)
{
    QTextStream err(stderr);
    err << "quelta-cli chart: " << motivo << "\n"
        << "uso: quelta-cli " << Uso << "\n"
        << "  DATA dd/mm/aaaa (ou aaaa-mm-dd); --class um item da lista \"Chamadas\" (TODAS, Local, "
           "Regional,\n"
        << "  Celular, DDD, DDI, \"A Cobrar\", Especial e, com --entrada, \"Nao Identificada\"); --per-day "
           "um valor\n"
        << "  por dia em vez de um por período; a saída pelo sufixo: .xlsx planilha com gráfico, .png "
           "figura,\n"
        << "  .csv a tabela.\n";
    return SaidaUso;
}

// Lower case, no accents, no blanks or dashes: "Não Identificada" == "nao-identificada".
QString chave(const QString& texto)
{
    // NFD splits accented letters into a base letter and a combining mark, and the mark is
    // dropped. "Não Identificada" becomes "naoidentificada", and so does "NAO_identificada".
    QString r;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing && !c.isSpace() && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            r += c.toLower();
    return r;
}

// Linear search of the option list; the first option whose key equals the text's key wins, and no
// match gives nullopt.
template <typename E>
std::optional<E> escolha(const QString& texto, const QList<std::pair<const char*, E>>& opcoes)
{
    for (const auto& [nome, valor] : opcoes)
        if (chave(texto) == chave(QString::fromUtf8(nome)))
            return valor;
    return std::nullopt;
}

QDate data(const QString& texto)
{
    // ISO "aaaa-mm-dd" is tried first; anything else goes to DataDeTexto.
    const QDate iso = QDate::fromString(texto.trimmed(), Qt::ISODate);
    return iso.isValid() ? iso : DataDeTexto(texto);
}

// "A-B" or a single code "A".
std::optional<FaixaCodigos> faixa(const QString& texto)
{
    // One to nine digits on each side, blanks allowed around them. "100-199" gives {100,199},
    // "150" gives {150,150}, and "200-100" is refused just below.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9})\\s*)?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 a = m.captured(1).toLongLong();
    const qint64 b = m.captured(2).isEmpty() ? a : m.captured(2).toLongLong();
    if (a > b)
        return std::nullopt;
    return FaixaCodigos{a, b};
}

int chart(const QStringList& argumentos)
{
    QStringList args = argumentos;
    QString assunto, medida, de, ate, classe, ramal, setor, prestadora, estilo, saida;
    // Each value option is taken in turn; the first one found without a value ends the verb with
    // its name.
    const struct
    {
        const char* nome;
        QString* valor;
    } opcoes[] = {{"--subject", &assunto}, {"--measure", &medida},     {"--from", &de},
                  {"--to", &ate},          {"--class", &classe},       {"--ramal", &ramal},
                  {"--setor", &setor},     {"--carrier", &prestadora}, {"--style", &estilo},
                  {"--out", &saida}};
    for (const auto& o : opcoes)
        if (!tiraOpcao(args, QString::fromLatin1(o.nome), o.valor))
            return usoErrado(QStringLiteral("%1 exige um valor.").arg(QString::fromLatin1(o.nome)));
    SelecaoGrafico s;
    s.entrada = tiraFlag(args, QStringLiteral("--entrada"));
    // Grouping by period is the default; --per-day turns it off.
    s.agrupar = !tiraFlag(args, QStringLiteral("--per-day"));
    QString home;
    // --home is taken out so that a non-empty `args` below means an unknown argument. It is then
    // put back so that Sessao::abre finds it in the otherwise empty list.
    if (!tiraOpcao(args, QStringLiteral("--home"), &home))
        return usoErrado(QStringLiteral("--home exige uma pasta."));
    if (!args.isEmpty())
        return usoErrado(QStringLiteral("argumento desconhecido: %1").arg(args.first()));
    if (!home.isEmpty())
        args << QStringLiteral("--home") << home;

    // Because of chave, "Tipo-Chamada", "tipochamada" and "tipo" all select TipoChamada.
    const auto a = escolha<Assunto>(assunto, {{"ramal", Assunto::Ramal},
                                              {"setor", Assunto::Setor},
                                              {"prestadora", Assunto::Prestadora},
                                              {"tipo", Assunto::TipoChamada},
                                              {"tipo chamada", Assunto::TipoChamada}});
    if (!a)
        return usoErrado(assunto.isEmpty() ? QStringLiteral("informe --subject.")
                                           : QStringLiteral("assunto desconhecido: %1").arg(assunto));
    s.assunto = *a;
    const auto m = escolha<Medida>(
        medida, {{"quantidade", Medida::Quantidade}, {"duracao", Medida::Duracao}, {"custo", Medida::Custo}});
    if (!m)
        return usoErrado(medida.isEmpty() ? QStringLiteral("informe --measure.")
                                          : QStringLiteral("medida desconhecida: %1").arg(medida));
    s.medida = *m;
    s.inicio = data(de);
    s.fim = data(ate);
    // When both dates were given, the message names the bad one: the end date if the start parsed,
    // otherwise the start.
    if (!s.inicio.isValid() || !s.fim.isValid())
        return usoErrado(de.isEmpty() || ate.isEmpty()
                             ? QStringLiteral("informe --from e --to.")
                             : QStringLiteral("data inválida: %1").arg(s.inicio.isValid() ? ate : de));
    if (s.inicio > s.fim)
        return usoErrado(QStringLiteral("a data inicial é posterior à final."));
    if (!classe.isEmpty()) {
        std::optional<ClasseChamada> c;
        // Matches the user's text by key against the window's own item list, then converts that
        // item's text. A spelling without accents can therefore still reach ClasseDeTexto.
        for (const QString& item : ItensChamada(true))
            if (chave(item) == chave(classe))
                c = ClasseDeTexto(item);
        if (!c)
            return usoErrado(QStringLiteral("classe desconhecida: %1").arg(classe));
        if (*c == ClasseChamada::NaoIdentificada && !s.entrada)
            return usoErrado(
                QStringLiteral("a classe \"Não Identificada\" é só de chamadas de entrada (--entrada)."));
        s.classe = *c;
    }
    // The assignment inside the condition stores the parsed range in the selection; a nullopt
    // result makes the condition fail.
    if (!ramal.isEmpty() && !(s.ramais = faixa(ramal)))
        return usoErrado(QStringLiteral("faixa de ramais inválida: %1").arg(ramal));
    if (!setor.isEmpty() && !(s.setores = faixa(setor)))
        return usoErrado(QStringLiteral("faixa de setores inválida: %1").arg(setor));
    if (!prestadora.isEmpty()) {
        static const QRegularExpression codigo(QStringLiteral("^\\d{1,4}$"));
        // One to four digits and not zero, so "0" and "0000" are refused; a carrier code of 0
        // means no carrier filter in the checks below.
        if (!codigo.match(prestadora).hasMatch() || prestadora.toInt() == 0)
            return usoErrado(QStringLiteral("código de prestadora inválido: %1").arg(prestadora));
        s.prestadora = prestadora.toInt();
    }
    if (s.entrada && (s.assunto == Assunto::Prestadora || s.prestadora != 0))
        return usoErrado(QStringLiteral("chamadas de entrada não têm prestadora."));
    Estilo e = Estilo::Barra;
    if (!estilo.isEmpty()) {
        const auto x = escolha<Estilo>(
            estilo, {{"barra", Estilo::Barra}, {"pizza", Estilo::Pizza}, {"linha", Estilo::Linha}});
        if (!x)
            return usoErrado(QStringLiteral("estilo desconhecido: %1").arg(estilo));
        e = *x;
    }
    if (saida.isEmpty())
        return usoErrado(QStringLiteral("informe --out ARQUIVO.xlsx, .png ou .csv."));
    // The suffix is compared in lower case, so "OUT.XLSX" is accepted as a spreadsheet.
    const QString sufixo = QFileInfo(saida).suffix().toLower();
    if (sufixo != QLatin1String("xlsx") && sufixo != QLatin1String("png") && sufixo != QLatin1String("csv"))
        return usoErrado(
            QStringLiteral("formato de saída desconhecido \"%1\": use .xlsx, .png ou .csv.").arg(saida));

    // Every option is checked before the database is opened, so usage errors never touch the
    // folder.
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    Mensagens& msg = sessao.mensagens();
    const Banco& banco = sessao.ambiente().banco();
    // A carrier code must exist in tarprest. An invalid result from escalar is taken to mean no
    // such row.
    if (s.prestadora != 0) {
        QVariant nome;
        if (ErroBanco erro = banco.escalar(QStringLiteral("SELECT P_NOME FROM tarprest WHERE P_CODIGO = ?"),
                                           {s.prestadora}, &nome)) {
            msg.mostra(erro.descricao, Mensagens::Icone::Erro);
            return 1;
        }
        if (!nome.isValid())
            return usoErrado(QStringLiteral("prestadora %1 não cadastrada.").arg(s.prestadora));
    }

    DadosGrafico dados;
    if (ErroBanco erro = GraficoPeriodo(banco).calcula(s, &dados)) {
        msg.mostra(erro.descricao, Mensagens::Icone::Erro);
        return 1;
    }
    // No rows, or rows with no series, give the window's "no data" warning and exit 1.
    if (dados.linhas.isEmpty() || dados.semSeries()) {
        msg.mostra(GrfPeriodo::SemDados, Mensagens::Icone::Aviso);
        return 1;
    }

    // The path is made absolute, and that absolute path is what gets written and echoed.
    const QString arquivo = QFileInfo(saida).absoluteFilePath();
    const QString titulo = TituloGrafico(s);
    QString erro;
    if (sufixo == QLatin1String("xlsx")) {
        if (ErroBanco x =
                suExcelGrafico(dados, titulo, s.agrupar ? QLatin1Char('C') : QLatin1Char('L'), e, arquivo))
            erro = x.descricao;
    } else if (sufixo == QLatin1String("csv")) {
        if (ErroBanco x = GravaCsvGrafico(dados, arquivo))
            erro = x.descricao;
    } else {
        DesenhoGrafico::gravaPng(dados, e, titulo, DesenhoGrafico::TamanhoPng, arquivo, &erro);
    }
    // The three writers all report through `erro`; an empty text means the file was written.
    if (!erro.isEmpty()) {
        msg.mostra(erro, Mensagens::Icone::Erro);
        return 1;
    }
    QTextStream(stdout) << "Gráfico gravado: " << arquivo << "\n";
    return 0;
}

const Registrador registro({QStringLiteral("chart"), QString::fromLatin1(Uso), &chart, true});

} // namespace
} // namespace quelta::cli
