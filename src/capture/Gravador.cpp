#include "capture/Gravador.h"

#include "data/Valores.h"
#include "data/VersaoReferencia.h"

#include <optional>


namespace quelta::captura {

namespace {

// A whole number read from a text field; null when it is not one, so a
// malformed trunk never stops a call from being stored.
QVariant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

Money aplicaAcrescimo(Money custo, Money percentual)
{
    // The rate box takes a decimal comma: 10,5 % is charged as 10,5 %, never a whole 10 or 11.
    if (percentual > Money())
        custo = Money::deRazao(Inteiro128(custo.units()) * (100 * Money::Escala + percentual.units()),
                               100 * Money::Escala);
    return custo.truncadoCentavos();
}

GravadorChamadas::GravadorChamadas(Banco& banco, const ConfigAtiva& config, Precificador& precificador,
                                   FilaGravacao& fila, PainelLigacoes* painel, const Relogio& relogio)
    : m_banco(banco), m_config(config), m_precificador(precificador), m_fila(fila), m_painel(painel),
      m_relogio(relogio), m_cadastros(banco)
{
}

GravadorChamadas::Cadastro GravadorChamadas::leCadastro(const QString& ramal)
{
    // From the copies, read again only when their tables changed.
    Cadastro c;
    EntradasMotor& e = m_precificador.entradas();
    e.CapitalOrigem = QStringLiteral("N");
    e.RegiaoOrigem = QStringLiteral("2");
    e.DDDLocal = DddLocalPadrao;
    if (m_cadastros.atualiza())
        return c;
    c.numlEmpresa = m_cadastros.numlEmpresa();
    QString capital;
    QString regiao;
    if (m_cadastros.origem(&capital, &regiao)) {
        e.CapitalOrigem = capital;
        e.RegiaoOrigem = regiao;
    }
    if (!m_cadastros.dddLocal().isEmpty())
        e.DDDLocal = m_cadastros.dddLocal();
    bool ok = false;
    const qlonglong numero = ramal.trimmed().toLongLong(&ok);
    if (const CopiaCadastros::Ramal* r = ok ? m_cadastros.ramal(numero) : nullptr) {
        c.ramalAchado = true;
        c.setor = r->setor;
        c.sigilo = r->sigilo;
    }
    return c;
}

bool GravadorChamadas::aplicaMinimos(const Cadastro& c, TipoChamada tipo, int duracao, const Money& custo,
                                     Money* acrescimo)
{
    *acrescimo = Money();
    if (!c.ramalAchado)
        return true;
    const CopiaCadastros::Minimo* m = m_cadastros.minimo(c.setor, categoriaSetor(tipo));
    if (!m || !m->habilitada)
        return true;
    if (duracao < m->duracao || custo < m->valor)
        return false;
    // A percentage beyond 100000 is a typing slip; capped so the product stays in range.
    *acrescimo = m->percentual > Money() ? qMin(m->percentual, Money::fromInt(100000)) : Money();
    return true;
}

void GravadorChamadas::chamadaCompleta(const ChamadaEmCurso& c)
{
    // Without the database a call could only be priced with nothing: it waits.
    if (m_fila.adiando() || !m_banco.disponivel(Banco::Conexao::Chamadas) || !m_banco.disponivel()) {
        m_fila.adia([this, c] { chamadaCompleta(c); });
        return;
    }
    ++m_recebidas;
    const bool entrada = c.entrada();
    // One look at the change marks for the whole call; over before the call is written.
    std::optional<VersaoReferencia::LeituraUnica> umaLeitura(std::in_place, m_banco);

    // Engine inputs.
    const Cadastro cad = leCadastro(c.ramal);
    ResultadoTarifa res;
    if (entrada) {
        res.NumlDestino = cad.numlEmpresa;
        res.TipoChamada = TipoChamada::Entrada;
    }

    // Pricing.
    const QString numero = c.telefone.trimmed();
    const bool tarifada = numero != QLatin1String("0") && (!entrada || numero.size() > 6);
    if (tarifada)
        res = m_precificador.TarifaChamada(numero, c.dataValor, c.horario, c.duracao);

    // Department minimums and surcharge, outgoing calls only.
    Money acrescimo;
    if (!entrada && !aplicaMinimos(cad, res.TipoChamada, c.duracao, res.ValorChamada, &acrescimo)) {
        ++m_descartadas;
        if (aoConcluir)
            aoConcluir(c);
        return;
    }
    const Money custo = aplicaAcrescimo(res.ValorChamada, acrescimo);

    ChamadaRegistrada r;
    r.chamada = c;
    r.custo = custo;
    r.tipo = res.tipo();

    // Carrier of an outgoing call: the digits dialled after "00" or "0", the
    // national carrier for special services, the local carrier otherwise.
    if (!entrada) {
        if (numero.startsWith(QLatin1String("00")))
            r.operadora = inteiroOuNulo(numero.mid(2, 2));
        else if (numero.startsWith(QLatin1Char('0')))
            r.operadora = res.TipoChamada == TipoChamada::Especial ? inteiroOuNulo(m_config.prestadoraNacional)
                                                                   : inteiroOuNulo(numero.mid(1, 2));
        else
            r.operadora = res.PrestadoraLocal;
    }

    const int categoria = categoriaPainel(c.telefoneBruto);
    const bool sigilo = cad.sigilo != QLatin1String("0") && !cad.sigilo.isEmpty();
    // Naming may move the locality of an incoming call: the row keeps the named one.
    const Destino destino = m_precificador.NomeDestino(res, c.telefone, c.sentido, tarifada);
    r.nome = destino.nome;
    r.numl = destino.numl;
    r.setor = cad.ramalAchado ? cad.setor : 99999;

    // Nobody watches (a back-load): no panel line to format.
    if (m_painel) {
        LinhaDetalhada l;
        l.ramal = c.ramal;
        l.hora = c.hora;
        l.tronco = c.tronco;
        l.numero = textoNumeroPainel(c.telefone, sigilo);
        l.duracao = c.duracao;
        l.custo = custo;
        l.nome = textoNomePainel(r.nome, sigilo);
        r.linhaPainel = {linhaDetalhada(l), linhaResumo(entrada, categoria, m_relogio.agora())};
    }
    r.lista = entrada ? ListaPainel::Recebidas : listaDaCategoria(categoria);

    // An incoming call carries a price only under a fixed route.
    r.custoGravado = entrada && !m_config.layout.rotaFixaSaida() ? Money() : custo;

    ChamadaPendente p;
    p.entrada = entrada;
    QString telefone = c.telefone;
    if (entrada && telefone.trimmed().isEmpty())
        telefone = QStringLiteral("0");
    p.valores = {inteiroOuNulo(c.ramal),
                 c.dataValor.isValid() ? QVariant(DataParaBanco(c.dataValor)) : QVariant(),
                 c.hora,
                 c.duracao,
                 telefone,
                 inteiroOuNulo(c.tronco),
                 r.setor,
                 r.nome,
                 r.custoGravado.toVariant(),
                 r.numl,
                 r.tipo,
                 m_config.layout.senha.presente() ? QVariant(c.senha) : QVariant()};
    if (!entrada)
        p.valores << r.operadora;
    if (!cad.ramalAchado)
        p.ramalNovo = inteiroOuNulo(c.ramal);
    umaLeitura.reset();
    p.numeroSpool = c.numeroSpool;
    p.aoGravar = [this, r = std::move(r)] {
        if (aoConcluir)
            aoConcluir(r.chamada);
        if (m_painel && !r.linhaPainel.isNull())
            m_painel->acrescenta(r.lista, r.linhaPainel);
        m_ultimoRegistro = m_relogio.agora().time();
        if (aoGravar)
            aoGravar(r);
    };
    m_fila.acrescenta(std::move(p));
}

} // namespace quelta::captura
