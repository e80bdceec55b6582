/*
 * Backs the carrier maintenance window: a tree of carriers from tarprest with one node per
 * service, forms whose boxes are filled from and saved to the carrier row, and grids of band rows
 * with insert, change and delete. carrega must run first, because it fills the carrier list that
 * clicaNo resolves node keys against. clicaNo sets the current carrier code that grava,
 * carregaGrade and manutencao use, and clicaLinha records the grid row that a later change or
 * delete locates. Box texts go to the database through valorDaCaixa and come back through
 * textoDaCaixa, both driven by each field's Tipo.
 */
#include "tariff/ManutPrestadora.h"

#include "data/Banco.h"
#include "data/TrataErro.h"
#include "data/Valores.h"
#include "tariff/EntradaTarifa.h"

#include <algorithm>

namespace quelta::tarifa {

namespace {

const QString SemRegistro = QStringLiteral("O registro não mais existe. Verifique !");
const QString GradeVazia = QStringLiteral("Não há registro(s) para esta pesquisa.");
const QString ErroBanda = QStringLiteral("Erro ao atualizar dados de tarifa Local");
const QString PerguntaExclusao = QStringLiteral("Deseja excluir o registro ?");
const QString FaixaInvertida = QStringLiteral("A Hora Final deve ser igual ou posterior à Hora Inicial.");

// Null columns read as empty text; every display and comparison below goes through this.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A case-insensitive substring match: "LOCAL" is found in "DDD,Local", and also in any longer word
// that contains it.
bool contemPalavra(const QString& servicos, const QString& palavra)
{
    // As the engine finds the local carrier: the word anywhere in the text.
    return servicos.contains(palavra, Qt::CaseInsensitive);
}

// A differentiated carrier is any that is not conventional, as the engine prices it.
bool diferenciada(const QString& tipo)
{
    // Only "C", spaces aside, counts as conventional; an empty or null type counts as
    // differentiated.
    return tipo.trimmed() != QLatin1String("C");
}

// Trailing zeros are dropped, then a bare decimal comma: "12,50" becomes "12,5", and "3,00"
// becomes "3," and then "3".
QString textoDecimal(const QVariant& v)
{
    QString t = TextoDinheiro(v);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

// The stored value of a box's text; no value when the text is not one.
std::optional<QVariant> valorDaCaixa(const Campo& c, const QString& bruto, Grade grade)
{
    // For an empty box, a required field is refused. Otherwise money and percentages store zero,
    // codes and integers store 0, and every other type stores an empty string.
    const QString t = bruto.trimmed();
    if (t.isEmpty()) {
        if (c.obrigatorio)
            return std::nullopt;
        switch (c.tipo) {
        case Tipo::Dinheiro:
        case Tipo::Percentual:
            return DinheiroParaBanco(Money());
        case Tipo::Codigo:
        case Tipo::Inteiro:
            return QVariant(qint64(0));
        default:
            return QVariant(QString());
        }
    }
    switch (c.tipo) {
    case Tipo::Texto:
        return QVariant(t);
    case Tipo::Dinheiro:
        if (const auto m = DinheiroDigitado(t))
            return DinheiroParaBanco(*m);
        return std::nullopt;
    case Tipo::Percentual:
        // Above 100 % the engine would price the call below zero.
        if (const auto m = DinheiroDigitado(t); m && *m <= Money::fromInt(100))
            return DinheiroParaBanco(*m);
        return std::nullopt;
    case Tipo::Inteiro:
        if (const auto n = InteiroDigitado(t))
            return QVariant(*n);
        return std::nullopt;
    // Any text becomes a code: ConverteNumero's result with negatives raised to 0 and the fraction
    // cut off.
    case Tipo::Codigo:
        return QVariant(qint64(std::max(0.0, ConverteNumero(t))));
    case Tipo::HoraLimite:
        if (const auto h = HoraLimite(t))
            return QVariant(*h);
        return std::nullopt;
    case Tipo::HoraFaixa:
        if (const auto h = HoraFaixa(t))
            return QVariant(*h);
        return std::nullopt;
    // Only the two exact list texts are accepted, stored as "S" and "N".
    case Tipo::SimNao:
        if (t == ListaSimNao().at(0))
            return QVariant(QStringLiteral("S"));
        if (t == ListaSimNao().at(1))
            return QVariant(QStringLiteral("N"));
        return std::nullopt;
    // The first ListaSimNao entry stores "N" and the second stores "C". This mirrors textoDaCaixa,
    // which shows the first entry for any type but "C".
    case Tipo::Diferenciada:
        if (t == ListaSimNao().at(0))
            return QVariant(QStringLiteral("N"));
        if (t == ListaSimNao().at(1))
            return QVariant(QStringLiteral("C"));
        return std::nullopt;
    // The stored code is the text's position in ListaTipoDia, so the list order fixes the codes.
    case Tipo::TipoDia: {
        const int i = int(ListaTipoDia().indexOf(t));
        if (i < 0)
            return std::nullopt;
        return QVariant(qint64(i));
    }
    // Only the first character of the chosen class text is stored.
    case Tipo::Classe:
        if (!ListaClasses(grade).contains(t))
            return std::nullopt;
        return QVariant(t.left(1));
    }
    return std::nullopt;
}

// The text a stored value puts into its box.
QString textoDaCaixa(const Campo& c, const QVariant& v, Grade grade)
{
    switch (c.tipo) {
    case Tipo::Dinheiro:
        return v.isNull() ? QString() : TextoDinheiro(v);
    case Tipo::Percentual:
        return v.isNull() ? QString() : textoDecimal(v);
    case Tipo::Codigo:
        // A stored 0 is no area code.
        return v.isNull() || v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong());
    case Tipo::Inteiro:
        return v.isNull() ? QString() : QString::number(v.toLongLong());
    // "S", "1", "-1" and "TRUE", in any case, show as the first entry. An empty value stays empty,
    // and anything else shows as the second entry.
    case Tipo::SimNao: {
        const QString s = texto(v).trimmed().toUpper();
        if (s == QLatin1String("S") || s == QLatin1String("1") || s == QLatin1String("-1") ||
            s == QLatin1String("TRUE"))
            return ListaSimNao().at(0);
        if (s.isEmpty())
            return QString();
        return ListaSimNao().at(1);
    }
    case Tipo::Diferenciada:
        return diferenciada(texto(v)) ? ListaSimNao().at(0) : ListaSimNao().at(1);
    // A null value, or an index outside ListaTipoDia, leaves the box empty.
    case Tipo::TipoDia: {
        const int i = v.isNull() ? -1 : v.toInt();
        return i >= 0 && i < ListaTipoDia().size() ? ListaTipoDia().at(i) : QString();
    }
    // "1" and "2" show the first class text. Anything else, empty included, shows the second.
    case Tipo::Classe: {
        const QString classe = texto(v).trimmed();
        return ListaClasses(grade).at(classe == QLatin1String("1") || classe == QLatin1String("2") ? 0 : 1);
    }
    // These types show the stored text as it is, trimmed.
    case Tipo::Texto:
    case Tipo::HoraLimite:
    case Tipo::HoraFaixa:
        break;
    }
    return texto(v).trimmed();
}

// A condition that holds for exactly the rows with these values.
QString condicaoLinha(const QStringList& colunas, const QVariantList& valores, QVariantList* parametros)
{
    // NULL never equals a parameter, so null values need IS NULL, and parametros gets only the
    // non-null values in column order. For example, columns a,b with values 5,null give "a = ? AND
    // b IS NULL" and one parameter.
    QStringList partes;
    for (int i = 0; i < colunas.size(); ++i) {
        if (valores.at(i).isNull()) {
            partes << colunas.at(i) + QStringLiteral(" IS NULL");
        } else {
            partes << colunas.at(i) + QStringLiteral(" = ?");
            parametros->append(valores.at(i));
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

// One placeholder per column, bound in the order of colunas.
QString insercao(const QString& tabela, const QStringList& colunas)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")),
             QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace

// Key of the tree's root node; clicking it shows the inclusion notice and clears the current
// carrier.
const QString ManutPrestadora::ChaveRaiz = QStringLiteral("C");
const QString ManutPrestadora::Janela = QStringLiteral("frmPrestadora");

// "P", then the code and the trimmed type: code 21 with type "C" gives "P21C".
QString PrestadoraArvore::chave() const
{
    return QStringLiteral("P") + QString::number(codigo) + tipo.trimmed();
}

QString PrestadoraArvore::texto() const
{
    return QString::number(codigo) + QStringLiteral(" - ") + nome;
}

bool PrestadoraArvore::oferece(Servico servico) const
{
    return contemPalavra(servicos, ManutPrestadora::PalavraServico(servico));
}

QString ManutPrestadora::PalavraServico(Servico servico)
{
    switch (servico) {
    case Servico::Local:
        return QStringLiteral("LOCAL");
    case Servico::Celular:
        return QStringLiteral("CELULAR");
    case Servico::DDD:
        return QStringLiteral("DDD");
    case Servico::DDI:
        return QStringLiteral("DDI");
    }
    return QString();
}

QString ManutPrestadora::TextoServico(Servico servico)
{
    switch (servico) {
    case Servico::Local:
        return QStringLiteral("Locais");
    case Servico::Celular:
        return QStringLiteral("Celular");
    case Servico::DDD:
        return QStringLiteral("DDD");
    case Servico::DDI:
        return QStringLiteral("DDI");
    }
    return QString();
}

// The service's prefix, then the number and the carrier's key: DDD with number 3 under "P21C"
// gives "DDD3P21C".
QString ManutPrestadora::ChaveServico(Servico servico, int numero, const QString& chavePrestadora)
{
    QString prefixo;
    switch (servico) {
    case Servico::Local:
        prefixo = QStringLiteral("local");
        break;
    case Servico::Celular:
        prefixo = QStringLiteral("celular");
        break;
    case Servico::DDD:
        prefixo = QStringLiteral("DDD");
        break;
    case Servico::DDI:
        prefixo = QStringLiteral("DDI");
        break;
    }
    return prefixo + QString::number(numero) + chavePrestadora;
}

ManutPrestadora::ManutPrestadora(Banco& banco, RelatorErros& erros) : m_banco(banco), m_erros(erros) {}

// Reloads the carrier list ordered by name. On a query error the old list is kept and false is
// returned. The tax names are reloaded, and their own failure does not change the result.
bool ManutPrestadora::carrega()
{
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT P_CODIGO, P_NOME, P_PRESTIPO, P_SERVICOS FROM tarprest ORDER BY P_NOME"),
            {}, &r)) {
        m_erros.TrataErro(Janela + QStringLiteral(" - Form_Load"), e);
        return false;
    }
    m_prestadoras.clear();
    // The name is trimmed; the type and services are kept raw, as the key and the service match
    // trim or search them.
    for (int l = 0; l < r.contagem(); ++l)
        m_prestadoras.append({r.valor(l, 0).toInt(), texto(r.valor(l, 1)).trimmed(), texto(r.valor(l, 2)),
                              texto(r.valor(l, 3))});
    carregaNomesTaxa();
    return true;
}

// Distinct non-empty h_taxa values of tarhora, trimmed. Trimming can make two rows equal, hence
// the contains check. On a query error the previous list stays.
void ManutPrestadora::carregaNomesTaxa()
{
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT DISTINCT h_taxa FROM tarhora WHERE h_taxa IS NOT NULL ORDER BY h_taxa"),
            {}, &r)) {
        m_erros.TrataErro(Janela + QStringLiteral(" - CarregaCombo"), e);
        return;
    }
    m_nomesTaxa.clear();
    for (int l = 0; l < r.contagem(); ++l) {
        const QString nome = texto(r.valor(l, 0)).trimmed();
        if (!nome.isEmpty() && !m_nomesTaxa.contains(nome))
            m_nomesTaxa << nome;
    }
}

// A linear search that matches either a carrier's own key or one of its four service keys. servico
// stays empty for a carrier node, and the result is -1 when nothing matches.
int ManutPrestadora::indicePorChave(const QString& chave, std::optional<Servico>* servico) const
{
    servico->reset();
    for (int i = 0; i < m_prestadoras.size(); ++i) {
        const QString p = m_prestadoras.at(i).chave();
        if (chave == p)
            return i;
        for (Servico s : {Servico::Local, Servico::Celular, Servico::DDD, Servico::DDI})
            if (chave == ChaveServico(s, numeroNo(i), p)) {
                *servico = s;
                return i;
            }
    }
    return -1;
}

ErroBanco ManutPrestadora::leLinhaPrestadora(int codigo, Registros* saida) const
{
    return m_banco.consulta(QStringLiteral("SELECT * FROM tarprest WHERE P_CODIGO = ?"), {codigo}, saida);
}

// Turns a clicked tree key into the form to show: which Quadro, its box texts, a title and, for
// service nodes, the grid to load. The carrier row is read again from tarprest, so the boxes show
// what the database holds.
Selecao ManutPrestadora::clicaNo(const QString& chave)
{
    Selecao s;
    if (chave == ChaveRaiz) {
        // With no current carrier, grava and the carrier-bound grids of manutencao do nothing
        // until a carrier node is clicked.
        m_codigo = -1;
        s.quadro = Quadro::AvisoInclusao;
        s.titulo = QStringLiteral("Aviso");
        return s;
    }
    std::optional<Servico> servico;
    const int i = indicePorChave(chave, &servico);
    // An unknown key returns an empty Selecao and leaves the current carrier as it was.
    if (i < 0)
        return s;
    const PrestadoraArvore& no = m_prestadoras.at(i);
    // The code is set before the read below, so it stays current even when that read fails or
    // finds no row.
    m_codigo = no.codigo;
    const QString rotulo = Janela + QStringLiteral(" - trvCadastro_NodeClick");
    Registros linha;
    if (ErroBanco e = leLinhaPrestadora(no.codigo, &linha)) {
        m_erros.TrataErro(rotulo, e);
        return s;
    }
    if (linha.vazio()) {
        m_erros.mensagens().mostra(SemRegistro, Mensagens::Icone::Erro);
        return s;
    }
    const QString servicos = texto(linha.valor(0, QStringLiteral("P_SERVICOS")));
    const bool dif = diferenciada(texto(linha.valor(0, QStringLiteral("P_PRESTIPO"))));
    // Fills every box of the form from the carrier row, always with the Locais class list.
    auto preenche = [&](Quadro q) {
        s.quadro = q;
        for (const Campo& c : definicaoQuadro(q)->campos)
            s.caixas.insert(c.caixa, textoDaCaixa(c, linha.valor(0, c.coluna), Grade::Locais));
    };
    // Loads the grid for the current carrier, warning when it is empty, and selects its first row
    // so the boxes show it.
    auto comGrade = [&](Grade g) {
        s.grade = g;
        carregaGrade(g, true);
        if (!m_linhas.at(int(g)).vazio())
            s.caixas.insert(clicaLinha(g, 0));
    };

    if (!servico) {
        preenche(Quadro::Prestadora);
        s.caixas.insert(QStringLiteral("txtCodAcesso"), QString::number(no.codigo));
        s.titulo = QStringLiteral("Prestadora (%1 - %2)")
                       .arg(no.codigo)
                       .arg(texto(linha.valor(0, QStringLiteral("P_NOME"))).trimmed());
        return s;
    }
    switch (*servico) {
    case Servico::Local:
        s.titulo = QStringLiteral("Local (%1)").arg(no.texto());
        break;
    case Servico::Celular:
        s.titulo = QStringLiteral("Celular (%1)").arg(no.texto());
        break;
    case Servico::DDD:
        s.titulo = QStringLiteral("DDD (%1)").arg(no.texto());
        break;
    case Servico::DDI:
        s.titulo = QStringLiteral("DDI (%1)").arg(no.texto());
        break;
    }
    // A service the carrier does not offer gets only the notice, with the title already set.
    if (!contemPalavra(servicos, PalavraServico(*servico))) {
        s.quadro = Quadro::Aviso;
        return s;
    }
    switch (*servico) {
    case Servico::Local:
        preenche(Quadro::Local);
        comGrade(Grade::Locais);
        break;
    case Servico::Celular:
        // Only a conventional carrier loads the band grid; a differentiated one shows the form
        // alone.
        if (dif) {
            preenche(Quadro::CelularDiferenciada);
        } else {
            preenche(Quadro::CelularConvencional);
            comGrade(Grade::Celular);
        }
        break;
    case Servico::DDD:
        if (dif) {
            preenche(Quadro::DDDDiferenciada);
        } else {
            preenche(Quadro::DDDConvencional);
            comGrade(Grade::DDD);
        }
        break;
    // DDI fills no form boxes; it shows its grid for either carrier type.
    case Servico::DDI:
        s.quadro = Quadro::DDI;
        comGrade(Grade::DDI);
        break;
    }
    return s;
}

// The clicked row and the rows are cleared first, so a failed query leaves an empty grid and no
// stale selection. The carrier code is bound only for grids filtered by carrier, so their filter
// text holds that one placeholder.
bool ManutPrestadora::carregaGrade(Grade grade, bool avisaVazia)
{
    const DefinicaoGrade& def = definicaoGrade(grade);
    m_clicada[int(grade)].reset();
    m_linhas[int(grade)] = Registros();
    QVariantList parametros;
    if (!def.colunaPrestadora.isEmpty())
        parametros << m_codigo;
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                .arg(def.colunas.join(QStringLiteral(", ")), def.tabela, def.filtro, def.ordem),
            parametros, &r)) {
        m_erros.TrataErro(Janela + QStringLiteral(" - ") + def.rotina, e);
        return false;
    }
    m_linhas[int(grade)] = r;
    if (r.vazio() && avisaVazia)
        m_erros.mensagens().mostra(GradeVazia, Mensagens::Icone::Erro);
    return true;
}

// Turns the loaded rows into display text under the header titles. Header position c is matched to
// query column c, and each column is formatted by the field with that column, or as plain text
// when there is none.
Registros ManutPrestadora::linhasMostradas(Grade grade) const
{
    const DefinicaoGrade& def = definicaoGrade(grade);
    QStringList titulos;
    QList<const Campo*> campos;
    for (int c = 0; c < def.cabecalho.size(); ++c) {
        titulos << def.cabecalho.at(c).titulo;
        const Campo* achado = nullptr;
        // No break: when two fields share a column, the last one wins.
        for (const Campo& campo : def.campos)
            if (campo.coluna == def.colunas.at(c))
                achado = &campo;
        campos << achado;
    }
    Registros saida(titulos, {});
    const Registros& r = m_linhas.at(int(grade));
    for (int l = 0; l < r.contagem(); ++l) {
        QVariantList linha;
        for (int c = 0; c < campos.size(); ++c) {
            const QVariant& v = r.valor(l, c);
            linha << (campos.at(c) ? textoDaCaixa(*campos.at(c), v, grade) : texto(v));
        }
        saida.acrescenta(std::move(linha));
    }
    return saida;
}

// A row out of range returns no boxes and leaves the clicked row as it was. Otherwise the row's
// full values are kept, so a later change or delete can find it.
Caixas ManutPrestadora::clicaLinha(Grade grade, int linha)
{
    Caixas caixas;
    const Registros& r = m_linhas.at(int(grade));
    if (linha < 0 || linha >= r.contagem())
        return caixas;
    m_clicada[int(grade)] = r.linha(linha);
    for (const Campo& c : definicaoGrade(grade).campos)
        caixas.insert(c.caixa, textoDaCaixa(c, r.valor(linha, c.coluna), grade));
    return caixas;
}

// Converts the boxes in field order. The first bad box shows its warning, takes the focus and
// stops the check, so saida then holds only the fields before it.
bool ManutPrestadora::confere(const QList<Campo>& campos, const Caixas& caixas, Grade grade,
                              QList<Entrada>* saida, Resultado* resultado) const
{
    for (const Campo& c : campos) {
        const std::optional<QVariant> v = valorDaCaixa(c, caixas.value(c.caixa), grade);
        if (!v) {
            m_erros.mensagens().mostra(c.aviso, Mensagens::Icone::Aviso);
            resultado->foco = c.caixa;
            return false;
        }
        saida->append({c.coluna, *v});
    }
    return true;
}

bool ManutPrestadora::faixaEmOrdem(const QList<Campo>& campos, const QList<Entrada>& valores,
                                   Resultado* resultado) const
{
    // A band lies within one day: one whose end comes before its
    // start would match no call. Band limits are stored as HHMM, so the texts compare.
    QStringList limites;
    QString caixaFim;
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).tipo == Tipo::HoraFaixa) {
            limites << valores.at(i).valor.toString();
            caixaFim = campos.at(i).caixa;
        }
    // Only a grid with exactly two HoraFaixa fields is checked, and the focus goes to the later
    // one. For example, "0800" to "0759" is refused because "0800" > "0759".
    if (limites.size() != 2 || limites.at(0) <= limites.at(1))
        return true;
    m_erros.mensagens().mostra(FaixaInvertida, Mensagens::Icone::Aviso);
    resultado->foco = caixaFim;
    return false;
}

void ManutPrestadora::falhaGravacao(const QString& rotina, const QString& aviso, const ErroBanco& erro)
{
    // One box for the user; the database's reason goes to the program log.
    m_erros.mensagens().mostra(aviso, Mensagens::Icone::Aviso);
    m_erros.GravaLog(QStringLiteral("%1: Erro - %2: %3\r%4 - %5\r")
                         .arg(aviso)
                         .arg(erro.numero)
                         .arg(erro.descricao, Janela, rotina));
}

// Saves a form's boxes onto the current carrier's tarprest row; it needs a known form and a
// current carrier. Every box is checked first, so nothing is written when any box is refused.
Resultado ManutPrestadora::grava(Quadro quadro, const Caixas& caixas)
{
    Resultado r;
    const DefinicaoQuadro* def = definicaoQuadro(quadro);
    if (!def || m_codigo < 0)
        return r;
    QList<Entrada> valores;
    if (!confere(def->campos, caixas, Grade::Locais, &valores, &r))
        return r;
    QStringList sets;
    QVariantList parametros;
    for (const Entrada& e : valores) {
        sets << e.coluna + QStringLiteral(" = ?");
        parametros << e.valor;
    }
    parametros << m_codigo;
    int afetadas = 0;
    if (ErroBanco e = m_banco.executa(
            QStringLiteral("UPDATE tarprest SET %1 WHERE P_CODIGO = ?").arg(sets.join(QStringLiteral(", "))),
            parametros, &afetadas)) {
        falhaGravacao(def->rotina, def->erroGravar, e);
        return r;
    }
    // Zero affected rows is reported as a missing record.
    if (afetadas == 0) {
        m_erros.mensagens().mostra(SemRegistro, Mensagens::Icone::Erro);
        return r;
    }
    // After the carrier form is saved, the in-memory list takes the new name and type, so the tree
    // follows without a reload.
    if (quadro == Quadro::Prestadora) {
        for (PrestadoraArvore& p : m_prestadoras)
            if (p.codigo == m_codigo) {
                for (const Entrada& e : valores) {
                    if (e.coluna == QLatin1String("P_NOME"))
                        p.nome = e.valor.toString();
                    else if (e.coluna == QLatin1String("P_PRESTIPO"))
                        p.tipo = e.valor.toString();
                }
            }
    }
    r.ok = true;
    return r;
}

// Inserts, changes or deletes a grid row. Deletion asks first and reads no boxes; insert and
// change convert the boxes and check the band order. Change and delete need a clicked row. On
// success the grid is reloaded and its first row's boxes go to novas, when given.
Resultado ManutPrestadora::manutencao(Grade grade, Modo modo, const Caixas& caixas, Caixas* novas)
{
    Resultado r;
    const DefinicaoGrade& def = definicaoGrade(grade);
    if (!def.colunaPrestadora.isEmpty() && m_codigo < 0)
        return r;
    QList<Entrada> valores;
    if (modo == Modo::Exclui) {
        if (!m_erros.mensagens().pergunta(PerguntaExclusao))
            return r;
    } else {
        if (!confere(def.campos, caixas, grade, &valores, &r))
            return r;
        if (!faixaEmOrdem(def.campos, valores, &r))
            return r;
        // Carrier-bound grids get the carrier column from the current code. A new row of a Locais
        // grid without that column gets l_desc set to zero, since no box supplies it.
        if (!def.colunaPrestadora.isEmpty())
            valores.append({def.colunaPrestadora, m_codigo});
        else if (modo == Modo::Inclui && grade == Grade::Locais)
            valores.append({QStringLiteral("l_desc"), DinheiroParaBanco(Money())});
    }
    // Checked after the boxes, so a bad box is reported before a missing selection.
    if (modo != Modo::Inclui && !temLinhaClicada(grade)) {
        m_erros.mensagens().mostra(SemRegistro, Mensagens::Icone::Erro);
        return r;
    }
    bool sumiu = false;
    if (ErroBanco e = executaBanda(def, modo, valores, &sumiu)) {
        falhaGravacao(def.rotina, ErroBanda, e);
        return r;
    }
    if (sumiu) {
        m_erros.mensagens().mostra(SemRegistro, Mensagens::Icone::Erro);
        return r;
    }
    // The tax-name list comes from tarhora and is read again after a DDD write.
    if (grade == Grade::DDD)
        carregaNomesTaxa();
    // A failed reload has already been reported; the write itself is committed, so the result is
    // still ok.
    if (carregaGrade(grade, false) && !m_linhas.at(int(grade)).vazio()) {
        const Caixas primeira = clicaLinha(grade, 0);
        if (novas)
            *novas = primeira;
    }
    r.ok = true;
    return r;
}

// Every write is committed only through t.confirma(); each error returns before reaching it.
ErroBanco ManutPrestadora::executaBanda(const DefinicaoGrade& def, Modo modo, const QList<Entrada>& valores,
                                        bool* sumiu)
{
    QStringList colunas;
    QVariantList novos;
    for (const Entrada& e : valores) {
        colunas << e.coluna;
        novos << e.valor;
    }
    Transacao t(m_banco);
    if (modo == Modo::Inclui) {
        if (ErroBanco e = m_banco.executa(insercao(def.tabela, colunas), novos))
            return e;
        return t.confirma();
    }

    // The row is found by all of its clicked values, not by a key, and counted first to tell a
    // missing, a unique and a repeated row apart.
    const QVariantList antiga = *m_clicada.at(int(def.grade));
    QVariantList parametrosLinha;
    const QString condicao = condicaoLinha(def.colunas, antiga, &parametrosLinha);
    QVariant quantas;
    if (ErroBanco e =
            m_banco.escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(def.tabela, condicao),
                            parametrosLinha, &quantas))
        return e;
    // Zero means the row changed or went away after the click, and it is reported as gone.
    const int n = quantas.toInt();
    if (n == 0) {
        *sumiu = true;
        return {};
    }
    if (n == 1) {
        if (modo == Modo::Exclui) {
            if (ErroBanco e = m_banco.executa(
                    QStringLiteral("DELETE FROM %1 WHERE %2").arg(def.tabela, condicao), parametrosLinha))
                return e;
        } else {
            QStringList sets;
            for (const QString& c : colunas)
                sets << c + QStringLiteral(" = ?");
            // The new values are bound first and the condition's after them, matching the order of
            // the placeholders in the text.
            if (ErroBanco e = m_banco.executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                  .arg(def.tabela, sets.join(QStringLiteral(", ")), condicao),
                                              novos + parametrosLinha))
                return e;
        }
        return t.confirma();
    }
    // Rows alike in every value cannot be told apart by any condition: take
    // them all out and put back all but the one the user meant.
    if (ErroBanco e = m_banco.executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(def.tabela, condicao),
                                      parametrosLinha))
        return e;
    const QString inserir = insercao(def.tabela, def.colunas);
    // n-1 identical copies go back. For a change, the last copy goes back with the new values over
    // the matching columns. For example, three alike rows and a delete take all three out and put
    // two back.
    for (int i = 0; i < n - 1; ++i)
        if (ErroBanco e = m_banco.executa(inserir, antiga))
            return e;
    if (modo == Modo::Altera) {
        QVariantList alterada = antiga;
        for (const Entrada& e : valores) {
            const int k = int(def.colunas.indexOf(e.coluna));
            // Values whose column is not among the grid's columns are skipped.
            if (k >= 0)
                alterada[k] = e.valor;
        }
        if (ErroBanco e = m_banco.executa(inserir, alterada))
            return e;
    }
    return t.confirma();
}

} // namespace quelta::tarifa
