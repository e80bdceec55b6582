/*
 * Price simulator window logic over the database and SimuladorChamada. abre loads the state and
 * country lists. ativa picks today's day type, the current hour's band and the company's city as
 * origin. calcular checks the choices origin first, then destination, and asks the simulator to
 * compare one band or all 24. titulos, larguras, tabela and colunaMelhor read m_resultado and
 * m_todas, so they follow the last calcular that got past its checks.
 */
#include "tools/CalculaChamada.h"

#include "app/Principal.h"
#include "data/Banco.h"
#include "data/Relogio.h"
#include "data/TrataErro.h"

namespace quelta {

const QString CalculaChamada::Titulo = QStringLiteral("Calcular Chamada");
const QStringList CalculaChamada::TitulosUmaFaixa = {QStringLiteral("Código"), QStringLiteral("Prestador"),
                                                     QStringLiteral("Valor por minuto"),
                                                     QStringLiteral("% de Economia")};
// Widths in twips, in the order of TitulosUmaFaixa.
const QList<int> CalculaChamada::LargurasUmaFaixa = {650, 3350, 1400, 1400};

namespace {

const QString Rotulo = QStringLiteral("frmCalculaChamada - ");
// All-bands view: the band column and each carrier column, in twips.
constexpr int LarguraHorario = 1250;
constexpr int LarguraPrestadora = 1320;

} // namespace

CalculaChamada::CalculaChamada(Banco& banco, RelatorErros& erros, const Relogio& relogio)
    : m_banco(banco), m_erros(erros), m_relogio(relogio), m_simulador(banco)
{
}

QStringList CalculaChamada::dias()
{
    return {QStringLiteral("Segunda a Sexta"), QStringLiteral("Sábado"), QStringLiteral("Domingo"),
            QStringLiteral("Feriado")};
}

QStringList CalculaChamada::faixas()
{
    QStringList f;
    // A FaixaSimulada with no prices and melhor -1 is built only for its texto(), one per hour
    // from 0 to 23.
    for (int h = 0; h < 24; ++h)
        f << FaixaSimulada{h, {}, -1}.texto();
    return f;
}

int CalculaChamada::tipoDia(int dia)
{
    // Example: 0 stays 0 and 1 stays 1; 2 (Domingo) and 3 (Feriado) both become 2; a negative
    // value becomes 0.
    return std::clamp(dia, 0, 2);
}

void CalculaChamada::abre()
{
    m_ufs.clear();
    m_paises.clear();
    Registros r;
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT DISTINCT UF FROM tarnoml ORDER BY UF"), {}, &r))
        m_erros.TrataErro(Rotulo + QStringLiteral("Form_Load"), e);
    // Null values are left out of the list.
    for (const QVariantList& l : r.linhas())
        if (!l.at(0).isNull())
            m_ufs << l.at(0).toString();
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT DISTINCT PAIS FROM tarcddi ORDER BY PAIS"), {}, &r))
        m_erros.TrataErro(Rotulo + QStringLiteral("Form_Load"), e);
    for (const QVariantList& l : r.linhas())
        if (!l.at(0).isNull())
            m_paises << l.at(0).toString();
}

QList<CalculaChamada::Item> CalculaChamada::cidades(const QString& uf) const
{
    QList<Item> itens;
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT DISTINCT NOME, NUML FROM taresbr WHERE UF = ? ORDER BY NOME, NUML"), {uf}, &r)) {
        m_erros.TrataErro(Rotulo + QStringLiteral("cmbUf_Click"), e);
        return itens;
    }
    // Each item is a city name with its NUML; on a failed query the error is reported and the list
    // is empty.
    for (const QVariantList& l : r.linhas())
        itens.append({l.at(0).toString(), l.at(1).toInt()});
    return itens;
}

QList<CalculaChamada::Item> CalculaChamada::areas(const QString& pais) const
{
    QList<Item> itens;
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT PAIS, AREA, DDI_NUM FROM tarcddi WHERE PAIS = ? ORDER BY DDI_NUM"), {pais}, &r)) {
        m_erros.TrataErro(Rotulo + QStringLiteral("cmbPais_Click"), e);
        return itens;
    }
    for (const QVariantList& l : r.linhas()) {
        // An area whose AREA is blank or only spaces is listed by its country name instead.
        const QString area = l.at(1).toString().trimmed();
        itens.append({area.isEmpty() ? l.at(0).toString() : area, l.at(2).toInt()});
    }
    return itens;
}

void CalculaChamada::ativa()
{
    const QDateTime agora = m_relogio.agora();
    const QDate hoje = agora.date();
    // If this query fails, feriado stays an invalid QVariant whose toLongLong() is 0, so the
    // weekday checks decide.
    QVariant feriado;
    if (ErroBanco e = m_banco.escalar(QStringLiteral("SELECT COUNT(*) FROM tarfer WHERE DIA = ? AND MES = ?"),
                                      {hoje.day(), hoje.month()}, &feriado))
        m_erros.TrataErro(Rotulo + QStringLiteral("Form_Activate"), e);
    // A holiday wins over the weekday: a holiday on a Saturday gives 3, not 1. Only day and month
    // are matched, so a holiday row applies every year.
    if (feriado.toLongLong() > 0)
        dia = 3;
    else if (hoje.dayOfWeek() == Qt::Saturday)
        dia = 1;
    else if (hoje.dayOfWeek() == Qt::Sunday)
        dia = 2;
    else
        dia = 0;
    // The band is the clock's hour: 14:35 gives band 14.
    faixa = agora.time().hour();

    DadosEmpresa empresa;
    if (ErroBanco e = LeEmpresa(m_banco, &empresa))
        m_erros.TrataErro(Rotulo + QStringLiteral("Form_Activate"), e);
    // The company's state is used only when the company exists and the state is in the loaded UF
    // list; otherwise the origin is blank and calcular refuses on it.
    ufOrigem = empresa.existe && m_ufs.contains(empresa.estado) ? empresa.estado : QString();
    numlOrigem.reset();
    // The city is set only when the company's NUML is among that state's cities; otherwise
    // numlOrigem stays empty.
    if (!ufOrigem.isEmpty())
        for (const Item& c : cidades(ufOrigem))
            if (c.codigo == empresa.numl)
                numlOrigem = c.codigo;
}

bool CalculaChamada::recusa(const QString& texto, const QString& campo)
{
    m_erros.mensagens().mostra(texto, Mensagens::Icone::Erro);
    // Always returns false, so callers can end with return recusa(...).
    m_foco = campo;
    return false;
}

bool CalculaChamada::calcular()
{
    m_foco.clear();
    // The first missing choice, origin before destination, is the one reported and focused.
    if (ufOrigem.isEmpty())
        return recusa(QStringLiteral("Favor selecionar UF origem."), QStringLiteral("cmbUfOrigem"));
    if (!numlOrigem)
        return recusa(QStringLiteral("Favor selecionar Cidade origem."), QStringLiteral("cmbCidOrigem"));
    DestinoSimulado destino;
    destino.internacional = internacional;
    if (internacional) {
        if (pais.isEmpty())
            return recusa(QStringLiteral("Favor selecionar o País."), QStringLiteral("cmbPais"));
        if (ddiNum) {
            destino.ddiNum = *ddiNum;
        } else {
            const QList<Item> a = areas(pais);
            // A country with no area, or a failed query already reported by areas, ends with no
            // message of its own and no focus.
            if (a.isEmpty())
                return false;
            destino.ddiNum = a.first().codigo;
        }
    } else {
        if (ufDestino.isEmpty())
            return recusa(QStringLiteral("Favor selecionar UF destino."), QStringLiteral("cmbUfDestino"));
        if (!numlDestino)
            return recusa(QStringLiteral("Favor selecionar Cidade destino."), QStringLiteral("cmbCidDestino"));
        destino.numl = *numlDestino;
        destino.uf = ufDestino;
        destino.celular = celular;
    }
    QList<int> horas;
    // All-bands mode asks for hours 0 to 23; one-band mode clamps the chosen band into 0..23.
    if (todosHorarios) {
        for (int h = 0; h < 24; ++h)
            horas << h;
    } else {
        horas << std::clamp(faixa, 0, 23);
    }
    // Set before the comparison, so the grid methods use this run's mode even when it fails and
    // m_resultado is cleared.
    m_todas = todosHorarios;
    Mensagens& m = m_erros.mensagens();
    // Busy shows only around the comparison and is taken off before any error report.
    m.ocupado(true);
    const ErroBanco e =
        m_simulador.compara({*numlOrigem, ufOrigem}, destino, tipoDia(dia), horas, &m_resultado);
    m.ocupado(false);
    if (e) {
        m_resultado.clear();
        m_erros.TrataErro(Rotulo + QStringLiteral("Calcular"), e);
        return false;
    }
    return true;
}

QStringList CalculaChamada::titulos() const
{
    if (!m_todas)
        return TitulosUmaFaixa;
    // Carrier titles come from the first band's prices; the columns line up only if every band
    // lists the same carriers in the same order.
    QStringList t = {QStringLiteral("Horário")};
    if (!m_resultado.isEmpty())
        for (const PrecoSimulado& p : m_resultado.first().precos)
            t << p.nome;
    return t;
}

QList<int> CalculaChamada::larguras() const
{
    if (!m_todas)
        return LargurasUmaFaixa;
    QList<int> l = {LarguraHorario};
    // One carrier width per title after "Horário"; titulos() is rebuilt on each pass of the loop.
    for (int i = 1; i < titulos().size(); ++i)
        l << LarguraPrestadora;
    return l;
}

Registros CalculaChamada::tabela() const
{
    QList<QVariantList> linhas;
    if (!m_todas) {
        // One-band view: rows come from SimuladorChamada::ordena of the single band. The price is
        // shown with 4 decimals and the saving with 2, or blank when there is none.
        if (!m_resultado.isEmpty())
            for (const LinhaComparacao& l : SimuladorChamada::ordena(m_resultado.first()))
                linhas.append({QString::number(l.preco.prestadora), l.preco.nome, l.preco.valor.toDisplay(4),
                               l.economia ? l.economia->toDisplay(2) : QString()});
    } else {
        for (const FaixaSimulada& f : m_resultado) {
            QVariantList linha = {f.texto()};
            for (const PrecoSimulado& p : f.precos)
                linha << p.valor.toDisplay(4);
            linhas.append(linha);
        }
    }
    return Registros(titulos(), linhas);
}

int CalculaChamada::colunaMelhor(int linha) const
{
    // Only the all-bands view marks a cheapest cell. The +1 skips the Horário column, so melhor 0
    // gives column 1.
    if (!m_todas || linha < 0 || linha >= m_resultado.size() || m_resultado.at(linha).melhor < 0)
        return -1;
    return m_resultado.at(linha).melhor + 1;
}

} // namespace quelta
