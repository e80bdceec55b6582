/*
 * Runs a once-a-second tick that puts the date in status panel 3, rereads "email.ini" and calls
 * the package, retry and alarm callbacks and the write queue's retry. Each tick then moves the
 * collection replay one step and signals its state. Callbacks left empty are skipped, and nothing
 * runs between para and inicia.
 */
#include "capture/Temporizador2.h"

#include <QDir>
#include <QFile>

namespace quelta::captura {

namespace {

QString primeiraLinha(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray l = f.readLine();
    // CR and LF are both stripped, so either line ending gives the same text. A file that cannot
    // be opened gives empty text.
    while (l.endsWith('\n') || l.endsWith('\r'))
        l.chop(1);
    return QString::fromLocal8Bit(l);
}

} // namespace

Temporizador2::Temporizador2(BarraStatus& barra, QString pastaPrograma, FilaGravacao* fila,
                             ReproducaoColeta* reproducao, const Relogio& relogio, QObject* pai)
    : QObject(pai), m_barra(barra), m_pasta(std::move(pastaPrograma)), m_fila(fila), m_reproducao(reproducao),
      m_relogio(relogio)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Temporizador2::tique);
}

void Temporizador2::tique()
{
    // Panel 1 keeps the logged-in user's name.
    m_barra.defineTexto(3, m_relogio.hoje().toString(QStringLiteral("dd/MM/yyyy")));
    const QString email = QDir(m_pasta).filePath(QStringLiteral("email.ini"));
    // The file is read again on every tick while it exists, so an edit takes effect within a
    // second.
    if (QFile::exists(email))
        m_pastaEmail = primeiraLinha(email);
    if (pacotes)
        pacotes();
    if (m_fila)
        m_fila->tenta();
    if (repete)
        repete();
    if (alarme)
        alarme();
    if (!m_reproducao)
        return;
    // A replay that is not active is closed on each tick, and no signal is sent.
    if (!m_reproducao->ativa()) {
        m_reproducao->fecha();
        return;
    }
    // Every fed line emits true. The end stops the replay and emits false, and SemArquivo does
    // nothing.
    switch (m_reproducao->passo()) {
    case ReproducaoColeta::Passo::Alimentou:
        emit reproducaoMudou(true);
        break;
    case ReproducaoColeta::Passo::Terminou:
        m_reproducao->para();
        emit reproducaoMudou(false);
        break;
    case ReproducaoColeta::Passo::SemArquivo:
        break;
    }
}

} // namespace quelta::captura
