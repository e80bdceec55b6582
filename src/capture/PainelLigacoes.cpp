/*
 * Formats and holds the text lines of the call panel's five lists. The free functions classify
 * numbers and build the detailed and summary texts. PainelLigacoes stores each line in both forms
 * and shows one of them according to m_visualiza, so a change of right only emits
 * listasRedesenhadas and lista() reads the lines again. acrescenta appends a line and emits the
 * form shown. AtualizaPainel clears every list and refills it from today's rows in chamsai
 * (outgoing) and chament (incoming); a refreshed line carries the detailed text in both forms, so
 * it shows in detail whatever the right.
 */
#include "capture/PainelLigacoes.h"

#include "data/Valores.h"

namespace quelta::captura {

namespace {

// Zero-pads on the left, so "12" with 4 digits gives "0012"; a longer value such as "12345" is not
// cut.
QString formataNumero(const QVariant& v, int digitos)
{
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // A value that is not a number is shown as it is.
    if (!ok)
        return v.toString().trimmed();
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

QString formataCusto(const Money& custo)
{
    // Four blanks separate the "$" from the amount, which has two decimals.
    return QStringLiteral("    ") + custo.toDisplay(2);
}

} // namespace

// A "00" prefix gives 3. Otherwise a leading '0' gives 2 and anything else 1, and a first digit of
// 7, 8 or 9 turns that 1 into 5. So "011..." gives 2, "9876..." gives 5 and an empty number gives
// 1.
int categoriaPainel(const QString& numeroBruto)
{
    const QString n = numeroBruto.trimmed();
    if (n.startsWith(QLatin1String("00")))
        return 3;
    int categoria = n.startsWith(QLatin1Char('0')) ? 2 : 1;
    const QChar primeiro = n.isEmpty() ? QChar() : n.at(0);
    if (primeiro == QLatin1Char('7') || primeiro == QLatin1Char('8') || primeiro == QLatin1Char('9'))
        categoria = 5;
    return categoria;
}

ListaPainel listaDaCategoria(int categoria)
{
    switch (categoria) {
    case 2:
        return ListaPainel::DDD;
    case 3:
        return ListaPainel::DDI;
    case 5:
        return ListaPainel::Atendidas;
    default:
        return ListaPainel::Locais;
    }
}

// Same prefixes as categoriaPainel, but without trimming, so a number stored with a leading blank
// goes to Locais.
ListaPainel listaDoTelefone(const QString& telefone)
{
    if (telefone.startsWith(QLatin1String("00")))
        return ListaPainel::DDI;
    if (telefone.startsWith(QLatin1Char('0')))
        return ListaPainel::DDD;
    if (telefone.startsWith(QLatin1Char('9')) || telefone.startsWith(QLatin1Char('8')) ||
        telefone.startsWith(QLatin1Char('7')))
        return ListaPainel::Atendidas;
    return ListaPainel::Locais;
}

// The 25 padding blanks keep mid and left from running short. A plain number comes out exactly 19
// wide. A secret one becomes "****" plus the characters from the fifth on, so "0113456789" shows
// "****3456789"; with the mask it can reach 23 characters, because leftJustified does not cut.
QString textoNumeroPainel(const QString& numero, bool sigilo)
{
    const QString p = numero + QString(25, QLatin1Char(' '));
    const QString texto = sigilo ? QStringLiteral("****") + p.mid(4, 19) : p.left(19);
    return texto.trimmed().leftJustified(19, QLatin1Char(' '));
}

QString textoNomePainel(const QString& nome, bool sigilo)
{
    return sigilo ? QStringLiteral("###############") : nome;
}

QString linhaDetalhada(const LinhaDetalhada& l)
{
    // hora "1030" becomes "10:30"; duracao 60 becomes "00060".
    return formataNumero(l.ramal, 4) + QStringLiteral("  ") + l.hora.mid(0, 2) + QLatin1Char(':') +
           l.hora.mid(2, 2) + QStringLiteral(" TRC:") + formataNumero(l.tronco, 2) +
           QStringLiteral(" Tel: ") + l.numero + QStringLiteral(" Dur: ") +
           QStringLiteral("%1").arg(l.duracao, 5, 10, QLatin1Char('0')) + QStringLiteral("s $") +
           formataCusto(l.custo) + QLatin1Char(' ') + l.nome;
}

QString linhaResumo(bool entrada, int categoria, const QDateTime& momento)
{
    QString inicio;
    // An incoming call is named as received whatever its category; for outgoing calls, category 1
    // and any unknown value fall through to "Local".
    if (entrada)
        inicio = QStringLiteral("Ligação recebida em ");
    else if (categoria == 5)
        inicio = QStringLiteral("Ligação para telefone móvel efetuada em ");
    else if (categoria == 2)
        inicio = QStringLiteral("Ligação DDD efetuada em ");
    else if (categoria == 3)
        inicio = QStringLiteral("Ligação DDI efetuada em ");
    else
        inicio = QStringLiteral("Ligação Local efetuada em ");
    return inicio + momento.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" as ") +
           momento.time().toString(QStringLiteral("HH:mm:ss"));
}

QStringList PainelLigacoes::lista(ListaPainel l) const
{
    QStringList r;
    // The enum's value indexes the array, which holds one list per ListaPainel entry.
    for (const LinhaPainel& linha : m_listas.at(size_t(l)))
        r << texto(linha);
    return r;
}

void PainelLigacoes::acrescenta(ListaPainel l, const LinhaPainel& linha)
{
    m_listas[size_t(l)].append(linha);
    emit linhaAcrescentada(l, texto(linha));
}

void PainelLigacoes::limpa()
{
    for (auto& l : m_listas)
        l.clear();
    emit listasLimpas();
}

void PainelLigacoes::defineVisualiza(bool visualiza)
{
    // No redraw signal when the right does not change.
    if (visualiza == m_visualiza)
        return;
    m_visualiza = visualiza;
    emit listasRedesenhadas();
}

QString PainelLigacoes::tituloLista(ListaPainel l)
{
    switch (l) {
    case ListaPainel::Recebidas:
        return QStringLiteral("Recebidas");
    case ListaPainel::Atendidas:
        return QStringLiteral("Móvel");
    case ListaPainel::Locais:
        return QStringLiteral("Local");
    case ListaPainel::DDD:
        return QStringLiteral("DDD");
    case ListaPainel::DDI:
        return QStringLiteral("DDI");
    }
    return QString();
}

ErroBanco PainelLigacoes::AtualizaPainel(const Banco& banco, const QDate& hoje)
{
    // The lists are cleared first, so a failed query leaves them empty or partly refilled.
    limpa();
    const QString dia = DataParaBanco(hoje);
    auto linhaDe = [](const Registros& r, int i) {
        LinhaDetalhada l;
        l.ramal = r.valor(i, QStringLiteral("RAMAL")).toString();
        l.hora = r.valor(i, QStringLiteral("HORA")).toString();
        l.tronco = r.valor(i, QStringLiteral("TRONCO")).toString();
        // Cut and padded to the 19 characters that linhaDetalhada expects.
        l.numero =
            r.valor(i, QStringLiteral("TELEFONE")).toString().left(19).leftJustified(19, QLatin1Char(' '));
        l.duracao = r.valor(i, QStringLiteral("DURACAO")).toLongLong();
        l.custo = Money::fromVariant(r.valor(i, QStringLiteral("CUSTO")));
        l.nome = r.valor(i, QStringLiteral("NOME")).toString();
        return linhaDetalhada(l);
    };
    Registros saida;
    if (ErroBanco e =
            banco.consulta(QStringLiteral("SELECT RAMAL, HORA, TRONCO, TELEFONE, DURACAO, CUSTO, NOME"
                                          " FROM chamsai WHERE DATA = ? ORDER BY DATA, HORA"),
                           {dia}, &saida))
        return e;
    // Outgoing rows are sorted by their stored number through listaDoTelefone.
    for (int i = 0; i < saida.contagem(); ++i)
        acrescenta(listaDoTelefone(saida.valor(i, QStringLiteral("TELEFONE")).toString()), linhaDe(saida, i));
    Registros entrada;
    if (ErroBanco e =
            banco.consulta(QStringLiteral("SELECT RAMAL, HORA, TRONCO, TELEFONE, DURACAO, CUSTO, NOME,"
                                          " ATENDIDA FROM chament WHERE DATA = ? ORDER BY DATA, HORA"),
                           {dia}, &entrada))
        return e;
    for (int i = 0; i < entrada.contagem(); ++i) {
        // An incoming row with ATENDIDA "S" goes to Atendidas (the "Móvel" frame); any other value
        // goes to Recebidas.
        const bool atendida = entrada.valor(i, QStringLiteral("ATENDIDA")).toString() == QLatin1String("S");
        acrescenta(atendida ? ListaPainel::Atendidas : ListaPainel::Recebidas, linhaDe(entrada, i));
    }
    return {};
}

} // namespace quelta::captura
