/*
 * Turns the caller-ID unit's byte stream into per-line call state. Timer1 takes the shared receive
 * buffer, cortaMensagensIdc splits it, and trataMensagem sends each message, by its type byte, to
 * a handler for its line. Dialling and digit messages build an outgoing number, a caller-number
 * message looks the caller up in the phone book and the tariff engine, and answer, no-answer and
 * end messages stamp the line's time and show the event. No-answer and end messages build a
 * ChamadaPendente for the write queue; a finished call reaches the panel only through that
 * record's aoGravar callback.
 */
#include "capture/IdentificadorChamadas.h"

#include "data/Valores.h"

#include <QSqlQuery>

namespace quelta::captura {

namespace {

QString cincoDigitos(qint64 n)
{
    // Pads to five digits with leading zeros, so 42 becomes "00042"; a longer value is not cut.
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

// Trailing blanks (and the NULs some units pad with) are not part of a number.
QString semBrancosFinais(QString t)
{
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0)))
        t.chop(1);
    return t;
}

} // namespace

IdentificadorChamadas::IdentificadorChamadas(Banco& banco, const ConfigAtiva& config, MotorTarifa& motor,
                                             FilaGravacao& fila, QByteArray& buffer, PainelLigacoes* painel,
                                             const Relogio& relogio)
    : m_banco(banco), m_config(config), m_motor(motor), m_fila(fila), m_buffer(buffer), m_painel(painel),
      m_relogio(relogio)
{
}

void IdentificadorChamadas::reinicia()
{
    m_linhas = {};
}

void IdentificadorChamadas::Timer1()
{
    if (m_buffer.isEmpty())
        return;
    // Taken whole: bytes that arrive while the tick runs wait for the next one,
    // behind the incomplete tail left here.
    QByteArray tomado = std::move(m_buffer);
    // The moved-from buffer is cleared so the receive event appends to a known empty array; the
    // unconsumed tail of the taken bytes is then put in front of anything that arrived meanwhile,
    // keeping arrival order.
    m_buffer.clear();
    const QList<QByteArray> mensagens = cortaMensagensIdc(tomado);
    m_buffer = tomado + m_buffer;
    for (const QByteArray& m : mensagens)
        trataMensagem(m);
}

void IdentificadorChamadas::trataMensagem(const QByteArray& m)
{
    if (m.size() < 2)
        return;
    const int linha = static_cast<unsigned char>(m.at(0)) - 127;
    if (linha < 1 || linha > LinhasIdc)
        return;
    ++m_mensagens;
    switch (TipoIdc(static_cast<unsigned char>(m.at(1)))) {
    case TipoIdc::Discagem:
        discagem(linha);
        break;
    case TipoIdc::Digito:
        digito(linha, m);
        break;
    case TipoIdc::NumeroChamador:
        numeroChamador(linha, m);
        break;
    case TipoIdc::Atendeu:
        atendeu(linha);
        break;
    case TipoIdc::NaoAtendeu:
        naoAtendeu(linha);
        break;
    case TipoIdc::Fim:
        fim(linha);
        break;
    default:
        // Other messages of the unit carry nothing the panel uses.
        break;
    }
}

QString IdentificadorChamadas::prefixoLinha(const QTime& hora, int linha, const QString& numero)
{
    return (hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00")) +
           QStringLiteral(" L:") + QStringLiteral("%1").arg(linha, 2, 10, QLatin1Char('0')) +
           QStringLiteral(" Tel: ") + numero.leftJustified(15, QLatin1Char(' '), true);
}

QString IdentificadorChamadas::linhaPainel(int l, const QString& texto) const
{
    const LinhaIdc& li = m_linhas.at(size_t(l));
    QString t = prefixoLinha(li.hora, l, li.numero);
    // Only incoming calls have a name, so outgoing lines go straight from the padded number to the
    // text.
    if (!li.nome.isEmpty())
        t += li.nome + QLatin1Char(' ') + li.local;
    return t + texto;
}

void IdentificadorChamadas::mostra(ListaPainel lista, const QString& linha)
{
    if (m_painel)
        m_painel->acrescenta(lista, linha);
}

void IdentificadorChamadas::discagem(int l)
{
    // A new dialling clears the previous call's name and place, which also makes entrada() false,
    // so the line counts as outgoing until a caller number arrives.
    LinhaIdc& li = m_linhas.at(size_t(l));
    li.numero.clear();
    li.nome.clear();
    li.local.clear();
    li.hora = m_relogio.agora().time();
}

void IdentificadorChamadas::digito(int l, const QByteArray& m)
{
    // "*", "#" and any other non-digit count as 0.
    const char c = m.size() > 2 ? m.at(2) : '\0';
    const int valor = c >= '0' && c <= '9' ? c - '0' : 0;
    m_linhas.at(size_t(l)).numero += QString::number(valor);
}

QString IdentificadorChamadas::nomeAgenda(const QString& numero)
{
    static const QString naoCadastrado = QStringLiteral("NÃO CADASTRADO");
    if (numero.isEmpty())
        return naoCadastrado;
    QSqlQuery* q = m_banco.preparada(QStringLiteral("SELECT NOME FROM agenda WHERE FONE = ?"));
    if (!q)
        return naoCadastrado;
    // The number as it came, then as the panel shows it (with the "0" a long
    // number gets): the incoming frame's "insert" key stores the latter.
    QStringList formas{numero};
    // Numbers of 9 or more digits are tried a second time with a leading 0: "21987654321" is
    // looked up as is, then as "021987654321", and the first form that finds a row wins.
    if (numero.size() >= 9)
        formas << QLatin1Char('0') + numero;
    for (const QString& forma : formas) {
        q->addBindValue(forma);
        const bool achou = q->exec() && q->next();
        const QString nome = achou ? q->value(0).toString().trimmed() : QString();
        // finish releases the result so the same prepared query can be bound and run again for the
        // next form.
        q->finish();
        if (achou)
            return nome;
    }
    return naoCadastrado;
}

void IdentificadorChamadas::numeroChamador(int l, const QByteArray& m)
{
    // Bytes 5 to 24 of the message hold the number; a message cut short gives a shorter or empty
    // number. A leading area code equal to areaDdd is dropped, so a caller from the home area is
    // kept without it.
    QString numero = semBrancosFinais(QString::fromLatin1(m.mid(4, 20)));
    const QString& area = m_config.layout.areaDdd;
    if (!area.isEmpty() && numero.left(2) == area)
        numero = numero.mid(2);
    LinhaIdc& li = m_linhas.at(size_t(l));
    const QDateTime agora = m_relogio.agora();
    li.hora = agora.time();
    // The phone book is searched before the 0 is prepended, since nomeAgenda itself tries both
    // forms.
    const QString nome = nomeAgenda(numero);
    if (numero.size() >= 9)
        numero.prepend(QLatin1Char('0'));
    // Name and place are padded or cut to 20 and 15 characters so the panel columns line up; the
    // popup gets the unpadded name cut to 35.
    li.local = m_motor.NomeNumero(numero).nome.leftJustified(15, QLatin1Char(' '), true);
    li.nome = nome.leftJustified(20, QLatin1Char(' '), true);
    li.numero = numero;
    mostra(ListaPainel::Recebidas, linhaPainel(l, QStringLiteral("  CHAMANDO...")));
    if (visor)
        visor(numero.left(15), nome.left(35), agora);
}

void IdentificadorChamadas::atendeu(int l)
{
    m_linhas.at(size_t(l)).hora = m_relogio.agora().time();
    mostra(ListaPainel::Recebidas, linhaPainel(l, QStringLiteral("  ATENDEU")));
}

void IdentificadorChamadas::naoAtendeu(int l)
{
    LinhaIdc& li = m_linhas.at(size_t(l));
    const QDateTime agora = m_relogio.agora();
    li.hora = agora.time();
    mostra(ListaPainel::Recebidas, linhaPainel(l, QStringLiteral("  NÃO ATENDEU")));

    // The record is stored as incoming, dated and timed at the no-answer moment, with the line's
    // number and index and marked not answered; it goes through the same queue as answered calls.
    ChamadaPendente p;
    p.entrada = true;
    // An unanswered call has no duration, price, extension or type.
    p.valores = {QVariant(),
                 DataParaBanco(agora.date()),
                 agora.time().toString(QStringLiteral("HHmm")),
                 0,
                 li.numero,
                 l,
                 QVariant(),
                 semBrancosFinais(li.nome + QLatin1Char(' ') + li.local),
                 QVariant(),
                 QVariant(),
                 QVariant(),
                 QVariant()};
    p.atendida = QStringLiteral("N");
    m_fila.acrescenta(std::move(p));
}

int IdentificadorChamadas::tempoMinimo()
{
    QVariant v;
    // When the query reports an error no minimum applies, and a null MINTMP also reads as 0.
    if (m_banco.escalar(QStringLiteral("SELECT MINTMP FROM config"), {}, &v))
        return 0;
    return v.isNull() ? 0 : v.toInt();
}

void IdentificadorChamadas::fim(int l)
{
    LinhaIdc& li = m_linhas.at(size_t(l));
    const QDateTime agora = m_relogio.agora();
    // Times are seconds since midnight; an end before the start means midnight passed: a start at
    // 23:59:30 (86370) and an end at 00:00:20 (20) give 20 + 86400 - 86370 = 50 seconds. A line
    // with no stamped time counts from midnight.
    const qint64 inicio = li.hora.isValid() ? li.hora.msecsSinceStartOfDay() / 1000 : 0;
    qint64 termino = agora.time().msecsSinceStartOfDay() / 1000;
    if (termino < inicio)
        termino += 86400;
    const qint64 duracao = termino - inicio;
    if (duracao < tempoMinimo())
        return;

    const bool entrada = li.entrada();
    if (!entrada) {
        // An outgoing call is kept only when the tariff engine judges the dialled number complete;
        // an incoming number of 9 or more digits gets the leading 0 the phone book and panel use.
        if (MotorTarifa::NumeroCompleto(li.numero) != QLatin1String("S"))
            return;
    } else if (li.numero.size() >= 9 && !li.numero.startsWith(QLatin1Char('0'))) {
        li.numero.prepend(QLatin1Char('0'));
    }
    // Empty numbers and zero-second calls are never stored, even when the minimum is 0.
    if (li.numero.isEmpty() || duracao == 0)
        return;

    // The call belongs to the day it started: one that ends after midnight
    // started the day before.
    const QDate data = agora.addSecs(-duracao).date();
    const Horario inicioHora =
        li.hora.isValid() ? Horario::de(li.hora.hour(), li.hora.minute()) : Horario::de(0, 0);
    const QString numero = li.numero;

    // When TarifaChamada reports failure the value is reset to zero money, and an incoming call is
    // typed Entrada whatever the engine chose.
    m_motor.preparaEntradas();
    ResultadoTarifa r;
    // A failing step leaves the call unpriced; it is stored all the same.
    if (m_motor.TarifaChamada(numero, data, inicioHora, duracao, &r))
        r.ValorChamada = Money();
    if (entrada)
        r.TipoChamada = TipoChamada::Entrada;
    const Destino destino = m_motor.NomeDestinoDaChamada(r, numero, QString());
    // An incoming record names the caller and the destination; an outgoing one names only the
    // destination.
    const QString nome = entrada ? li.nome + QLatin1Char(' ') + destino.nome : destino.nome;

    ChamadaPendente p;
    p.entrada = entrada;
    p.valores = {0,    DataParaBanco(data),        inicioHora.hhmm(), duracao,  numero.left(15), l, 0,
                 nome, r.ValorChamada.toVariant(), destino.numl,      r.tipo(), QVariant()};
    if (!entrada)
        p.valores << QVariant();
    p.atendida = QStringLiteral("S");

    const QString prefixo = prefixoLinha(li.hora, l, numero);
    if (entrada) {
        const QString quem = prefixo + li.nome + QLatin1Char(' ') + li.local;
        // The panel lines are built now but shown only from aoGravar; the lambda captures this, so
        // the identifier must outlive the queued write.
        p.aoGravar = [this, quem, duracao] {
            mostra(ListaPainel::Recebidas,
                   quem + QStringLiteral("  FIM (") + cincoDigitos(duracao) + QStringLiteral("s) "));
            mostra(ListaPainel::Atendidas,
                   quem + QStringLiteral("  Dur:") + cincoDigitos(duracao) + QLatin1Char('s'));
        };
    } else {
        const QString linha = prefixo + QStringLiteral(" Dur: ") + cincoDigitos(duracao) +
                              QStringLiteral("s $") + QStringLiteral("    ") + r.ValorChamada.toDisplay(2) +
                              QLatin1Char(' ') + destino.nome;
        // Numbers starting "00" go to DDI, numbers without a leading 0 to Locais, and any other
        // 0-number to DDD, so "0215551234" lands in DDD.
        const ListaPainel lista = numero.startsWith(QLatin1String("00")) ? ListaPainel::DDI
                                  : !numero.startsWith(QLatin1Char('0')) ? ListaPainel::Locais
                                                                         : ListaPainel::DDD;
        p.aoGravar = [this, lista, linha] { mostra(lista, linha); };
    }
    m_fila.acrescenta(std::move(p));
}

} // namespace quelta::captura
