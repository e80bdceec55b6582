#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace quelta::teste {

// Two linked pseudo-terminals made by socat: the program opens `porta()` as its
// serial port, the test writes what a PABX would print into the other end.
class ParPty
{
public:
    ParPty()
    {
        m_socat.setProgram(QStringLiteral("socat"));
        m_socat.setArguments({QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                              QStringLiteral("pty,raw,echo=0")});
        m_socat.start();
        if (!m_socat.waitForStarted(5000))
            return;
        static const QRegularExpression re(QStringLiteral("PTY is (\\S+)"));
        QByteArray saida;
        const QDeadlineTimer prazo(5000);
        // The transfer loop line comes after both names: then both ends are ready.
        while (!prazo.hasExpired() && !saida.contains("starting data transfer loop")) {
            m_socat.waitForReadyRead(100);
            saida += m_socat.readAllStandardError();
        }
        auto it = re.globalMatch(QString::fromLocal8Bit(saida));
        while (it.hasNext())
            m_nomes << it.next().captured(1);
        if (m_nomes.size() == 2)
            m_fd = ::open(m_nomes.at(1).toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    }

    ~ParPty()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }

    bool pronto() const { return m_fd >= 0; }
    QString porta() const { return m_nomes.value(0); }

    // What the PABX prints.
    bool escreve(const QByteArray& dados)
    {
        qsizetype feito = 0;
        while (feito < dados.size()) {
            const auto n = ::write(m_fd, dados.constData() + feito, size_t(dados.size() - feito));
            if (n <= 0)
                return false;
            feito += n;
        }
        return true;
    }

    // Runs the event loop until `condicao` holds or the time is up.
    template <typename F> static bool espera(F condicao, int ms = 5000)
    {
        const QDeadlineTimer prazo(ms);
        while (!condicao()) {
            if (prazo.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ::usleep(2000);
        }
        return true;
    }

private:
    QProcess m_socat;
    QStringList m_nomes;
    int m_fd = -1;
};

} // namespace quelta::teste
