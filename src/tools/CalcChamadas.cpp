/*
 * Batch repricing window logic. abre reads the period of the stored outgoing calls and the carrier
 * list. filtro turns the typed boxes into a FiltroRecalculo. calcular takes totals, reprices and
 * takes totals again through RecalculoChamadas to fill the grid's two columns. Database errors go
 * to RelatorErros with a label of the form name plus an event name. Refused boxes are shown as
 * messages and named in m_foco. m_executando and the busy flag of Mensagens bracket one run.
 */
#include "tools/CalcChamadas.h"

#include "data/Banco.h"
#include "data/Registros.h"
#include "data/TrataErro.h"
#include "data/Valores.h"

namespace quelta {

const QString CalcChamadas::Titulo = QStringLiteral("Calcula Chamadas");
const QString CalcChamadas::Sucesso = QStringLiteral("Recalculo efetuado com sucesso.");

namespace {

const QString Rotulo = QStringLiteral("frmCalcChamadas - ");

} // namespace

CalcChamadas::CalcChamadas(Banco& banco, RelatorErros& erros)
    : m_banco(banco), m_erros(erros), m_motor(banco), m_recalculo(banco, m_motor)
{
    // Entry 0 is "TODAS" with code 0, so the index prestadora == 0 means no carrier filter even
    // before abre runs.
    m_prestadoras = {{QStringLiteral("TODAS"), 0}};
}

QString CalcChamadas::formataTotal(const std::optional<Money>& valor)
{
    return valor ? valor->toDisplay(2) : QString();
}

void CalcChamadas::abre()
{
    Registros datas;
    // A failed query is reported and leaves dataInicial and dataFinal as they were; only a result
    // with rows overwrites them.
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT MIN(DATA), MAX(DATA) FROM chamsai"), {}, &datas)) {
        m_erros.TrataErro(Rotulo + QStringLiteral("Form_Load"), e);
    } else if (!datas.vazio()) {
        dataInicial = DataDoBanco(datas.valor(0, 0)).toString(QStringLiteral("dd/MM/yyyy"));
        dataFinal = DataDoBanco(datas.valor(0, 1)).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Reset before the query so a reopen does not append the carriers twice; if the query fails,
    // the list holds only "TODAS".
    m_prestadoras = {{QStringLiteral("TODAS"), 0}};
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT P_CODIGO, P_NOME FROM tarprest ORDER BY P_NOME"), {}, &r)) {
        m_erros.TrataErro(Rotulo + QStringLiteral("CarregaCombo"), e);
    } else {
        // Columns are P_CODIGO then P_NOME, so at(1) is the name and at(0) the code.
        for (const QVariantList& l : r.linhas())
            m_prestadoras.append({l.at(1).toString(), l.at(0).toInt()});
    }
    // With every group unticked, calcular refuses until the user ticks one.
    prestadora = 0;
    grupos.fill(false);
    for (int g = 0; g < GrupoChamada::Quantidade; ++g) {
        m_original[g].clear();
        m_calculado[g].clear();
    }
}

bool CalcChamadas::filtro(FiltroRecalculo* f, QString* mensagem, QString* campo) const
{
    *f = FiltroRecalculo();
    // An empty or unparseable box gives an invalid date, which is refused with that box named for
    // focus.
    f->inicio = DataDeTexto(dataInicial);
    if (!f->inicio.isValid()) {
        *mensagem = QStringLiteral("Favor informar Data Inicial.");
        *campo = QStringLiteral("txtDtIni");
        return false;
    }
    f->fim = DataDeTexto(dataFinal);
    if (!f->fim.isValid()) {
        *mensagem = QStringLiteral("Favor informar Data Final.");
        *campo = QStringLiteral("txtDtFim");
        return false;
    }
    // An empty time box leaves that end of the day open.
    const struct
    {
        const QString& texto;
        QString* destino;
        const char* mensagem;
        const char* campo;
    } horas[] = {{horaInicial, &f->horaInicio, "Favor informar a Hora Inicial.", "txtHoraIni"},
                 {horaFinal, &f->horaFim, "Favor informar a Hora Final.", "txtHorafim"}};
    for (const auto& h : horas) {
        if (h.texto.trimmed().isEmpty())
            continue;
        const std::optional<QString> hhmm = horaHHMM(h.texto);
        if (!hhmm) {
            *mensagem = QString::fromUtf8(h.mensagem);
            *campo = QString::fromLatin1(h.campo);
            return false;
        }
        *h.destino = *hhmm;
    }
    // Index 0 ("TODAS") and an index outside the list leave f->prestadora as FiltroRecalculo() set
    // it.
    if (prestadora > 0 && prestadora < m_prestadoras.size())
        f->prestadora = m_prestadoras.at(prestadora).codigo;
    // Example: grupos = {true, false, true, ...} adds ids 0 and 2, in group order.
    for (int g = 0; g < GrupoChamada::Quantidade; ++g)
        if (grupos[g])
            f->grupos << GrupoChamada::Id(g);
    // Without a group the selection would take every class, collect calls included.
    if (f->grupos.isEmpty()) {
        *mensagem = QStringLiteral("Favor informar o Tipo Ligação.");
        *campo = QStringLiteral("chkLocal");
        return false;
    }
    return true;
}

bool CalcChamadas::calcular(Progresso* progresso)
{
    if (m_executando)
        return false;
    // Cleared first so a refusal or failure never shows the previous run's focus or result.
    m_foco.clear();
    m_resultado = {};
    FiltroRecalculo f;
    QString mensagem;
    if (!filtro(&f, &mensagem, &m_foco)) {
        m_erros.mensagens().mostra(mensagem, Mensagens::Icone::Erro);
        return false;
    }
    Mensagens& m = m_erros.mensagens();
    // The destructor clears the busy flag and m_executando on every return below, the error
    // returns included.
    struct Ocupado
    {
        Mensagens& m;
        bool& executando;
        ~Ocupado()
        {
            m.ocupado(false);
            executando = false;
        }
    } ocupado{m, m_executando};
    m_executando = true;
    m.ocupado(true);

    const QString rotulo = Rotulo + QStringLiteral("Calcular");
    TotaisRecalculo antes;
    // If this fails, the grid keeps the texts of the previous run.
    if (ErroBanco e = m_recalculo.totais(f, &antes)) {
        m.ocupado(false);
        m_erros.TrataErro(rotulo, e);
        return false;
    }
    for (int g = 0; g < GrupoChamada::Quantidade; ++g) {
        m_original[g] = formataTotal(antes[g]);
        // The calculated column reads "0,00" until the second totals succeed, so a failed
        // repricing shows the originals beside zeros.
        m_calculado[g] = QStringLiteral("0,00");
    }
    if (ErroBanco e = m_recalculo.recalcula(f, progresso, &m_resultado)) {
        m.ocupado(false);
        m_erros.TrataErro(rotulo, e);
        return false;
    }
    TotaisRecalculo depois;
    // Same filter as the first totals, so both columns cover the same selection of calls.
    if (ErroBanco e = m_recalculo.totais(f, &depois)) {
        m.ocupado(false);
        m_erros.TrataErro(rotulo, e);
        return false;
    }
    for (int g = 0; g < GrupoChamada::Quantidade; ++g)
        m_calculado[g] = formataTotal(depois[g]);
    // Busy is taken off before the success message; the guard clears it again on return.
    m.ocupado(false);
    m.mostra(Sucesso, Mensagens::Icone::Informacao);
    return true;
}

} // namespace quelta
