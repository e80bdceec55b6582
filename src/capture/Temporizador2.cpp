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
    m_barra.defineTexto(3, m_relogio.hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_barra.defineTexto(1, QStringLiteral("Status: "));
    const QString email = QDir(m_pasta).filePath(QStringLiteral("email.ini"));
    if (QFile::exists(email))
        m_pastaEmail = primeiraLinha(email);
    if (pacotes)
        pacotes();
    if (m_fila)
        m_fila->tenta();
    if (alarme)
        alarme();
    if (!m_reproducao)
        return;
    const QString painel2 = m_barra.texto(2);
    if (!temMarcador(painel2)) {
        m_reproducao->fecha();
        return;
    }
    switch (m_reproducao->passo()) {
    case ReproducaoColeta::Passo::Alimentou:
        emit reproducaoMudou(true);
        break;
    case ReproducaoColeta::Passo::Terminou:
        m_barra.defineTexto(2, alternaMarcador(painel2));
        emit reproducaoMudou(false);
        break;
    case ReproducaoColeta::Passo::SemArquivo:
        break;
    }
}

} // namespace quelta::captura
