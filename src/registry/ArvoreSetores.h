#pragma once

#include "data/ErroBanco.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quelta {

class Banco;

// The organisation as a tree: the root "Setores", each department with its
// "Ramal" folder (where new extensions are added) and its extensions. Keys:
// "C" root, "S" + department, "R" + a running number for a folder, "DR" +
// extension. A view shows it as it stands; the window logic changes it.
class ArvoreSetores : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class Tipo
    {
        Raiz,
        Setor,
        PastaRamal,
        Ramal
    };

    enum Papel
    {
        PapelChave = Qt::UserRole + 1,
        PapelImagem,  // image key: "setor1", "setor" or "phone4"
        PapelDestaque // the root and the folders are shown blue and bold
    };

    static const QString ChaveRaiz;     // "C"
    static const QString NomeReservado; // name shown for 99999 when it has no row of its own

    explicit ArvoreSetores(QObject* pai = nullptr);
    ~ArvoreSetores() override;

    // Rebuilds the whole tree from the departments and their extensions. On
    // failure the tree holds only the root.
    ErroBanco carrega(const Banco& banco);

    // "  12 - VENDAS": the code right-aligned in five characters.
    static QString textoNo(const QVariant& codigo, const QString& nome);
    static QString chaveSetor(qint64 setor) { return QStringLiteral("S%1").arg(setor); }
    static QString chaveRamal(qint64 ramal) { return QStringLiteral("DR%1").arg(ramal); }
    // The department or extension number in a key; 0 for the root and folders.
    static qint64 codigo(const QString& chave);
    static Tipo tipoDaChave(const QString& chave);

    bool existe(const QString& chave) const;
    QString texto(const QString& chave) const;
    // Key of the parent node; empty for the root or an unknown key.
    QString pai(const QString& chave) const;
    // Key of the department a node belongs to (itself for a department).
    QString setorDe(const QString& chave) const;
    // Every key in the order a reader walks the tree (each node before its children).
    QStringList chavesEmOrdem() const;
    QStringList filhos(const QString& chave) const;

    void defineTexto(const QString& chave, const QString& texto);
    // Removes a node with everything under it.
    void remove(const QString& chave);
    // A new extension under its department, among its siblings by number.
    void acrescentaRamal(const QString& chaveSetor, qint64 ramal, const QString& nome);

    QModelIndex indice(const QString& chave) const;
    static QString chave(const QModelIndex& indice);

    QModelIndex index(int linha, int coluna, const QModelIndex& pai = {}) const override;
    QModelIndex parent(const QModelIndex& indice) const override;
    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

private:
    struct No
    {
        QString chave;
        QString texto;
        Tipo tipo = Tipo::Raiz;
        No* pai = nullptr;
        std::vector<std::unique_ptr<No>> filhos;
    };

    No* acha(const QString& chave) const { return m_nos.value(chave); }
    int linha(const No* no) const;
    No* novoNo(No* pai, QString chave, QString texto, Tipo tipo);
    void esquece(const No* no);
    static void emOrdem(const No* no, QStringList* saida);

    // Invisible holder of the root node, so the root is a row of the model.
    No m_topo;
    QHash<QString, No*> m_nos;
};

} // namespace quelta
