/*
 * Keeps an append-only journal of calls on disk, one checksummed line per entry, using raw POSIX
 * calls. abre opens the file and takes an exclusive lock, then le reads it back to rebuild the
 * undone calls, the next call number and the length of the valid part. acrescenta, tentando and
 * conclui each add one line through escreve, which writes at the remembered end m_tamanho so that
 * a failed write can be cut away. Write failures go through falhou, which warns once per outage
 * until a later write succeeds. The expected order for each call is acrescenta, then tentando
 * before the commit, then conclui.
 */
#include "capture/SpoolGravacao.h"

#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelta::captura {

namespace {

QString textoErrno(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

QByteArray linha(const QByteArray& corpo)
{
    // Four hex digits of the Qt checksum of the body, left-padded with zeros (0x3a becomes
    // "003a"), then a blank, the body and a newline.
    return QByteArray::number(qChecksum(corpo), 16).rightJustified(4, '0') + ' ' + corpo + '\n';
}

// The body of a whole, intact line; empty otherwise.
QByteArray corpoDe(QByteArrayView l)
{
    // Without its newline a line needs four checksum digits, the blank and at least one body byte,
    // so anything under six bytes is rejected. A bad checksum also gives an empty body, which
    // matches no tag in le and is counted as damaged.
    if (l.size() < 6 || l.at(4) != ' ')
        return {};
    bool ok = false;
    const uint soma = l.first(4).toByteArray().toUInt(&ok, 16);
    const QByteArrayView corpo = l.sliced(5);
    if (!ok || soma != qChecksum(corpo))
        return {};
    return corpo.toByteArray();
}

} // namespace

SpoolGravacao::SpoolGravacao(QString caminho) : m_caminho(std::move(caminho)) {}

SpoolGravacao::~SpoolGravacao()
{
    fecha();
}

void SpoolGravacao::fecha()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString SpoolGravacao::abre()
{
    if (m_fd >= 0)
        return {};
    // O_CLOEXEC keeps the descriptor out of child processes. The 0640 mode only matters when the
    // file is created.
    const int fd = ::open(m_caminho.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
        return textoErrno(errno);
    // Two programs replaying one spool would store its calls twice.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        // With LOCK_NB, EWOULDBLOCK means another descriptor already holds the lock. Closing the
        // descriptor in fecha releases it.
        return e == EWOULDBLOCK ? QStringLiteral("em uso por outro programa nesta pasta") : textoErrno(e);
    }
    m_fd = fd;
    m_erro.clear();
    // The file is read only once the lock is held. The result waits in m_pendentes until
    // tomaPendentes takes it.
    le(&m_pendentes);
    return {};
}

void SpoolGravacao::le(QList<Registro>* pendentes)
{
    QByteArray tudo;
    struct stat info {};
    // Only what the file holds now: a device would read on forever.
    if (::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) {
        tudo.resize(qsizetype(info.st_size));
        qsizetype lidos = 0;
        while (lidos < tudo.size()) {
            // pread may return fewer bytes than asked for, so the loop goes on from the offset
            // reached. EINTR is retried, and an error or end of file keeps what was read.
            const ssize_t n = ::pread(m_fd, tudo.data() + lidos, size_t(tudo.size() - lidos), off_t(lidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            lidos += n;
        }
        tudo.truncate(lidos);
    }
    QList<Registro> registros;
    QHash<quint64, qsizetype> posicao;
    QSet<quint64> feitos;
    QSet<int> confirmadas; // commits known to have gone through: one of their calls was marked done
    // T lines are numbered 1, 2, ... in file order. A call named in several T lines keeps the
    // number of the last one.
    int tentativas = 0;
    qint64 fimValido = 0;
    int ruins = 0;
    qsizetype inicio = 0;
    while (inicio < tudo.size()) {
        const qsizetype fim = tudo.indexOf('\n', inicio);
        if (fim < 0)
            break; // cut short by a crash
        const QByteArray corpo = corpoDe(QByteArrayView(tudo).sliced(inicio, fim - inicio));
        // The start moves past the newline before the body is parsed, so a damaged line is skipped
        // and reading goes on with the next one.
        inicio = fim + 1;
        const QList<QByteArray> partes = corpo.split(' ');
        bool ok = !partes.isEmpty();
        if (ok && partes.at(0) == "R" && partes.size() == 4 && partes.at(2).size() == 1) {
            Registro r;
            r.numero = partes.at(1).toULongLong(&ok);
            r.tipo = Tipo(partes.at(2).at(0));
            r.dados = QByteArray::fromBase64(partes.at(3));
            ok = ok && r.numero > 0 && (r.tipo == Tipo::Pabx || r.tipo == Tipo::Identificador);
            if (ok) {
                posicao.insert(r.numero, registros.size());
                registros.append(std::move(r));
            }
        } else if (ok && partes.at(0) == "T" && partes.size() == 2) {
            ++tentativas;
            for (const QByteArray& n : partes.at(1).split(',')) {
                const qsizetype i = posicao.value(n.toULongLong(), -1);
                // Numbers in a T list that have no R line are ignored, and the T line still counts
                // as valid.
                if (i >= 0)
                    registros[i].tentativa = tentativas;
            }
        } else if (ok && partes.at(0) == "D" && partes.size() == 2) {
            const quint64 n = partes.at(1).toULongLong(&ok);
            feitos.insert(n);
            // For example, "T 3,4" (commit 1) followed by "D 3" puts commit 1 in confirmadas, so
            // call 4 is treated as done as well.
            if (const qsizetype i = posicao.value(n, -1); i >= 0 && registros.at(i).tentativa > 0)
                confirmadas.insert(registros.at(i).tentativa);
        } else {
            ok = false;
        }
        // fimValido follows the end of the last valid line. Damaged lines in the middle stay in
        // the file, and only invalid or partial bytes at the tail are cut.
        if (ok)
            fimValido = inicio;
        else
            ++ruins;
    }
    // A line cut off at the end would glue itself to the next one written.
    if (fimValido < tudo.size()) {
        // m_tamanho is set to fimValido even when truncation fails, so the next write overwrites
        // the tail from there.
        if (::ftruncate(m_fd, fimValido) != 0)
            falhou(textoErrno(errno));
        if (aviso)
            aviso(QStringLiteral("Spool de gravação %1: %2 bytes incompletos no fim descartados (gravação "
                                 "interrompida).")
                      .arg(m_caminho)
                      .arg(tudo.size() - fimValido));
    }
    if (ruins > 0 && aviso)
        aviso(QStringLiteral("Spool de gravação %1: %2 linhas danificadas ignoradas.").arg(m_caminho).arg(ruins));
    m_tamanho = fimValido;
    pendentes->clear();
    m_abertos.clear();
    for (Registro& r : registros) {
        // This counts every number seen, done ones included, so a new call never reuses a number
        // still in the file.
        m_proximo = qMax(m_proximo, r.numero + 1);
        // One call of a commit marked done: the whole commit went through.
        if (feitos.contains(r.numero) || (r.tentativa > 0 && confirmadas.contains(r.tentativa)))
            continue;
        m_abertos.insert(r.numero, true);
        pendentes->append(std::move(r));
    }
}

QList<SpoolGravacao::Registro> SpoolGravacao::tomaPendentes()
{
    // The list is handed over once; a second call returns it empty.
    return std::exchange(m_pendentes, {});
}

void SpoolGravacao::falhou(const QString& motivo)
{
    // Only the first failure of an outage is announced. m_erro always keeps the latest reason.
    if (m_erro.isEmpty() && aviso)
        aviso(QStringLiteral("Spool de gravação %1 sem gravar: %2. As chamadas seguem para o banco de dados sem "
                             "cópia em disco até que volte.")
                  .arg(m_caminho, motivo));
    m_erro = motivo;
}

bool SpoolGravacao::escreve(const QByteArray& corpo, bool sincroniza)
{
    if (m_fd < 0)
        return false;
    const QByteArray l = linha(corpo);
    qsizetype feito = 0;
    while (feito < l.size()) {
        // Written at an explicit offset; after a partial write the loop continues from where it
        // stopped.
        const ssize_t n = ::pwrite(m_fd, l.constData() + feito, size_t(l.size() - feito), off_t(m_tamanho + feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes is reported as a full disk.
            const int e = n < 0 ? errno : ENOSPC;
            // Half a line must not stay for the next one to be glued to.
            [[maybe_unused]] const int r = ::ftruncate(m_fd, m_tamanho);
            falhou(textoErrno(e));
            return false;
        }
        feito += n;
    }
    m_tamanho += l.size();
    m_pendenteSincronia = true;
    if (sincroniza && !this->sincroniza())
        return false;
    // The first write that succeeds after an outage clears the error and announces the recovery
    // once.
    if (!m_erro.isEmpty()) {
        m_erro.clear();
        if (aviso)
            aviso(QStringLiteral("Spool de gravação %1 voltou a gravar.").arg(m_caminho));
    }
    return true;
}

bool SpoolGravacao::sincroniza()
{
    // With nothing waiting, this returns true if the file is open and false if it is closed.
    if (m_fd < 0 || !m_pendenteSincronia)
        return m_fd >= 0;
    if (::fdatasync(m_fd) != 0) {
        falhou(textoErrno(errno));
        return false;
    }
    m_pendenteSincronia = false;
    return true;
}

quint64 SpoolGravacao::acrescenta(Tipo tipo, const QByteArray& dados)
{
    const quint64 n = m_proximo;
    // For call 7 of kind P this gives "R 7 P <base64 of the data>". The base64 keeps blanks and
    // newlines of the data out of the line.
    QByteArray corpo = "R " + QByteArray::number(n) + ' ' + char(tipo) + ' ' + dados.toBase64();
    // Not synced here. On failure m_proximo is left as it is, so the next call gets the same
    // number.
    if (!escreve(corpo, false))
        return 0;
    ++m_proximo;
    m_abertos.insert(n, true);
    return n;
}

bool SpoolGravacao::tentando(const QList<quint64>& numeros)
{
    QByteArray lista;
    for (quint64 n : numeros) {
        // Zero, unknown numbers and numbers already done are left out. If none remain, no line is
        // written and true is returned.
        if (n == 0 || !m_abertos.contains(n))
            continue;
        if (!lista.isEmpty())
            lista += ',';
        lista += QByteArray::number(n);
    }
    if (lista.isEmpty())
        return true;
    // Synced, so this mark and every R line before it are on disk before the commit begins.
    return escreve("T " + lista, true);
}

void SpoolGravacao::conclui(quint64 numero)
{
    // remove returns zero for unknown numbers or numbers already done, so a repeated conclui
    // writes nothing.
    if (numero == 0 || !m_abertos.remove(numero))
        return;
    // Not synced: a mark lost with the machine only makes the next start ask
    // the database (a commit) or drop the call again (a dropped call).
    escreve("D " + QByteArray::number(numero), false);
    // Once no call is open, every line describes a finished call, so the file can be emptied; the
    // default limit is 1 << 20 bytes. m_proximo is not reset, so numbering continues.
    if (m_abertos.isEmpty() && m_tamanho > limiteCompactacao && m_fd >= 0) {
        if (::ftruncate(m_fd, 0) == 0) {
            m_tamanho = 0;
            m_pendenteSincronia = true;
        }
    }
}

} // namespace quelta::captura
