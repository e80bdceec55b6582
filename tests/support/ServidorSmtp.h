/*
 * A loopback SMTP server for tests. The constructor binds a listening socket to a port the kernel
 * picks and starts a thread running `atende`, which accepts one connection at a time and hands it
 * to `conversa`. `conversa` reads CRLF-terminated lines through `linha`, answers each command and,
 * when a DATA block ends, appends the message it built to `m_recebidas` under `m_mutex`.
 * `recebidas()` copies that list under the same mutex, so the test thread can read it while the
 * server thread writes. The destructor sets `m_parar` and shuts the listening socket, which wakes
 * the blocked `accept` so the thread can be joined.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace quelta::teste {

// A small SMTP server on 127.0.0.1 that the test starts itself: it speaks
// enough of the protocol for a client to send mail (EHLO, AUTH PLAIN/LOGIN,
// MAIL, RCPT, DATA, QUIT) and keeps what it received. One connection at a
// time, on its own thread, for as long as the object lives.
class ServidorSmtp
{
public:
    // Filled across the commands of one transaction, stored when DATA ends, then reset. A second
    // message on the same connection therefore starts without the earlier AUTH.
    struct Recebida
    {
        QByteArray de;
        QList<QByteArray> para;
        // Body lines with CR LF put back and one leading dot removed from dot-stuffed lines. The
        // closing "." line is not included.
        QByteArray dados;
        QByteArray autenticacao; // the decoded AUTH PLAIN string, or "usuario:senha" for LOGIN
    };

    // `recusaDestino`: a RCPT for this address gets "550".
    explicit ServidorSmtp(QByteArray recusaDestino = QByteArray()) : m_recusa(std::move(recusaDestino))
    {
        // Port 0 lets the kernel choose a free port, and `getsockname` reads it back into
        // `m_porta` so tests learn it through `porta()`.
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_escuta, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &n);
        m_porta = ntohs(a.sin_port);
        ::listen(m_escuta, 4);
        // Started last, so the thread sees the socket and port already set.
        m_fio = std::thread([this] { atende(); });
    }

    ~ServidorSmtp()
    {
        // The flag is set before the shutdown, so when `accept` returns the loop does not accept
        // again.
        m_parar = true;
        ::shutdown(m_escuta, SHUT_RDWR);
        ::close(m_escuta);
        // Waits for any conversation still open. An idle client can hold it for up to the 10 s
        // receive timeout.
        m_fio.join();
    }

    int porta() const { return m_porta; }

    QList<Recebida> recebidas()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_recebidas;
    }

private:
    void atende()
    {
        while (!m_parar) {
            // Fails, and so ends the thread, once the destructor has shut the listening socket.
            const int c = ::accept(m_escuta, nullptr, nullptr);
            if (c < 0)
                return;
            // Without this, a client that stops sending would block `recv` and the thread forever.
            timeval espera{10, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
            conversa(c);
            ::close(c);
        }
    }

    // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE in the test
    // process. The result is ignored.
    static void envia(int c, const QByteArray& b) { ::send(c, b.constData(), size_t(b.size()), MSG_NOSIGNAL); }

    // One line without its CR LF; false when the client went away.
    static bool linha(int c, QByteArray& resto, QByteArray* saida)
    {
        // Serves a line already buffered before reading more, because one `recv` can bring several
        // pipelined lines. For example, "EHLO x\r\nMAIL" yields "EHLO x" and keeps "MAIL" for the
        // next call.
        for (;;) {
            const int fim = resto.indexOf("\r\n");
            if (fim >= 0) {
                *saida = resto.left(fim);
                resto.remove(0, fim + 2);
                return true;
            }
            char b[4096];
            const ssize_t n = ::recv(c, b, sizeof b, 0);
            if (n <= 0)
                return false;
            resto.append(b, int(n));
        }
    }

    void conversa(int c)
    {
        QByteArray resto;
        Recebida atual;
        envia(c, "220 teste.local ESMTP\r\n");
        QByteArray l;
        while (linha(c, resto, &l)) {
            // Only the first four characters count, case-insensitively: "ehlo host" matches
            // "EHLO".
            const QByteArray cmd = l.left(4).toUpper();
            if (cmd == "EHLO" || cmd == "HELO") {
                envia(c, "250-teste.local\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
            } else if (cmd == "AUTH") {
                const QList<QByteArray> partes = l.split(' ');
                // PLAIN credentials may come on the AUTH line itself or, when absent, after an
                // empty 334 prompt.
                if (partes.value(1).toUpper() == "PLAIN") {
                    QByteArray b = partes.value(2);
                    if (b.isEmpty()) {
                        envia(c, "334 \r\n");
                        if (!linha(c, resto, &b))
                            return;
                    }
                    atual.autenticacao = QByteArray::fromBase64(b);
                } else {
                    // Any mechanism other than PLAIN follows the two-prompt LOGIN exchange.
                    QByteArray u, s;
                    envia(c, "334 VXNlcm5hbWU6\r\n");
                    if (!linha(c, resto, &u))
                        return;
                    envia(c, "334 UGFzc3dvcmQ6\r\n");
                    if (!linha(c, resto, &s))
                        return;
                    atual.autenticacao = QByteArray::fromBase64(u) + ':' + QByteArray::fromBase64(s);
                }
                // Any credentials are accepted; the test checks them afterwards in `autenticacao`.
                envia(c, "235 ok\r\n");
            } else if (cmd == "MAIL") {
                // Everything after the first colon, trimmed, with angle brackets kept: "MAIL
                // FROM:<a@b>" gives "<a@b>".
                atual.de = l.mid(l.indexOf(':') + 1).trimmed();
                envia(c, "250 ok\r\n");
            } else if (cmd == "RCPT") {
                const QByteArray d = l.mid(l.indexOf(':') + 1).trimmed();
                // A substring match, so a refused "x@y" also matches "<x@y>".
                if (!m_recusa.isEmpty() && d.contains(m_recusa)) {
                    envia(c, "550 5.1.1 caixa inexistente\r\n");
                } else {
                    atual.para << d;
                    envia(c, "250 ok\r\n");
                }
            } else if (cmd == "DATA") {
                envia(c, "354 fim com .\r\n");
                QByteArray d;
                while (linha(c, resto, &d) && d != ".")
                    atual.dados += (d.startsWith("..") ? d.mid(1) : d) + "\r\n";
                {
                    std::lock_guard<std::mutex> g(m_mutex);
                    m_recebidas << atual;
                }
                atual = Recebida();
                envia(c, "250 aceita\r\n");
            } else if (cmd == "QUIT") {
                envia(c, "221 tchau\r\n");
                return;
            } else if (cmd == "RSET" || cmd == "NOOP") {
                envia(c, "250 ok\r\n");
            } else {
                // Unknown commands get 502, but the conversation goes on.
                envia(c, "502 nao implementado\r\n");
            }
        }
    }

    QByteArray m_recusa;
    int m_escuta = -1;
    int m_porta = 0;
    // Atomic because the destructor's thread writes it while the server thread reads it.
    std::atomic<bool> m_parar{false};
    std::thread m_fio;
    std::mutex m_mutex;
    QList<Recebida> m_recebidas;
};

} // namespace quelta::teste
