/*
 * Keeps the department tree as nodes owned by their parents under an invisible holder, with a hash
 * from key to node for lookups, and shows it to Qt views as a one-column item model. carrega
 * rebuilds everything inside one model reset from a single query. remove, acrescentaRamal and
 * defineTexto then change single nodes and tell views through the matching begin/end calls or
 * dataChanged. The hash has to stay in step with the node vectors: each new node is added to it,
 * and each removed subtree is first dropped from it by esquece, or lookups would return freed
 * nodes.
 */
#include "registry/ArvoreSetores.h"

#include "data/Banco.h"
#include "data/Valores.h"

namespace quelta {

namespace {

// Department code whose extensions are listed even without a tarsetor row; carrega binds it to
// both query placeholders and names such a department NomeReservado.
constexpr int SetorReservado = 99999;

} // namespace

const QString ArvoreSetores::ChaveRaiz = QStringLiteral("C");
const QString ArvoreSetores::NomeReservado = QStringLiteral("Ramal não Cadastrado");

ArvoreSetores::ArvoreSetores(QObject* pai) : QAbstractItemModel(pai)
{
    // The root is the only child of m_topo and lives as long as the model; carrega reaches it
    // through m_topo.filhos.front().
    novoNo(&m_topo, ChaveRaiz, QStringLiteral("Setores"), Tipo::Raiz);
}

ArvoreSetores::~ArvoreSetores() = default;

QString ArvoreSetores::textoNo(const QVariant& codigo, const QString& nome)
{
    return AlinhaCodigo(codigo.toString(), 5, QStringLiteral(" ")) + QStringLiteral(" - ") + nome;
}

qint64 ArvoreSetores::codigo(const QString& chave)
{
    // Examples: "DR205" gives 205 and "S12" gives 12, while "R3" and "C" give 0. Text after the
    // prefix that is not a number also gives 0.
    if (chave.startsWith(QLatin1String("DR")))
        return chave.mid(2).toLongLong();
    if (chave.startsWith(QLatin1Char('S')))
        return chave.mid(1).toLongLong();
    return 0;
}

// Any key that starts with none of these prefixes, unknown ones included, counts as the root, so
// callers check existence first.
ArvoreSetores::Tipo ArvoreSetores::tipoDaChave(const QString& chave)
{
    if (chave.startsWith(QLatin1String("DR")))
        return Tipo::Ramal;
    if (chave.startsWith(QLatin1Char('S')))
        return Tipo::Setor;
    if (chave.startsWith(QLatin1Char('R')))
        return Tipo::PastaRamal;
    return Tipo::Raiz;
}

ArvoreSetores::No* ArvoreSetores::novoNo(No* pai, QString chave, QString texto, Tipo tipo)
{
    // The node is owned by its parent's vector. The raw pointer kept in m_nos stays valid because
    // moving the unique_ptr does not move the node.
    auto no = std::make_unique<No>();
    no->chave = std::move(chave);
    no->texto = std::move(texto);
    no->tipo = tipo;
    no->pai = pai;
    No* p = no.get();
    pai->filhos.push_back(std::move(no));
    m_nos.insert(p->chave, p);
    return p;
}

void ArvoreSetores::esquece(const No* no)
{
    // Only drops the subtree's keys from the hash. The nodes are freed afterwards, when the caller
    // erases or clears the vector that owns them.
    m_nos.remove(no->chave);
    for (const auto& f : no->filhos)
        esquece(f.get());
}

ErroBanco ArvoreSetores::carrega(const Banco& banco)
{
    // Departments in code order, each with its extensions in number order. The
    // extensions the recorder registered by itself are shown under the
    // reserved department even where that department has no row of its own,
    // so they can still be moved to a real one.
    static const QString sql =
        QStringLiteral("SELECT s.SETOR AS IDSETOR, s.NOME AS DESSETOR, r.RAMAL AS IDRAMAL, r.NOME AS DESRAMAL"
                       " FROM tarsetor s LEFT JOIN tarrams r ON r.SETOR = s.SETOR"
                       " UNION ALL"
                       " SELECT r.SETOR, NULL, r.RAMAL, r.NOME FROM tarrams r"
                       " WHERE r.SETOR = ? AND NOT EXISTS (SELECT 1 FROM tarsetor s WHERE s.SETOR = ?)"
                       " ORDER BY 1, 3");
    Registros r;
    // Both placeholders take the reserved code. The second branch lists its extensions only when
    // no tarsetor row exists for it, so they never appear twice.
    const ErroBanco erro = banco.consulta(sql, {SetorReservado, SetorReservado}, &r);

    // The reset covers the failure path too, so views always see the cleared tree, holding only
    // the root, when the query fails.
    beginResetModel();
    No* raiz = m_topo.filhos.front().get();
    // esquece also drops the root's own key, so it is put back before the children are freed.
    esquece(raiz);
    m_nos.insert(raiz->chave, raiz);
    raiz->filhos.clear();
    if (erro.ok()) {
        No* setor = nullptr;
        qint64 codigoAtual = 0;
        // Folder keys are numbered from 1 again on every load, so a folder key is only meaningful
        // until the next carrega.
        int pastas = 0;
        for (int i = 0; i < r.contagem(); ++i) {
            const QVariant id = r.valor(i, 0);
            if (id.isNull())
                continue;
            const qint64 codigoSetor = id.toLongLong();
            // Rows come ordered by department, so a change of code starts a new department node.
            // The !setor test makes the first row always start one.
            if (!setor || codigoSetor != codigoAtual) {
                QString nome = r.valor(i, 1).toString();
                // A null name on the reserved code means the row came from the second branch, with
                // no department row behind it.
                if (r.valor(i, 1).isNull() && codigoSetor == SetorReservado)
                    nome = NomeReservado;
                setor = novoNo(raiz, chaveSetor(codigoSetor), textoNo(id, nome), Tipo::Setor);
                // Each department gets its folder as its first child, before any extension.
                novoNo(setor, QStringLiteral("R%1").arg(++pastas), QStringLiteral("Ramal"), Tipo::PastaRamal);
                codigoAtual = codigoSetor;
            }
            const QVariant ramal = r.valor(i, 2);
            // The LEFT JOIN gives a department without extensions one row with a null extension,
            // so it keeps its node and folder but gets no extension node.
            if (ramal.isNull())
                continue;
            novoNo(setor, chaveRamal(ramal.toLongLong()), textoNo(ramal, r.valor(i, 3).toString()),
                   Tipo::Ramal);
        }
    }
    endResetModel();
    return erro;
}

bool ArvoreSetores::existe(const QString& chave) const
{
    return m_nos.contains(chave);
}

QString ArvoreSetores::texto(const QString& chave) const
{
    const No* no = acha(chave);
    return no ? no->texto : QString();
}

QString ArvoreSetores::pai(const QString& chave) const
{
    const No* no = acha(chave);
    // Children of m_topo report no parent, in line with parent().
    return no && no->pai && no->pai != &m_topo ? no->pai->chave : QString();
}

QString ArvoreSetores::setorDe(const QString& chave) const
{
    const No* no = acha(chave);
    // Walks up to the nearest department. The root and unknown keys give an empty result.
    while (no && no->tipo != Tipo::Setor)
        no = no->pai == &m_topo ? nullptr : no->pai;
    return no ? no->chave : QString();
}

void ArvoreSetores::emOrdem(const No* no, QStringList* saida)
{
    saida->append(no->chave);
    for (const auto& f : no->filhos)
        emOrdem(f.get(), saida);
}

QStringList ArvoreSetores::chavesEmOrdem() const
{
    QStringList saida;
    for (const auto& f : m_topo.filhos)
        emOrdem(f.get(), &saida);
    return saida;
}

QStringList ArvoreSetores::filhos(const QString& chave) const
{
    QStringList saida;
    if (const No* no = acha(chave))
        for (const auto& f : no->filhos)
            saida.append(f->chave);
    return saida;
}

void ArvoreSetores::defineTexto(const QString& chave, const QString& texto)
{
    No* no = acha(chave);
    // An unknown key or an unchanged text sends no signal.
    if (!no || no->texto == texto)
        return;
    no->texto = texto;
    const QModelIndex i = indice(chave);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ArvoreSetores::remove(const QString& chave)
{
    No* no = acha(chave);
    if (!no || !no->pai || no->pai == &m_topo)
        return; // the root stays
    No* pai = no->pai;
    // The row is read before esquece and erase. The erase frees the whole subtree through the
    // unique_ptrs.
    const int l = linha(no);
    beginRemoveRows(indice(pai->chave), l, l);
    esquece(no);
    pai->filhos.erase(pai->filhos.begin() + l);
    endRemoveRows();
}

void ArvoreSetores::acrescentaRamal(const QString& chaveSetor, qint64 ramal, const QString& nome)
{
    No* setor = acha(chaveSetor);
    // Ignores an unknown parent, a parent that is not a department, and an extension number
    // already anywhere in the tree, since keys are unique across departments.
    if (!setor || setor->tipo != Tipo::Setor || existe(chaveRamal(ramal)))
        return;
    int l = 0;
    // Skips the folder and every extension with a smaller number. Example: with children R1, DR100
    // and DR300, ramal 200 stops at l = 2, between 100 and 300.
    while (l < int(setor->filhos.size()) &&
           (setor->filhos[l]->tipo != Tipo::Ramal || codigo(setor->filhos[l]->chave) < ramal))
        ++l;
    beginInsertRows(indice(chaveSetor), l, l);
    auto no = std::make_unique<No>();
    no->chave = chaveRamal(ramal);
    no->texto = textoNo(ramal, nome);
    no->tipo = Tipo::Ramal;
    no->pai = setor;
    // Built by hand rather than with novoNo, because novoNo appends at the end while this node
    // goes in at position l.
    m_nos.insert(no->chave, no.get());
    setor->filhos.insert(setor->filhos.begin() + l, std::move(no));
    endInsertRows();
}

int ArvoreSetores::linha(const No* no) const
{
    if (!no || !no->pai)
        return -1;
    const auto& irmaos = no->pai->filhos;
    for (int i = 0; i < int(irmaos.size()); ++i)
        if (irmaos[i].get() == no)
            return i;
    return -1;
}

QModelIndex ArvoreSetores::indice(const QString& chave) const
{
    No* no = acha(chave);
    if (!no)
        return {};
    return createIndex(linha(no), 0, no);
}

QString ArvoreSetores::chave(const QModelIndex& indice)
{
    return indice.data(PapelChave).toString();
}

QModelIndex ArvoreSetores::index(int l, int coluna, const QModelIndex& pai) const
{
    if (coluna != 0 || l < 0)
        return {};
    // An invalid parent means the top level, whose only row is the root.
    const No* p = pai.isValid() ? static_cast<const No*>(pai.internalPointer()) : &m_topo;
    if (l >= int(p->filhos.size()))
        return {};
    return createIndex(l, 0, p->filhos[l].get());
}

QModelIndex ArvoreSetores::parent(const QModelIndex& i) const
{
    if (!i.isValid())
        return {};
    const No* no = static_cast<const No*>(i.internalPointer());
    // The root's parent is m_topo, which is not a row, so the root reports an invalid parent.
    if (!no->pai || no->pai == &m_topo)
        return {};
    return createIndex(linha(no->pai), 0, no->pai);
}

int ArvoreSetores::rowCount(const QModelIndex& pai) const
{
    if (pai.column() > 0)
        return 0;
    const No* p = pai.isValid() ? static_cast<const No*>(pai.internalPointer()) : &m_topo;
    return int(p->filhos.size());
}

int ArvoreSetores::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ArvoreSetores::data(const QModelIndex& i, int papel) const
{
    if (!i.isValid())
        return {};
    const No* no = static_cast<const No*>(i.internalPointer());
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return no->texto;
    case PapelChave:
        return no->chave;
    case PapelImagem:
        return no->tipo == Tipo::Raiz    ? QStringLiteral("setor1")
               : no->tipo == Tipo::Setor ? QStringLiteral("setor")
                                         : QStringLiteral("phone4");
    case PapelDestaque:
        return no->tipo == Tipo::Raiz || no->tipo == Tipo::PastaRamal;
    default:
        return {};
    }
}

} // namespace quelta
