#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace quelta::captura {

// The recorder's spool on disk: every assembled call is appended (and synced)
// before it is priced and stored, and marked done once stored or dropped, so
// a collector killed meanwhile finds it again at the next start. One line per
// entry, each with its own checksum: a line cut by a crash is recognised and
// cut off. Lines:
//   R <n> <kind> <base64>   a call received
//   T <n>,<n>,...           these go into a commit now (synced before it)
//   D <n>                   done
// The capture log stays the human-readable copy; this file is the machine's.
class SpoolGravacao
{
public:
    enum class Tipo : char
    {
        Pabx = 'P',          // a cut record, before pricing
        Identificador = 'I', // a caller-ID row, ready to store
    };
    struct Registro
    {
        quint64 numero = 0;
        Tipo tipo = Tipo::Pabx;
        QByteArray dados;
        // The last commit that held it, 0 when none did: whether that commit
        // went through must be asked of the database.
        int tentativa = 0;
    };

    explicit SpoolGravacao(QString caminho);
    ~SpoolGravacao();
    SpoolGravacao(const SpoolGravacao&) = delete;
    SpoolGravacao& operator=(const SpoolGravacao&) = delete;

    // Opens and locks the file and reads what is still undone; empty on
    // success, else why the spool cannot be used (another program holds it,
    // no permission).
    QString abre();
    bool aberto() const { return m_fd >= 0; }
    void fecha();
    const QString& caminho() const { return m_caminho; }

    // What was still undone when the file was opened, in arrival order.
    QList<Registro> tomaPendentes();

    // Appends a call; its number, or 0 when it could not be written (the call
    // must then go on without the spool). Safe from a killed process at once;
    // on disk after sincroniza(), or with the commit mark that syncs it along.
    quint64 acrescenta(Tipo tipo, const QByteArray& dados);
    // Puts what was appended on disk; false when the disk refused.
    bool sincroniza();
    // Before a commit that holds these calls (synced, with every call before it).
    bool tentando(const QList<quint64>& numeros);
    // Not yet done (appended or found at open).
    bool aberto(quint64 numero) const { return m_abertos.contains(numero); }
    // Stored or dropped: not to be replayed. Once nothing is left undone the
    // file is emptied when it has grown past `limiteCompactacao`.
    void conclui(quint64 numero);

    // Calls appended (or found at open) and not yet done.
    int abertos() const { return int(m_abertos.size()); }
    qint64 tamanho() const { return m_tamanho; }
    // The last write failure, empty while the file works.
    const QString& erro() const { return m_erro; }
    // A loud line for the program log: failures once per outage, and the recovery.
    std::function<void(const QString&)> aviso;

    qint64 limiteCompactacao = 1 << 20;

private:
    bool escreve(const QByteArray& corpo, bool sincroniza);
    void falhou(const QString& motivo);
    void le(QList<Registro>* pendentes);

    QString m_caminho;
    int m_fd = -1;
    qint64 m_tamanho = 0;
    bool m_pendenteSincronia = false;
    quint64 m_proximo = 1;
    QHash<quint64, bool> m_abertos;
    QList<Registro> m_pendentes;
    QString m_erro;
};

} // namespace quelta::captura
