/*
 * Keeps the period chart window's controls as plain text and turns them into a `SelecaoGrafico`
 * for `GraficoPeriodo`. `abre` sets the opening values, and `escolheSentido` adjusts class,
 * carrier, subject and period when the direction changes. `gera` completes the dates, may ask
 * about long per-day ranges, computes the chart and reports the outcome through `Mensagens`. The
 * result stays in `m_dados` and `m_erro`, which `dados`, `erro`, `tituloExcel` and `orientacao`
 * read afterwards.
 */
#include "reports/GrfPeriodo.h"

#include "data/Banco.h"
#include "data/Mensagens.h"
#include "data/Relogio.h"
#include "data/Valores.h"

#include <cmath>

namespace quelta::graficos {

const QString GrfPeriodo::DetalheInicial = QStringLiteral("Click na Coluna para obter detalhes...");
const QString GrfPeriodo::SemDados = QStringLiteral("Não há dados para esta seleção.");
const QString GrfPeriodo::PerguntaDias =
    QStringLiteral("A seleção com mais de 7 dias pode não ficar legível.\r\nConfirma os dados ?");
const QString GrfPeriodo::FalhaGrafico = QStringLiteral("O gráfico não pode ser impresso");

namespace {

std::optional<FaixaCodigos> faixa(const QString& inicio, const QString& fim)
{
    // Bounds count only when both boxes hold text.
    if (inicio.trimmed().isEmpty() || fim.trimmed().isEmpty())
        return std::nullopt;
    // Both bounds drop any fractional part toward zero, so a value read as 12.9 becomes 12.
    return FaixaCodigos{qint64(std::trunc(ConverteNumero(inicio))), qint64(std::trunc(ConverteNumero(fim)))};
}

QString texto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

GrfPeriodo::GrfPeriodo(const Banco& banco, Mensagens& mensagens, const Relogio& relogio)
    : m_banco(banco), m_mensagens(mensagens), m_relogio(relogio)
{
}

ErroBanco GrfPeriodo::prestadoras(QList<std::pair<int, QString>>* itens) const
{
    itens->clear();
    // Code 0 comes first because `selecao` and `calcula` treat a carrier of 0 as no carrier
    // filter.
    itens->append({0, QStringLiteral("TODAS")});
    Registros r;
    if (ErroBanco e =
            m_banco.consulta(QStringLiteral("SELECT P_CODIGO, P_NOME FROM tarprest ORDER BY P_NOME"), {}, &r))
        return e;
    for (const QVariantList& l : r.linhas())
        itens->append({l.at(0).toInt(), l.at(1).toString()});
    return {};
}

void GrfPeriodo::abre()
{
    // Both dates are set to today, so the opening chart covers a single day.
    dtIni = dtFim = texto(m_relogio.hoje());
    assunto = TextoAssunto(Assunto::Setor);
}

ErroBanco GrfPeriodo::escolheSentido(bool paraEntrada)
{
    entrada = paraEntrada;
    // A class the new direction's list lacks is reset to "TODAS", so `selecao` can still read it.
    if (!ItensChamada(entrada).contains(chamada))
        chamada = TextoClasse(ClasseChamada::Todas);
    // Incoming calls have no carrier.
    if (entrada) {
        prestadora = 0;
        // The carrier subject is moved to "Setor" here because `calcula` would refuse it for
        // incoming calls.
        if (assunto == TextoAssunto(Assunto::Prestadora))
            assunto = TextoAssunto(Assunto::Setor);
    }
    QDate primeira, ultima;
    // If this query fails, direction, class and carrier have already changed but the dates keep
    // their old text.
    if (ErroBanco e = GraficoPeriodo(m_banco).periodoTabela(entrada, &primeira, &ultima))
        return e;
    if (primeira.isValid() && ultima.isValid()) {
        dtIni = texto(primeira);
        dtFim = texto(ultima);
    }
    return {};
}

bool GrfPeriodo::completaData(QString* caixa) const
{
    const std::optional<QString> completa = ValidaData(*caixa, m_relogio.hoje());
    if (!completa)
        return false;
    *caixa = *completa;
    return true;
}

bool GrfPeriodo::vaiParaInicio(const QString& textoInicio)
{
    return ConverteNumero(textoInicio) == 0;
}

std::optional<SelecaoGrafico> GrfPeriodo::selecao() const
{
    SelecaoGrafico s;
    s.entrada = entrada;
    const auto classe = ClasseDeTexto(chamada);
    const auto a = AssuntoDeTexto(assunto);
    const auto m = MedidaDeTexto(tipo);
    s.inicio = DataDeTexto(dtIni);
    s.fim = DataDeTexto(dtFim);
    if (!classe || !a || !m || !s.inicio.isValid() || !s.fim.isValid())
        return std::nullopt;
    s.classe = *classe;
    s.assunto = *a;
    s.medida = *m;
    s.agrupar = agrupar;
    s.ramais = faixa(ramalIni, ramalFim);
    s.setores = faixa(setorIni, setorFim);
    s.prestadora = entrada ? 0 : prestadora;
    return s;
}

GrfPeriodo::Geracao GrfPeriodo::gera()
{
    m_erro = {};
    for (QString* caixa : {&dtIni, &dtFim}) {
        if (caixa->trimmed().isEmpty())
            continue;
        // A failure on the end date leaves the start box already completed. Blank boxes are
        // skipped here, and `selecao` later stops on them as Incompleto.
        if (!completaData(caixa)) {
            m_dados = DadosGrafico();
            m_mensagens.mostra(QStringLiteral("Data Invalida."), Mensagens::Icone::Aviso);
            return Geracao::DataInvalida;
        }
    }
    const QDate inicio = DataDeTexto(dtIni), fim = DataDeTexto(dtFim);
    // The question only comes up per day and beyond 7 days: 01/12 to 09/12 is 8 days and asks,
    // while 01/12 to 08/12 does not. Cancelling returns before `m_dados` is cleared, so the old
    // chart stays.
    if (!agrupar && inicio.isValid() && fim.isValid() && inicio.daysTo(fim) > 7 &&
        !m_mensagens.pergunta(PerguntaDias))
        return Geracao::Cancelado;

    // The chart is cleared before the selection check, so Incompleto leaves an empty chart.
    m_dados = DadosGrafico();
    const std::optional<SelecaoGrafico> s = selecao();
    if (!s || !estiloEscolhido())
        return Geracao::Incompleto;

    m_mensagens.ocupado(true);
    DadosGrafico novos;
    // The result is built in `novos` and moved only on success, so failure and no data both leave
    // `m_dados` empty.
    m_erro = GraficoPeriodo(m_banco).calcula(*s, &novos);
    m_mensagens.ocupado(false);
    if (m_erro) {
        m_mensagens.mostra(FalhaGrafico, Mensagens::Icone::Erro);
        return Geracao::Falhou;
    }
    // A grouped chart always has its period row, so only a per-day chart with no stored days
    // reaches this.
    if (novos.linhas.isEmpty()) {
        m_mensagens.mostra(SemDados, Mensagens::Icone::Informacao);
        return Geracao::SemDados;
    }
    m_dados = std::move(novos);
    return Geracao::Gerado;
}

QString GrfPeriodo::tituloExcel() const
{
    return TituloGrafico(m_dados.selecao);
}

QChar GrfPeriodo::orientacao() const
{
    // The result depends on the chart last generated, not on the current `agrupar` box, so the
    // export matches what is shown.
    return m_dados.selecao.agrupar ? QLatin1Char('C') : QLatin1Char('L');
}

QString TituloGrafico(const SelecaoGrafico& s)
{
    // An invalid date gives empty text in the title.
    return QStringLiteral("Chamadas de %1 - %2, Período %3 a %4, Assunto: %5, Totalizado: %6")
        .arg(s.entrada ? QStringLiteral("entrada") : QStringLiteral("saída"), TextoClasse(s.classe),
             texto(s.inicio), texto(s.fim), TextoAssunto(s.assunto), TextoMedida(s.medida));
}

} // namespace quelta::graficos
