/*
 * Runs the call maintenance window, keeping per tab the box texts, the loaded grid, the remembered
 * key and the buttons, while the Atendida choice and the focus are shared by both tabs.
 * carregarGrid fills a tab's Registros from chament or chamsai, adding each trunk's subscriber
 * name taken from tarlinha. tomaLinha copies a grid row into the boxes and records its four-part
 * key. execManutencao checks the boxes with verifica, writes through grava, then clears the tab
 * and reloads its grid. Database errors go to RelatorErros, and messages and the busy state go to
 * Mensagens.
 */
#include "tools/ManutencaoChamadas.h"

#include "data/Banco.h"
#include "data/Money.h"
#include "data/TrataErro.h"
#include "data/Valores.h"
#include "tools/RecalculoChamadas.h"

#include <QHash>

namespace quelta {

const QString ManutencaoChamadas::Janela = QStringLiteral("frmChamadas");
const QString ManutencaoChamadas::Grade = QStringLiteral("grdDados");
const QString ManutencaoChamadas::CaixaAtendida = QStringLiteral("cmbAtendida");
// Index 0 and 1 are the values of m_atendida; grava stores only the first letter, and tomaLinha
// reads a stored value starting with 'S' as 0 and anything else as 1.
const QStringList ManutencaoChamadas::ItensAtendida = {QStringLiteral("Sim"), QStringLiteral("Não")};

namespace {

using Aba = ManutencaoChamadas::Aba;
using Campo = ManutencaoChamadas::Campo;

// Query column of each box, per tab; -1 where the grid has none.
int colunaDoCampo(Aba aba, Campo campo)
{
    // The incoming grid has the extra ATENDIDA column at 10, which moves Local and NomeLocal one
    // place right there: Local is column 11 on Entrada and 10 on Saida.
    switch (campo) {
    case Campo::Local:
        return aba == Aba::Entrada ? 11 : 10;
    case Campo::NomeLocal:
        return aba == Aba::Entrada ? 12 : 11;
    default:
        // The other fields sit at their own enum value because Campo follows the query's column
        // order, with the inserted ASSINANTE column at 9.
        return int(campo); // Ramal (0) to NomeTronco (9)
    }
}
constexpr int ColunaAtendida = 10; // incoming grid only
// Where carregarGrid inserts the trunk's subscriber name into the header and into each row, right
// after TRONCO at 8.
constexpr int ColunaNomeTronco = 9;

bool numerico(Campo campo)
{
    // The fields defineTexto passes through LimpaNumero; Telefone, Data, Hora and Custo keep their
    // text as typed.
    return campo == Campo::Ramal || campo == Campo::Setor || campo == Campo::Tronco || campo == Campo::Local ||
           campo == Campo::Duracao;
}

QString tabela(Aba aba)
{
    return aba == Aba::Entrada ? QStringLiteral("chament") : QStringLiteral("chamsai");
}

// The user's text goes into LIKE as a value; its own '%', '_' and '\' are searched literally.
QString escapaLike(const QString& texto)
{
    QString t = texto;
    // Backslashes are doubled first, so the backslashes added before '%' and '_' are not doubled
    // again; "10%" becomes "10\%".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // The surrounding wildcards make a substring match: "10%" ends as "%10\%%".
    return QLatin1Char('%') + t + QLatin1Char('%');
}

std::optional<qlonglong> inteiro(const QString& texto)
{
    bool ok = false;
    // An empty text or one like "12a" gives nullopt; " 42 " gives 42.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

} // namespace

ManutencaoChamadas::ManutencaoChamadas(Banco& banco, RelatorErros& erros) : m_banco(banco), m_erros(erros)
{
    // Clearing Entrada last leaves m_atendida at -1 and the focus on the incoming tab's Ramal box.
    limpa(Saida);
    limpa(Entrada);
}

Mensagens& ManutencaoChamadas::mensagens() const
{
    return m_erros.mensagens();
}

QString ManutencaoChamadas::nomeCaixa(Aba aba, Campo campo)
{
    static const char* const Entrada[] = {"txtRamalent",     "txtFoneent",        "txtDataent",      "txtHoraEnt",
                                          "txtDuraent",      "txtCustoent",       "txtCodsetorent",  "txtDescSetorent",
                                          "txtCodTroncoent", "txtDescTroncoent",  "txtCodLocalent",  "txtDescLocalEnt"};
    static const char* const Saida[] = {"txtRamalsai",     "txtFonesai",       "txtDatasai",     "txtHorasai",
                                        "txtDurasai",      "txtCustosai",      "txtCodSetorsai", "txtDescSetorsai",
                                        "txtCodTroncosai", "txtDescTroncosai", "TXTCodLocalsai", "txtDescLocalsai"};
    // Both arrays follow Campo order; campo must be below NumeroCampos.
    return QString::fromLatin1((aba == Aba::Entrada ? Entrada : Saida)[campo]);
}

int ManutencaoChamadas::tamanho(Campo campo)
{
    // Limits in Campo order, for example Telefone 15 and Tronco 3.
    static const int Tamanhos[] = {5, 15, 10, 6, 6, 8, 5, 40, 3, 40, 4, 40};
    return Tamanhos[campo];
}

bool ManutencaoChamadas::somenteLeitura(Campo campo)
{
    return campo == NomeSetor || campo == NomeTronco || campo == NomeLocal;
}

QList<ManutencaoChamadas::Coluna> ManutencaoChamadas::colunas(Aba aba)
{
    // Titles follow the query's column order; Atendida is added only for Entrada, between the
    // trunk name and Local, matching colunaDoCampo.
    QList<Coluna> c = {{QStringLiteral("Ramal"), 700},     {QStringLiteral("Telefone"), 1500},
                       {QStringLiteral("Data"), 900},      {QStringLiteral("Hora"), 700},
                       {QStringLiteral("Duração"), 800},   {QStringLiteral("Custo"), 650},
                       {QStringLiteral("Setor"), 600},     {QStringLiteral("Nome Setor"), 2000},
                       {QStringLiteral("Tronco"), 750},    {QStringLiteral("Nome"), 3000}};
    if (aba == Entrada)
        c << Coluna{QStringLiteral("Atendida"), 750};
    c << Coluna{QStringLiteral("Local"), 650} << Coluna{QStringLiteral("Nome Local"), 2000};
    return c;
}

void ManutencaoChamadas::defineTexto(Aba aba, Campo campo, const QString& texto)
{
    QString t = numerico(campo) ? LimpaNumero(texto) : texto;
    if (campo == NomeTronco)
        t = Maiusculas(t);
    // The cut happens after cleaning and uppercasing, so the limit applies to the text that is
    // kept; a 20-character number keeps its first 15.
    t.truncate(tamanho(campo));
    m_abas[aba].textos[campo] = t;
}

// ---- grid -------------------------------------------------------------------

ManutencaoChamadas::Carga ManutencaoChamadas::carregarGrid(Aba aba, bool filtrar)
{
    EstadoAba& a = m_abas[aba];
    const QString rotulo = QStringLiteral("frmChamadas %1 - carregarGrid")
                               .arg(aba == Entrada ? QStringLiteral("Entrada") : QStringLiteral("Saida"));
    // The guard ends the busy state on every return; the error paths also end it themselves before
    // showing a message.
    struct Ponteiro
    {
        Mensagens& m;
        ~Ponteiro() { m.ocupado(false); }
    } ponteiro{mensagens()};
    mensagens().ocupado(true);

    // A call with no destination city shows the name it was stored with, so
    // international calls keep theirs when saved again.
    QString sql = QStringLiteral("SELECT DISTINCT a.RAMAL, a.TELEFONE, a.DATA, a.HORA, a.DURACAO, a.CUSTO,"
                                 " a.SETOR, b.NOME, a.TRONCO, ") +
                  (aba == Entrada ? QStringLiteral("a.ATENDIDA, ") : QString()) +
                  QStringLiteral("a.NUML, COALESCE(c.NOME, a.NOME) FROM %1 a"
                                 " LEFT JOIN tarrams d ON a.RAMAL = d.RAMAL"
                                 " LEFT JOIN tarsetor b ON a.SETOR = b.SETOR"
                                 " LEFT JOIN tarnoml c ON a.NUML = c.NUML"
                                 // An extension the recorder registered has no secrecy mark: not secret.
                                 " WHERE d.RAMAL IS NOT NULL AND COALESCE(d.SIGILO, 0) = 0")
                      .arg(tabela(aba));
    QVariantList parametros;
    // The number filter upper-cases both sides, so it ignores case.
    if (filtrar && !a.textos[Telefone].isEmpty()) {
        sql += QStringLiteral(" AND UPPER(a.TELEFONE) LIKE ? ESCAPE '\\'");
        parametros << escapaLike(a.textos[Telefone].toUpper());
    }
    if (filtrar && !a.textos[Ramal].trimmed().isEmpty()) {
        // Casting the extension to text allows partial matches: "12" finds 120 and 312.
        sql += QStringLiteral(" AND CAST(a.RAMAL AS VARCHAR(20)) LIKE ? ESCAPE '\\'");
        parametros << escapaLike(a.textos[Ramal].trimmed());
    }
    sql += QStringLiteral(" ORDER BY a.TELEFONE, a.DATA, a.HORA");

    Registros r;
    Registros linhas;
    if (ErroBanco e = m_banco.consulta(sql, parametros, &r)) {
        mensagens().ocupado(false);
        m_erros.TrataErro(rotulo, e);
        return Carga::Falhou;
    }
    // The trunk's line name, by the trunk number the line's NUMPABX stands for.
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT ASSINANTE, NUMPABX FROM tarlinha"), {}, &linhas)) {
        mensagens().ocupado(false);
        m_erros.TrataErro(rotulo, e);
        return Carga::Falhou;
    }
    // The first subscriber read for each converted NUMPABX wins; rows with a blank NUMPABX are
    // skipped.
    QHash<qlonglong, QString> assinantes;
    for (const QVariantList& l : linhas.linhas()) {
        const QString numero = l.at(1).toString().trimmed();
        if (!numero.isEmpty() && !assinantes.contains(qlonglong(ConverteNumero(numero))))
            assinantes.insert(qlonglong(ConverteNumero(numero)), l.at(0).toString());
    }
    QStringList campos = r.campos();
    // The header gets the same insertion as each row, so column names stay aligned with the
    // values.
    campos.insert(ColunaNomeTronco, QStringLiteral("ASSINANTE"));
    QList<QVariantList> todas;
    todas.reserve(r.contagem());
    for (QVariantList l : r.linhas()) {
        const QVariant& tronco = l.at(8);
        // A null trunk stays null; a trunk with no line in the hash gets an empty name.
        l.insert(ColunaNomeTronco, tronco.isNull() ? QVariant() : assinantes.value(tronco.toLongLong()));
        todas.append(std::move(l));
    }
    a.registros = Registros(std::move(campos), std::move(todas));
    // Each load raises the tab's generation, which geracao() reports, so a caller can tell that
    // the rows were replaced.
    ++a.geracao;
    const bool vazia = a.registros.vazio();
    // The filter texts were already read into the query, so the boxes can be cleared now; limpa
    // leaves the loaded rows and the generation untouched.
    limpa(aba);
    if (vazia) {
        mensagens().ocupado(false);
        mensagens().mostra(QStringLiteral("Não há registro(s) para esta pesquisa."), Mensagens::Icone::Erro);
        return Carga::Vazia;
    }
    return Carga::Carregou;
}

QString ManutencaoChamadas::celula(Aba aba, int linha, int coluna) const
{
    // Data, Hora and Custo have the same column index in both grids, so the Campo values serve as
    // column numbers here.
    const QVariant& v = m_abas[aba].registros.valor(linha, coluna);
    if (v.isNull())
        return QString();
    if (coluna == Data) {
        const QDate d = DataDoBanco(v);
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
    }
    if (coluna == Hora) {
        const QString h = v.toString();
        // The stored time is read as four digits HHMM: "0930" shows as "09:30".
        return h.left(2) + QLatin1Char(':') + h.right(2);
    }
    if (coluna == Custo)
        return Money::fromVariant(v).toDisplay(4).remove(QRegularExpression(QStringLiteral(",?0+$")));
    return TextoValor(v);
}

Registros ManutencaoChamadas::exibicao(Aba aba) const
{
    const Registros& r = m_abas[aba].registros;
    QList<QVariantList> linhas;
    linhas.reserve(r.contagem());
    for (int l = 0; l < r.contagem(); ++l) {
        QVariantList linha;
        for (int c = 0; c < r.colunas(); ++c)
            linha << celula(aba, l, c);
        linhas.append(std::move(linha));
    }
    return Registros(r.campos(), std::move(linhas));
}

void ManutencaoChamadas::tomaLinha(Aba aba, int linha, bool clique)
{
    EstadoAba& a = m_abas[aba];
    // An index outside the grid changes nothing; after a reload that found no rows, taking row 0
    // does nothing.
    if (linha < 0 || linha >= a.registros.contagem())
        return;
    for (int c = 0; c < NumeroCampos; ++c) {
        const Campo campo = Campo(c);
        // The trunk name box is filled from the inserted ASSINANTE column.
        QString t = celula(aba, linha, colunaDoCampo(aba, campo));
        // The date box takes the date as it is typed.
        if (campo == Data) {
            const QDate d = DataDoBanco(a.registros.valor(linha, Data));
            if (d.isValid())
                t = d.toString(QStringLiteral("dd/MM/yyyy"));
        }
        a.textos[c] = t;
    }
    if (aba == Entrada)
        m_atendida = celula(aba, linha, ColunaAtendida).startsWith(QLatin1Char('S')) ? 0 : 1;
    const QVariant& ramal = a.registros.valor(linha, Ramal);
    // The key keeps the stored values, with the extension made a qlonglong; a null part stays
    // null, so condicaoChave matches it with IS NULL.
    a.chave = {ramal.isNull() ? QVariant() : QVariant(ramal.toLongLong()), a.registros.valor(linha, Telefone),
               a.registros.valor(linha, Data), a.registros.valor(linha, Hora)};
    a.temChave = true;
    a.linha = linha;
    // A row taken without a click keeps the current buttons and focus.
    if (clique) {
        a.botoes.inclui = false;
        a.botoes.altera = a.botoes.exclui = a.botoes.cancela = true;
        m_foco = Grade;
    }
}

// ---- checks and saving ------------------------------------------------------

bool ManutencaoChamadas::recusa(Aba aba, Campo campo, const QString& texto)
{
    mensagens().mostra(texto, Mensagens::Icone::Aviso);
    // NumeroCampos stands for the Atendida combo, which has no entry in nomeCaixa; returning false
    // lets callers write return recusa(...).
    m_foco = campo == NumeroCampos ? CaixaAtendida : nomeCaixa(aba, campo);
    return false;
}

bool ManutencaoChamadas::verifica(Aba aba)
{
    const auto& t = m_abas[aba].textos;
    const auto vazio = [&t](Campo c) { return t[c].trimmed().isEmpty(); };
    // A box that holds something other than a whole number is as good as empty.
    const auto semInteiro = [&t](Campo c) { return !inteiro(t[c]).has_value(); };
    // The first failing check wins and takes the focus; passing them all is what grava relies on
    // when it dereferences these optionals and uses m_atendida as an index.
    if (semInteiro(Ramal))
        return recusa(aba, Ramal, QStringLiteral("Favor informar o Ramal."));
    if (vazio(Telefone))
        return recusa(aba, Telefone, QStringLiteral("Favor informar o Telefone."));
    if (!DataDeTexto(t[Data].trimmed()).isValid())
        return recusa(aba, Data, QStringLiteral("Favor informar a Data."));
    // A time that is not one would be stored where the engine cannot read it.
    if (!horaHHMM(t[Hora]))
        return recusa(aba, Hora, QStringLiteral("Favor informar a Hora."));
    if (semInteiro(Duracao))
        return recusa(aba, Duracao, QStringLiteral("Favor informar a Duração."));
    if (vazio(Custo))
        return recusa(aba, Custo, QStringLiteral("Favor informar o Custo."));
    if (semInteiro(Setor))
        return recusa(aba, Setor, QStringLiteral("Favor informar o Setor."));
    if (semInteiro(Tronco))
        return recusa(aba, Tronco, QStringLiteral("Favor informar a Tronco."));
    // Checked for both tabs, whatever the trunk's name.
    if (vazio(NomeLocal))
        return recusa(aba, Local, QStringLiteral("Local informado esta sem descrição."));
    if (semInteiro(Local))
        return recusa(aba, Local, QStringLiteral("Favor informar o Local."));
    if (aba == Entrada && m_atendida < 0)
        return recusa(aba, NumeroCampos, QStringLiteral("Favor informar Sim/Não."));
    return true;
}

QString ManutencaoChamadas::condicaoChave(const QVariantList& chave, QVariantList* parametros) const
{
    static const char* const Colunas[] = {"RAMAL", "TELEFONE", "DATA", "HORA"};
    QStringList partes;
    // A null part adds IS NULL and no parameter, so the placeholders and values always stay
    // paired. Key {120, "5551234", null, "0930"} gives "RAMAL = ? AND TELEFONE = ? AND DATA IS
    // NULL AND HORA = ?" with three values.
    for (int i = 0; i < 4 && i < chave.size(); ++i) {
        const QString coluna = QString::fromLatin1(Colunas[i]);
        if (chave.at(i).isNull()) {
            partes << coluna + QStringLiteral(" IS NULL");
        } else {
            partes << coluna + QStringLiteral(" = ?");
            *parametros << chave.at(i);
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

ErroBanco ManutencaoChamadas::grava(Aba aba, Operacao operacao, int* afetadas)
{
    const EstadoAba& a = m_abas[aba];
    if (operacao == Exclui) {
        QVariantList parametros;
        // A delete uses only the remembered key, never the box texts.
        const QString condicao = condicaoChave(a.chave, &parametros);
        return m_banco.executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela(aba), condicao), parametros,
                               afetadas);
    }
    const auto& t = a.textos;
    // The cost as typed, exactly: "1,5" is 1.5.
    const Money custo = Money::fromDouble(ConverteNumero(t[Custo]));
    QStringList colunas = {QStringLiteral("RAMAL"),   QStringLiteral("TELEFONE"), QStringLiteral("DATA"),
                           QStringLiteral("HORA"),    QStringLiteral("DURACAO"),  QStringLiteral("CUSTO"),
                           QStringLiteral("SETOR"),   QStringLiteral("TRONCO"),   QStringLiteral("NOME")};
    QVariantList valores = {*inteiro(t[Ramal]),
                            t[Telefone],
                            DataParaBanco(DataDeTexto(t[Data].trimmed())),
                            *horaHHMM(t[Hora]),
                            *inteiro(t[Duracao]),
                            custo.toVariant(),
                            *inteiro(t[Setor]),
                            *inteiro(t[Tronco]),
                            t[NomeLocal]};
    if (aba == Entrada) {
        colunas << QStringLiteral("ATENDIDA");
        // The Entrada column is added before NUML on both lists, so colunas and valores stay
        // parallel.
        valores << ItensAtendida.at(m_atendida).left(1);
    }
    colunas << QStringLiteral("NUML");
    valores << *inteiro(t[Local]);

    if (operacao == Inclui) {
        QStringList marcas;
        // One placeholder per column: 10 for Saida and 11 for Entrada.
        for (int i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        return m_banco.executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabela(aba), colunas.join(QStringLiteral(", ")),
                                        marcas.join(QStringLiteral(", "))),
                               valores, afetadas);
    }
    QStringList sets;
    for (const QString& c : colunas)
        sets << c + QStringLiteral(" = ?");
    // The key values follow the SET values; if the row changed since it was taken, nothing matches
    // and afetadas stays 0.
    const QString condicao = condicaoChave(a.chave, &valores);
    return m_banco.executa(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela(aba), sets.join(QStringLiteral(", ")), condicao),
        valores, afetadas);
}

bool ManutencaoChamadas::execManutencao(Aba aba, Operacao operacao)
{
    m_foco.clear();
    // Altera and Exclui need a row taken from the grid first; Inclui does not.
    if (operacao != Inclui && !m_abas[aba].temChave)
        return false;
    if (operacao == Exclui) {
        if (!mensagens().pergunta(QStringLiteral("Deseja excluir o registro ?")))
            return false;
    } else if (!verifica(aba)) {
        return false;
    }
    int afetadas = 0;
    {
        struct Ponteiro
        {
            Mensagens& m;
            ~Ponteiro() { m.ocupado(false); }
        } ponteiro{mensagens()};
        mensagens().ocupado(true);
        if (ErroBanco e = grava(aba, operacao, &afetadas)) {
            mensagens().ocupado(false);
            m_erros.TrataErro(QStringLiteral("frmChamadas - execManutencao"), e);
            // On failure the boxes keep what the user typed.
            return false;
        }
    }
    limpa(aba);
    // The reload is unfiltered; if it finds no rows, it shows its own message.
    carregarGrid(aba, false);
    if (operacao == Exclui)
        tomaLinha(aba, 0, true);
    // This overrides the Ramal focus that limpa and carregarGrid set.
    m_foco = Grade;
    // The result reflects only the write, not whether the reload succeeded.
    return afetadas > 0;
}

void ManutencaoChamadas::limpa(Aba aba)
{
    EstadoAba& a = m_abas[aba];
    a.textos.fill(QString());
    if (aba == Entrada)
        m_atendida = -1;
    a.chave.clear();
    a.temChave = false;
    a.linha = -1;
    // Default buttons leave only Pesquisa and Inclui enabled.
    a.botoes = Botoes();
    m_foco = nomeCaixa(aba, Ramal);
}

PedidoConsulta ManutencaoChamadas::consulta(Aba aba, Pesquisa pesquisa)
{
    switch (pesquisa) {
    case Pesquisa::Locais:
        return Consultas::Locais(Janela, nomeCaixa(aba, Local), nomeCaixa(aba, NomeLocal));
    case Pesquisa::Setores:
        return Consultas::Setores(Janela, nomeCaixa(aba, Setor), nomeCaixa(aba, NomeSetor));
    case Pesquisa::Ramais:
        // Ramais fills only the extension box; the break falls through to the return after the
        // switch.
        break;
    }
    return Consultas::Ramais(Janela, nomeCaixa(aba, Ramal));
}

} // namespace quelta
