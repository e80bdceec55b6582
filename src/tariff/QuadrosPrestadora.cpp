/*
 * Describes the carrier maintenance screens as data: six forms that each save one group of carrier
 * columns, and four grids that list and edit band rows of tarlocal, tarhora and tarddi. A form
 * entry gives an action name, its error text and its fields. Each field maps a widget name to a
 * column, a value type and the message shown when it is missing, and a trailing false marks it
 * optional. A grid entry adds the table, headers with widths, the columns read, a filter, an
 * ordering and a carrier column. Both lists are built once, on first use, and handed out by
 * reference.
 */
#include "tariff/QuadrosPrestadora.h"

namespace quelta::tarifa {

namespace {

// Turns a UTF-8 literal into QString, so accented labels such as "Região" and "Concessão" keep
// their letters.
QString s(const char* texto)
{
    return QString::fromUtf8(texto);
}

// These messages are shared by several fields; fields with their own wording spell it out in
// place.
const QString Valor = QStringLiteral("Favor informar o Valor.");
const QString DiaSemana = QStringLiteral("Favor informar o Tipo do Dia.");
const QString HoraInicial = QStringLiteral("Favor informar Hora Inicial.");
const QString HoraFinal = QStringLiteral("Favor informar Hora Final.");
const QString Pulso = QStringLiteral("Favor informar o tempo de Pulso.");
const QString TipoTarifa = QStringLiteral("Favor informar o Tipo de Tarifa.");

// The three general fields come first, then fifteen optional code fields with no message. The
// column number is padded to two digits, so i = 7 gives widget txtPrestDDD7 and column P_DDD07.
QList<Campo> camposPrestadora()
{
    QList<Campo> c{
        {s("txtPrestNome"), s("P_NOME"), Tipo::Texto, s("Favor informar o Nome da Prestadora.")},
        {s("cmbPrestDDi"), s("P_FAZDDI"), Tipo::SimNao, s("Favor informar se prestadora efetua DDI.")},
        {s("cmbPrestDif"), s("P_PRESTIPO"), Tipo::Diferenciada,
         s("Favor informar se prestadora é diferenciada.")},
    };
    for (int i = 1; i <= 15; ++i)
        c.append({QStringLiteral("txtPrestDDD%1").arg(i),
                  QStringLiteral("P_DDD%1").arg(i, 2, 10, QLatin1Char('0')), Tipo::Codigo, QString(), false});
    return c;
}

const QList<DefinicaoQuadro>& quadros()
{
    // The list is built on first call and kept for the program's life, so definicaoQuadro can
    // return pointers into it. The differentiated cellular and DDD forms both write P_HORARIOI and
    // P_HORARIOF. The VC1 SME and SMP fields of the conventional cellular form write P_VC2N and
    // P_VC3N, the same columns as the differentiated cellular form. Saving one of these forms
    // therefore changes what the other shows.
    static const QList<DefinicaoQuadro> lista{
        {Quadro::Prestadora, s("suGravaPrestadora"), s("Erro ao atualizar dados Gerais da Prestadora."),
         camposPrestadora()},
        {Quadro::Local,
         s("suGravaLocal"),
         s("Erro ao atualizar dados de Tarifa Local."),
         {{s("txtVlPulso"), s("P_PRIMP"), Tipo::Dinheiro, s("Favor informar o Valor do Pulso.")}}},
        {Quadro::CelularDiferenciada,
         s("suGravaCeln"),
         s("Erro ao atualizar dados de Tarifa Local."),
         {{s("txtOutroEstHrNormalCel"), s("P_VC3N"), Tipo::Dinheiro, Valor},
          {s("txtMesmoEstHrNormalCel"), s("P_VC2N"), Tipo::Dinheiro, Valor},
          {s("txtMesmoEstHrRedCel"), s("P_VC2R"), Tipo::Dinheiro, Valor},
          {s("txtOutroEstHrRedCel"), s("P_VC3R"), Tipo::Dinheiro, Valor},
          {s("txtHrIniCeln"), s("P_HORARIOI"), Tipo::HoraLimite, Valor},
          {s("txtHrFimceln"), s("P_HORARIOF"), Tipo::HoraLimite, Valor}}},
        {Quadro::CelularConvencional,
         s("suGravaCelc"),
         s("Erro ao atualizar dados Celular."),
         {{s("txtCelVc1"), s("P_CEL"), Tipo::Dinheiro, s("Favor informar o Valor VC1.")},
          {s("txtCelVc2"), s("P_VC2"), Tipo::Dinheiro, s("Favor informar o Valor VC2.")},
          {s("txtCelVc3"), s("P_VC3"), Tipo::Dinheiro, s("Favor informar o Valor VC3.")},
          {s("txtCelEspVc1"), s("P_VC1ESP"), Tipo::Dinheiro, s("Favor informar o Valor Concessão VC1.")},
          {s("txtcelvc1sme"), s("P_VC2N"), Tipo::Dinheiro, s("Favor informar o Valor VC1 SME.")},
          {s("txtcelvc1smp"), s("P_VC3N"), Tipo::Dinheiro, s("Favor informar o Valor VC1 SMP.")}}},
        {Quadro::DDDDiferenciada,
         s("suGravaDDDn"),
         s("Erro ao atualizar dados de DDD."),
         {{s("txtOutroEstHrNormalDDD"), s("P_OESTADON"), Tipo::Dinheiro, Valor},
          {s("txtMesmoEstHrNormalDDD"), s("P_ESTADON"), Tipo::Dinheiro, Valor},
          {s("txtMesmoEstHrRedDDD"), s("P_ESTADOR"), Tipo::Dinheiro, Valor},
          {s("txtOutroEstHrRedDDD"), s("P_OESTADOR"), Tipo::Dinheiro, Valor},
          {s("txtHrIniDDDn"), s("P_HORARIOI"), Tipo::HoraLimite, Valor},
          {s("txtHrFimDDDn"), s("P_HORARIOF"), Tipo::HoraLimite, Valor}}},
        {Quadro::DDDConvencional,
         s("suGravaDDDc"),
         s("Erro ao atualizar dados de DDD."),
         {{s("txtDegrauConDDD"), s("P_DEGRDC"), Tipo::Dinheiro, Valor},
          {s("txtDegrau1DDD"), s("P_DEGR01"), Tipo::Dinheiro, Valor},
          {s("txtDegrau2DDD"), s("P_DEGR02"), Tipo::Dinheiro, Valor},
          {s("txtDegrau3DDD"), s("P_DEGR03"), Tipo::Dinheiro, Valor},
          {s("txtDegrau4DDD"), s("P_DEGR04"), Tipo::Dinheiro, Valor},
          // Optional: 0 turns the inter-capital and region rules off.
          {s("txtp_degric"), s("P_DEGRIC"), Tipo::Dinheiro, Valor, false},
          {s("txtp_degrrd"), s("P_DEGRRD"), Tipo::Dinheiro, Valor, false},
          {s("txtp_degrmr"), s("P_DEGRMR"), Tipo::Dinheiro, Valor, false}}},
    };
    return lista;
}

// The day type is shown by its name and the class by its list entry: with
// the bare codes hidden, the bands of different days looked alike.
const QList<DefinicaoGrade>& grades()
{
    // Locais and Celular share tarlocal and are told apart only by their class filters, which hold
    // the same codes as the two lists of ListaClasses. Both have an empty carrier column. DDD and
    // DDI filter on the carrier through the ? placeholder. Each column list is longer than its
    // headers: the trailing names (l_desc and l_nome, l_nome, h_prestado, ddi_presta) have no
    // header.
    static const QList<DefinicaoGrade> lista{
        {Grade::Locais,
         s("tarlocal"),
         s("execManutTarifas"),
         {{s("Tipo Dia"), 1650},
          {s("Hr Inicial"), 1150},
          {s("Hr Final"), 1150},
          {s("Tempo Pulso"), 1080},
          {s("Tipo Tarifa"), -1}},
         {s("l_tipo"), s("l_hinicio"), s("l_hfim"), s("l_pulso"), s("l_tarifa"), s("l_desc"), s("l_nome")},
         s("l_tarifa IN ('1','3')"),
         s("l_tarifa, l_tipo, l_hinicio"),
         QString(),
         {{s("cmbTipoDiaLocais"), s("l_tipo"), Tipo::TipoDia, DiaSemana},
          {s("txtHrIniLocais"), s("l_hinicio"), Tipo::HoraFaixa, HoraInicial},
          {s("txtHrFimLocais"), s("l_hfim"), Tipo::HoraFaixa, HoraFinal},
          {s("txtPulsoLocais"), s("l_pulso"), Tipo::Inteiro, Pulso},
          {s("cmbTipTarLocais"), s("l_tarifa"), Tipo::Classe, TipoTarifa}}},
        {Grade::Celular,
         s("tarlocal"),
         s("execManutCelular"),
         {{s("Tipo Dia"), 1650},
          {s("Hr Inicial"), 700},
          {s("Hr Final"), 700},
          {s("Tempo Pulso"), 1080},
          {s("Desconto"), 800},
          {s("Tipo Tarifa"), 2200}},
         {s("l_tipo"), s("l_hinicio"), s("l_hfim"), s("l_pulso"), s("l_desc"), s("l_tarifa"), s("l_nome")},
         s("l_tarifa IN ('2','5')"),
         s("l_tarifa, l_tipo, l_hinicio"),
         QString(),
         {{s("cmbTipoDiaCel"), s("l_tipo"), Tipo::TipoDia, DiaSemana},
          {s("txtHrIniCel"), s("l_hinicio"), Tipo::HoraFaixa, HoraInicial},
          {s("txtHrFimCel"), s("l_hfim"), Tipo::HoraFaixa, HoraFinal},
          {s("txtPulsoCel"), s("l_pulso"), Tipo::Inteiro, Pulso},
          {s("txtDescCel"), s("l_desc"), Tipo::Percentual, s("Favor informar o Desconto, de 0 a 100."),
           false},
          {s("cmbTipTarCel"), s("l_tarifa"), Tipo::Classe, TipoTarifa}}},
        {Grade::DDD,
         s("tarhora"),
         s("execManutDDD"),
         {{s("Tipo Dia"), 1650}, {s("Hr Inicial"), 1150}, {s("Hr Final"), 1150}, {s("Tipo Taxa"), 2080}},
         {s("h_tipo_dia"), s("h_hinicio"), s("h_hfim"), s("h_taxa"), s("h_prestado")},
         s("h_prestado = ?"),
         s("h_tipo_dia, h_hinicio"),
         s("h_prestado"),
         {{s("cmbTipoDiaDDD"), s("h_tipo_dia"), Tipo::TipoDia, DiaSemana},
          {s("txtHrIniDDD"), s("h_hinicio"), Tipo::HoraFaixa, HoraInicial},
          {s("txtHrFimDDD"), s("h_hfim"), Tipo::HoraFaixa, HoraFinal},
          {s("cmbTipTaxDDD"), s("h_taxa"), Tipo::Texto, s("Favor informar o Tipo de Taxa.")}}},
        {Grade::DDI,
         s("tarddi"),
         s("execManutDDI"),
         {{s("Grupo"), 700},
          {s("Região"), 2150},
          {s("Hr Inicial Desc."), 1550},
          {s("Hr Final Desc."), 1550},
          {s("Custo Min.Hr.Normal"), 1550},
          {s("Custo Min.Adicional Hr.Normal"), 1550},
          {s("Custo 1o Min. Hr. Reduzido"), 1550},
          {s("Custo Min. Adicional Hr.Reduzido"), 1550}},
         {s("ddi_dg"), s("ddi_regiao"), s("ddi_idesc"), s("ddi_fdesc"), s("ddi_npmin"), s("ddi_nadc"),
          s("ddi_rpmin"), s("ddi_radc"), s("ddi_presta")},
         s("ddi_presta = ?"),
         s("ddi_dg, ddi_idesc"),
         s("ddi_presta"),
         {{s("txtGrupoDDI"), s("ddi_dg"), Tipo::Inteiro, s("Favor informar o Grupo.")},
          {s("txtRegiaoDDI"), s("ddi_regiao"), Tipo::Texto, s("Favor informar a Região.")},
          {s("txtHrIniDDI"), s("ddi_idesc"), Tipo::HoraLimite, HoraInicial},
          {s("txtHrFimDDI"), s("ddi_fdesc"), Tipo::HoraLimite, HoraFinal},
          {s("txtCusMinHrNormal"), s("ddi_npmin"), Tipo::Dinheiro, Valor},
          {s("txtCusMinAdiHrNormal"), s("ddi_nadc"), Tipo::Dinheiro, Valor},
          {s("txtCusPriMinHrRed"), s("ddi_rpmin"), Tipo::Dinheiro, Valor},
          {s("txtCusMinAdiHrRed"), s("ddi_radc"), Tipo::Dinheiro, Valor}}},
    };
    return lista;
}

} // namespace

// Searches the six forms in order and returns null when the value has no form in the list.
const DefinicaoQuadro* definicaoQuadro(Quadro quadro)
{
    for (const DefinicaoQuadro& d : quadros())
        if (d.quadro == quadro)
            return &d;
    return nullptr;
}

// The grid is taken by the enum's integer value, so grades() must list the grids in the order of
// Grade's integer values. No bounds check is made here.
const DefinicaoGrade& definicaoGrade(Grade grade)
{
    return grades().at(int(grade));
}

const QStringList& ListaSimNao()
{
    static const QStringList l{QStringLiteral("Sim"), QStringLiteral("Não")};
    return l;
}

// These names stand in for the bare day-type codes in the grids' day column.
const QStringList& ListaTipoDia()
{
    static const QStringList l{QStringLiteral("Útil"), QStringLiteral("Sábado"),
                               QStringLiteral("Domingo/Feriado")};
    return l;
}

// Celular gets classes 2 and 5, and every other grid gets 1 and 3, the same codes as the l_tarifa
// filters of the two tarlocal grids. Each entry starts with its code.
const QStringList& ListaClasses(Grade grade)
{
    static const QStringList locais{QStringLiteral("1 - Local"), QStringLiteral("3 - Regional")};
    static const QStringList celular{QStringLiteral("2 - Celular Concessão"), QStringLiteral("5 - Celular")};
    return grade == Grade::Celular ? celular : locais;
}

} // namespace quelta::tarifa
