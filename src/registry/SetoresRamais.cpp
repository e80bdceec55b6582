/*
 * Holds the logic of the departments-and-extensions window apart from any widget: the tree model,
 * the texts of a department's boxes (m_setor) or an extension's (m_ramal), the active panel and
 * mode, and the search state. The window calls clica when a node is chosen, then inclui, altera,
 * exclui or pesquisa. Each returns a Retorno naming the focus target and whether to expand the
 * tree. clica picks the panel by key type and loads the row from tarsetor or tarrams as text. The
 * save methods turn the text back into numbers, write with parameters, then either patch the tree
 * or reload it, and end with reclica or recarrega so the selection and panels match the database.
 */
#include "registry/SetoresRamais.h"

#include "data/Banco.h"
#include "data/Money.h"
#include "data/TrataErro.h"
#include "data/Valores.h"

#include <cmath>

namespace quelta {

namespace {

using Classe = DadosSetor::Classe;

// Columns of each class in tarsetor: rate, minimum value, minimum duration, flag.
struct ColunasClasse
{
    const char* taxa;
    const char* valorMinimo;
    const char* duracaoMinima;
    const char* flag;
};
// clicaSetor and gravaSetor use the same index i on this array and on DadosSetor::classes, so
// entries pair with classes by position.
constexpr std::array<ColunasClasse, NumeroClassesSetor> Colunas = {{
    {"CTAXA", "CVAL_MIN", "CDUR_MIN", "CELULAR"},
    {"LTAXA", "LVAL_MIN", "LDUR_MIN", "LOCAL"},
    {"DTAXA", "DVAL_MIN", "DDUR_MIN", "DDD"},
    {"RTAXA", "RVAL_MIN", "RDUR_MIN", "REGIONAL"},
    {"ITAXA", "IVAL_MIN", "IDUR_MIN", "DDI"},
}};

// Labels under which load and click errors are reported.
const QString RotuloArvore = QStringLiteral("frmTARSETOR1 - MontaArvore");
const QString RotuloClique = QStringLiteral("frmTARSETOR1 - trvSetores_NodeClick");

// A stored decimal as the user types it: a decimal comma, no needless zeros.
QString textoDecimal(const QVariant& valor)
{
    // Example: 0.1500 becomes "0,15", 2.0000 becomes "2", and a null column shows "0".
    if (valor.isNull())
        return QStringLiteral("0");
    QString t = Money::fromVariant(valor).toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString textoInteiro(const QVariant& valor)
{
    return valor.isNull() ? QStringLiteral("0") : QString::number(valor.toLongLong());
}

// What a rate or money box stores: empty is 0, a decimal comma is read.
QVariant decimalDaCaixa(const QString& texto)
{
    // An empty box is read as "0". The value goes through Money so it is stored as a decimal.
    return Money::fromDouble(ConverteNumero(ValorPadrao(texto, QStringLiteral("0")).toString())).toVariant();
}

QVariant inteiroDaCaixa(const QString& texto)
{
    // Rounds to the nearest whole number, so "2,6" stores 3.
    return qint64(std::llround(ConverteNumero(ValorPadrao(texto, QStringLiteral("0")).toString())));
}

// A department or extension code typed in a box: a whole number from 1 to
// 99999, else 0.
qint64 codigoDaCaixa(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const double v = ConverteNumero(texto);
    // Examples: "12" gives 12, while "12,5", "0" and "100000" all give 0.
    if (v < 1 || v > 99999 || v != std::floor(v))
        return 0;
    return qint64(v);
}

} // namespace

// Label for errors while saving.
const QString SetoresRamais::Rotulo = QStringLiteral("frmTARSETOR1 - execManutencao");

SetoresRamais::SetoresRamais(Banco& banco, RelatorErros& erros) : m_banco(banco), m_erros(erros) {}

SetoresRamais::Retorno SetoresRamais::abre()
{
    // Opening forgets any earlier search, so the next search starts from the first key.
    m_pesquisa = DadosPesquisa{};
    m_proximaHabilitada = false;
    m_ultimoAchado.clear();
    return recarrega();
}

SetoresRamais::Retorno SetoresRamais::recarrega()
{
    // A failed load leaves only the root and still goes on to select it.
    if (const ErroBanco e = m_arvore.carrega(m_banco))
        m_erros.TrataErro(RotuloArvore, e);
    // After a reload the selection always returns to the root, because folder keys are renumbered
    // and the old key may now name another node.
    m_selecionado = ArvoreSetores::ChaveRaiz;
    Retorno r = clica(m_selecionado);
    r.expande = true;
    return r;
}

SetoresRamais::Retorno SetoresRamais::reclica()
{
    // A selection deleted since the last click falls back to the root.
    if (!m_arvore.existe(m_selecionado))
        m_selecionado = ArvoreSetores::ChaveRaiz;
    Retorno r = clica(m_selecionado);
    r.foco = Foco::Arvore;
    return r;
}

SetoresRamais::Retorno SetoresRamais::clica(const QString& chave)
{
    if (!m_arvore.existe(chave))
        return {};
    switch (ArvoreSetores::tipoDaChave(chave)) {
    // The root opens the department panel empty, ready for a new department.
    case ArvoreSetores::Tipo::Raiz:
    case ArvoreSetores::Tipo::Setor:
        return clicaSetor(chave);
    case ArvoreSetores::Tipo::PastaRamal:
        return clicaPasta(chave);
    case ArvoreSetores::Tipo::Ramal:
        return clicaRamal(chave);
    }
    return {};
}

void SetoresRamais::limpaSetor()
{
    m_setor = DadosSetor{};
}

void SetoresRamais::limpaRamal()
{
    m_ramal = DadosRamal{};
    m_novoSetorVisivel = false;
    m_opcoes.clear();
}

SetoresRamais::Retorno SetoresRamais::clicaSetor(const QString& chave)
{
    const bool raiz = chave == ArvoreSetores::ChaveRaiz;
    const qint64 codigo = ArvoreSetores::codigo(chave);
    m_selecionado = chave;
    m_procura = false;
    m_quadro = Quadro::Setor;
    // The root means inserting, with the code box enabled. A department means updating, with its
    // code fixed. The reserved department is shown but locked.
    m_modo = raiz ? Modo::Incluir : Modo::Alterar;
    m_codigoHabilitado = raiz;
    m_setorBloqueado = codigo == SetorReservado;

    Registros r;
    // The root reads nothing, so r stays empty and both panels are cleared.
    if (!raiz) {
        if (const ErroBanco e =
                m_banco.consulta(QStringLiteral("SELECT * FROM tarsetor WHERE SETOR = ?"), {codigo}, &r))
            m_erros.TrataErro(RotuloClique, e);
    }
    if (r.vazio()) {
        limpaSetor();
        limpaRamal();
    } else {
        const QVariant setor = r.valor(0, QStringLiteral("SETOR"));
        m_setor.codigo = setor.isNull() ? QString() : QString::number(setor.toLongLong());
        m_setor.nome = r.valor(0, QStringLiteral("NOME")).toString();
        for (int i = 0; i < NumeroClassesSetor; ++i) {
            const ColunasClasse& c = Colunas[size_t(i)];
            Classe& d = m_setor.classes[size_t(i)];
            d.taxa = textoDecimal(r.valor(0, QLatin1String(c.taxa)));
            d.valorMinimo = textoDecimal(r.valor(0, QLatin1String(c.valorMinimo)));
            d.duracaoMinima = textoInteiro(r.valor(0, QLatin1String(c.duracaoMinima)));
            // The recorder applies a class only when its flag is exactly 1.
            d.marcada = r.valor(0, QLatin1String(c.flag)).toLongLong() == 1;
        }
    }
    // No box gets focus on the reserved department, since it cannot be saved.
    return {m_setorBloqueado ? Foco::Nenhum : Foco::NomeSetor, false};
}

SetoresRamais::Retorno SetoresRamais::clicaPasta(const QString& chave)
{
    // The folder's parent is its department, which receives the new extension.
    const QString setor = m_arvore.pai(chave);
    if (ArvoreSetores::codigo(setor) == SetorReservado) {
        aviso(QStringLiteral("Este Setor não permite inclusões"));
        return {Foco::Arvore, false};
    }
    m_selecionado = chave;
    m_procura = false;
    m_quadro = Quadro::Ramal;
    m_modo = Modo::Incluir;
    m_setorNovoRamal = setor;
    limpaRamal();
    return {Foco::Ramal, false};
}

SetoresRamais::Retorno SetoresRamais::clicaRamal(const QString& chave)
{
    const qint64 numero = ArvoreSetores::codigo(chave);
    m_selecionado = chave;
    m_procura = false;
    m_quadro = Quadro::Ramal;
    m_modo = Modo::Alterar;
    // Kept for the delete check in exclui and for the move offer below.
    m_setorDoRamal = m_arvore.pai(chave);
    limpaRamal();
    // Shown even when the row has vanished, with the other boxes left blank.
    m_ramal.numero = QString::number(numero);

    Registros r;
    if (const ErroBanco e =
            m_banco.consulta(QStringLiteral("SELECT * FROM tarrams WHERE RAMAL = ?"), {numero}, &r))
        m_erros.TrataErro(RotuloClique, e);
    if (!r.vazio()) {
        m_ramal.numero = textoInteiro(r.valor(0, QStringLiteral("RAMAL")));
        m_ramal.nome = r.valor(0, QStringLiteral("NOME")).toString();
        m_ramal.sigilo = r.valor(0, QStringLiteral("SIGILO")).toLongLong() == 1;
        m_ramal.taxa = textoDecimal(r.valor(0, QStringLiteral("RAM_TAXA")));
        m_ramal.limite = textoDecimal(r.valor(0, QStringLiteral("ram_limite")));
        m_ramal.apto = textoInteiro(r.valor(0, QStringLiteral("ram_apto")));
    }

    // Only extensions under the reserved department get the list of real departments to move to,
    // ordered by code. m_ramal.novoSetor is an index into m_opcoes.
    if (ArvoreSetores::codigo(m_setorDoRamal) == SetorReservado) {
        m_novoSetorVisivel = true;
        Registros s;
        if (const ErroBanco e = m_banco.consulta(
                QStringLiteral("SELECT DISTINCT SETOR, NOME FROM tarsetor WHERE SETOR <> ? ORDER BY SETOR"),
                {SetorReservado}, &s))
            m_erros.TrataErro(RotuloClique, e);
        for (int i = 0; i < s.contagem(); ++i)
            m_opcoes.append({s.valor(i, 0).toLongLong(), s.valor(i, 1).toString()});
    }
    return {Foco::Ramal, false};
}

void SetoresRamais::mostraPesquisa()
{
    m_procura = true;
}

void SetoresRamais::escondePesquisa()
{
    m_procura = false;
}

void SetoresRamais::aviso(const QString& texto)
{
    m_erros.mensagens().mostra(texto, Mensagens::Icone::Aviso);
}

void SetoresRamais::registroSumiu()
{
    m_erros.mensagens().mostra(QStringLiteral("O registro não mais existe. Verifique !"),
                               Mensagens::Icone::Exclamacao);
}

bool SetoresRamais::confereSetor(bool novo, Foco* foco)
{
    // Only an insert checks the code; an update keeps the code taken from the tree.
    if (novo && codigoDaCaixa(m_setor.codigo) == 0) {
        aviso(QStringLiteral("Favor informar o Setor."));
        *foco = Foco::Setor;
        return false;
    }
    if (m_setor.nome.trimmed().isEmpty()) {
        aviso(QStringLiteral("Favor informar o Descrição do Setor."));
        *foco = Foco::NomeSetor;
        return false;
    }
    return true;
}

bool SetoresRamais::confereRamal(Foco* foco)
{
    if (codigoDaCaixa(m_ramal.numero) == 0) {
        aviso(QStringLiteral("Favor informar o número do Ramal."));
        *foco = Foco::Ramal;
        return false;
    }
    if (m_ramal.nome.trimmed().isEmpty()) {
        aviso(QStringLiteral("Favor informar a Descrição do Ramal."));
        *foco = Foco::NomeRamal;
        return false;
    }
    // The move target must be a valid index into m_opcoes; a negative or too large index means
    // none was chosen.
    if (m_novoSetorVisivel && (m_ramal.novoSetor < 0 || m_ramal.novoSetor >= m_opcoes.size())) {
        aviso(QStringLiteral("Favor informar o novo Setor para o Ramal."));
        *foco = Foco::NovoSetor;
        return false;
    }
    return true;
}

SetoresRamais::Retorno SetoresRamais::inclui()
{
    if (!podeIncluir())
        return {};
    Foco foco = Foco::Nenhum;
    if (m_quadro == Quadro::Setor) {
        if (!confereSetor(true, &foco))
            return {foco, false};
        // Typing the reserved code for a new department is refused.
        if (codigoDaCaixa(m_setor.codigo) == SetorReservado) {
            aviso(QStringLiteral("Este setor não permite manuteção"));
            return {Foco::Setor, false};
        }
        return gravaSetor(1);
    }
    if (!confereRamal(&foco))
        return {foco, false};
    if (ArvoreSetores::codigo(m_setorNovoRamal) == SetorReservado) {
        aviso(QStringLiteral("Este setor não permite manuteção"));
        return {Foco::Arvore, false};
    }
    return gravaRamal(1);
}

SetoresRamais::Retorno SetoresRamais::altera()
{
    if (!podeAlterar())
        return {};
    Foco foco = Foco::Nenhum;
    if (m_quadro == Quadro::Setor) {
        if (!confereSetor(false, &foco))
            return {foco, false};
        // The reserved department is kept as the recorder needs it.
        if (m_setorBloqueado || codigoDaCaixa(m_setor.codigo) == SetorReservado) {
            aviso(QStringLiteral("Este setor não permite manuteção"));
            return {Foco::Arvore, false};
        }
        return gravaSetor(2);
    }
    if (!confereRamal(&foco))
        return {foco, false};
    // Extensions under the reserved department are not refused here, as an update is how they are
    // moved.
    return gravaRamal(2);
}

SetoresRamais::Retorno SetoresRamais::exclui()
{
    if (!podeAlterar())
        return {};
    const bool setor = m_quadro == Quadro::Setor;
    // The reserved department and its extensions stay: they can only be moved.
    const QString chaveSetor = setor ? m_selecionado : m_setorDoRamal;
    if (ArvoreSetores::codigo(chaveSetor) == SetorReservado) {
        aviso(QStringLiteral("Este setor não pode ser excluido."));
        return {Foco::Arvore, false};
    }
    Mensagens& m = m_erros.mensagens();
    // Refusing either question changes nothing and sends focus back to the tree.
    if (!m.pergunta(QStringLiteral("Deseja realmente excluir ?")))
        return {Foco::Arvore, false};
    // A department needs a second confirmation, since its extensions are deleted with it.
    if (setor &&
        !m.pergunta(QStringLiteral("Todos os Ramais deste Setor serão excluido. Confirma ?")))
        return {Foco::Arvore, false};
    return setor ? gravaSetor(3) : gravaRamal(3);
}

SetoresRamais::Retorno SetoresRamais::gravaSetor(int operacao)
{
    const QString texto = m_setor.codigo.trimmed();
    // An empty code gives a null parameter.
    const QVariant codigo =
        texto.isEmpty() ? QVariant() : QVariant(qint64(std::llround(ConverteNumero(texto))));
    const QString nome = m_setor.nome.trimmed();

    if (operacao == 3) {
        // The department goes with all its extensions, or nothing goes.
        Transacao t(m_banco);
        int afetadas = 0;
        // Each step runs only if the previous one succeeded. Every early return leaves the
        // transaction unconfirmed.
        ErroBanco e = t.iniciada()
                          ? ErroBanco{}
                          : ErroBanco::generico(QStringLiteral("Não foi possível iniciar a transação."));
        if (e.ok())
            e = m_banco.executa(QStringLiteral("DELETE FROM tarsetor WHERE SETOR = ?"), {codigo}, &afetadas);
        // Extensions are deleted, and the transaction confirmed, only when a department row was
        // actually deleted; zero rows means it had already vanished.
        if (e.ok() && afetadas > 0)
            e = m_banco.executa(QStringLiteral("DELETE FROM tarrams WHERE SETOR = ?"), {codigo});
        if (e.ok() && afetadas > 0)
            e = t.confirma();
        if (e) {
            m_erros.TrataErro(Rotulo, e);
            return {};
        }
        if (afetadas == 0) {
            registroSumiu();
            return {};
        }
        const QString chave = ArvoreSetores::chaveSetor(codigo.toLongLong());
        // When the selection sits inside the deleted department (the department itself, its folder
        // or an extension), it moves to the root before the subtree is removed.
        if (m_arvore.setorDe(m_selecionado) == chave)
            m_selecionado = ArvoreSetores::ChaveRaiz;
        m_arvore.remove(chave);
        return reclica();
    }

    QStringList colunas;
    QVariantList valores;
    // Four columns and four values per class, in Colunas order; the flag stores 1 or 0, matching
    // the load's test for exactly 1.
    for (int i = 0; i < NumeroClassesSetor; ++i) {
        const ColunasClasse& c = Colunas[size_t(i)];
        const Classe& d = m_setor.classes[size_t(i)];
        colunas << QLatin1String(c.taxa) << QLatin1String(c.valorMinimo) << QLatin1String(c.duracaoMinima)
                << QLatin1String(c.flag);
        valores << decimalDaCaixa(d.taxa) << decimalDaCaixa(d.valorMinimo) << inteiroDaCaixa(d.duracaoMinima)
                << (d.marcada ? 1 : 0);
    }

    if (operacao == 1) {
        // Example with one class: "INSERT INTO tarsetor (SETOR, NOME, CTAXA, CVAL_MIN, CDUR_MIN,
        // CELULAR) VALUES (?, ?, ?, ?, ?, ?)". The repeated ", ?" adds one placeholder per class
        // column.
        const QString sql =
            QStringLiteral("INSERT INTO tarsetor (SETOR, NOME, %1) VALUES (?, ?%2)")
                .arg(colunas.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(colunas.size()));
        if (const ErroBanco e = m_banco.executa(sql, QVariantList{codigo, nome} + valores)) {
            m_erros.TrataErro(Rotulo, e);
            return {};
        }
        // A new department needs a full reload to get its node and folder. Focus then goes to the
        // tree at the root.
        Retorno r = recarrega();
        r.foco = Foco::Arvore;
        return r;
    }

    // Joining with " = ?, " plus the trailing " = ?" gives "CTAXA = ?, CVAL_MIN = ?, …". The
    // parameters are therefore the name, the class values in Colunas order, then the code.
    const QString sql = QStringLiteral("UPDATE tarsetor SET NOME = ?, %1 = ? WHERE SETOR = ?")
                            .arg(colunas.join(QStringLiteral(" = ?, ")));
    int afetadas = 0;
    if (const ErroBanco e =
            m_banco.executa(sql, QVariantList{nome} + valores + QVariantList{codigo}, &afetadas)) {
        m_erros.TrataErro(Rotulo, e);
        return {};
    }
    // Zero rows means the department was deleted elsewhere.
    if (afetadas == 0) {
        registroSumiu();
        return {};
    }
    // Only the node's text changes; the tree is not reloaded.
    m_arvore.defineTexto(ArvoreSetores::chaveSetor(codigo.toLongLong()),
                         ArvoreSetores::textoNo(codigo, nome));
    return reclica();
}

SetoresRamais::Retorno SetoresRamais::gravaRamal(int operacao)
{
    const QString texto = m_ramal.numero.trimmed();
    const QVariant numero =
        texto.isEmpty() ? QVariant() : QVariant(qint64(std::llround(ConverteNumero(texto))));
    const QString nome = m_ramal.nome.trimmed();
    const QString chave = ArvoreSetores::chaveRamal(numero.toLongLong());

    if (operacao == 3) {
        int afetadas = 0;
        if (const ErroBanco e =
                m_banco.executa(QStringLiteral("DELETE FROM tarrams WHERE RAMAL = ?"), {numero}, &afetadas)) {
            m_erros.TrataErro(Rotulo, e);
            return {};
        }
        if (afetadas == 0) {
            registroSumiu();
            return {};
        }
        // A deleted extension that was selected hands the selection to its department.
        if (m_selecionado == chave)
            m_selecionado = m_arvore.pai(chave);
        m_arvore.remove(chave);
        return reclica();
    }

    // Values in the order NOME, SIGILO, RAM_TAXA, ram_apto, ram_limite, RAM_DESC, used by both the
    // insert and the update. RAM_DESC is always written as 0.
    const QVariantList valores = {nome,
                                  m_ramal.sigilo ? 1 : 0,
                                  decimalDaCaixa(m_ramal.taxa),
                                  inteiroDaCaixa(m_ramal.apto),
                                  decimalDaCaixa(m_ramal.limite),
                                  0};
    if (operacao == 1) {
        const qint64 setor = ArvoreSetores::codigo(m_setorNovoRamal);
        const ErroBanco e = m_banco.executa(
            QStringLiteral("INSERT INTO tarrams (RAMAL, SETOR, NOME, SIGILO, RAM_TAXA, ram_apto, ram_limite,"
                           " RAM_DESC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{numero, setor} + valores);
        if (e) {
            m_erros.TrataErro(Rotulo, e);
            return {};
        }
        // The tree gets the new node in number order without a reload.
        m_arvore.acrescentaRamal(m_setorNovoRamal, numero.toLongLong(), nome);
        return reclica();
    }

    // A move is only possible where clicaRamal showed the list, that is, under the reserved
    // department.
    const bool move = m_novoSetorVisivel;
    QString sql = QStringLiteral(
        "UPDATE tarrams SET NOME = ?, SIGILO = ?, RAM_TAXA = ?, ram_apto = ?, ram_limite = ?, RAM_DESC = ?");
    QVariantList parametros = valores;
    if (move) {
        sql += QStringLiteral(", SETOR = ?");
        // confereRamal has already checked that novoSetor lies inside m_opcoes.
        parametros << m_opcoes.at(m_ramal.novoSetor).codigo;
    }
    sql += QStringLiteral(" WHERE RAMAL = ?");
    parametros << numero;
    int afetadas = 0;
    if (const ErroBanco e = m_banco.executa(sql, parametros, &afetadas)) {
        m_erros.TrataErro(Rotulo, e);
        return {};
    }
    if (afetadas == 0) {
        registroSumiu();
        return {};
    }
    // A moved extension changes parent, so the tree is reloaded rather than patched.
    if (move) {
        Retorno r = recarrega();
        r.foco = Foco::Arvore;
        return r;
    }
    m_arvore.defineTexto(chave, ArvoreSetores::textoNo(numero, nome));
    return reclica();
}

void SetoresRamais::escolheTipoPesquisa(bool porRamal)
{
    m_pesquisa.porRamal = porRamal;
    // Choosing a search type clears the boxes of the other type.
    if (porRamal) {
        m_pesquisa.codigoSetor.clear();
        m_pesquisa.descricaoSetor.clear();
    } else {
        m_pesquisa.codigoRamal.clear();
        m_pesquisa.descricaoRamal.clear();
    }
}

SetoresRamais::Retorno SetoresRamais::pesquisa()
{
    const DadosPesquisa& p = m_pesquisa;
    const QString& texto = p.porRamal ? (p.naDescricao ? p.descricaoRamal : p.codigoRamal)
                                      : (p.naDescricao ? p.descricaoSetor : p.codigoSetor);
    const Foco foco = p.porRamal ? (p.naDescricao ? Foco::DescricaoRamalPesquisa : Foco::CodigoRamalPesquisa)
                                 : (p.naDescricao ? Foco::DescricaoSetorPesquisa : Foco::CodigoSetorPesquisa);
    const QString procurado = texto.trimmed();
    if (procurado.isEmpty()) {
        aviso(QStringLiteral("Informe o conteúdo para pesquisa."));
        return {foco, false};
    }

    // Searches the keys in the order the tree shows them, each node before its children.
    const QStringList chaves = m_arvore.chavesEmOrdem();
    qsizetype inicio = 0;
    // The search continues after the last hit only when the previous search found something and
    // the next hit was asked for.
    if (m_proximaHabilitada && p.proxima) {
        // The last hit may have left the tree since: then from the start.
        const qsizetype ultimo = chaves.indexOf(m_ultimoAchado);
        if (ultimo >= 0)
            inicio = ultimo + 1;
    }
    // Extension keys are "DR..."; "D" tells them from the folders ("R...").
    const QLatin1String tipo = p.porRamal ? QLatin1String("D") : QLatin1String("S");
    for (qsizetype i = inicio; i < chaves.size(); ++i) {
        const QString& chave = chaves.at(i);
        // The match is case-insensitive on the node text, which includes the padded code. A code
        // can therefore be found by typing part of it.
        if (!chave.startsWith(tipo) || !m_arvore.texto(chave).contains(procurado, Qt::CaseInsensitive))
            continue;
        m_ultimoAchado = chave;
        m_proximaHabilitada = true;
        // A hit selects the node as a click would and asks the view to expand to it.
        Retorno r = clica(chave);
        r.expande = true;
        return r;
    }
    m_erros.mensagens().mostra(QStringLiteral("Informação não encontrada."), Mensagens::Icone::Erro);
    // A miss resets the next-hit state, so the following search starts from the top.
    m_pesquisa.proxima = false;
    m_proximaHabilitada = false;
    return {foco, false};
}

} // namespace quelta
