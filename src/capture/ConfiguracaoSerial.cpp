/*
 * Converts the port settings text between the window's four boxes (divideConfiguracao,
 * juntaConfiguracao) and the QSerialPort values the port is opened with (interpretaConfiguracao,
 * controleFluxo); the latter check every field, which the split does not. The fixed lists fill the
 * window's boxes. ArmazemSerial reads and writes the port settings under the Properties group of
 * the QSettings it is given, and turns a port number into a device path.
 */
#include "capture/ConfiguracaoSerial.h"

namespace quelta::captura {

namespace {

// Case-insensitive; any other letter gives an empty string.
QString paridadeDaLetra(QChar letra)
{
    switch (letra.toUpper().unicode()) {
    case 'E':
        return QStringLiteral("Even");
    case 'O':
        return QStringLiteral("Odd");
    case 'N':
        return QStringLiteral("None");
    case 'M':
        return QStringLiteral("Mark");
    case 'S':
        return QStringLiteral("Space");
    default:
        return QString();
    }
}

const QString GrupoPropriedades = QStringLiteral("Properties");

} // namespace

PartesConfiguracao divideConfiguracao(const QString& texto)
{
    PartesConfiguracao partes;
    // p is the extra width of a "1.5" stop field, and a dot anywhere in the text counts.
    const int p = texto.contains(QLatin1Char('.')) ? 2 : 0;
    const int n = int(texto.size());
    // Positions counted from 1, as the widths are: speed, parity at n-p-4,
    // data bits at n-p-2, the last p+1 characters the stop bits.
    if (n - p - 6 < 1)
        return partes;
    // Example: "19200,n,8,1" has n = 11 and p = 0, so speed is the first 5 characters, parity the
    // 'n' at index 6, data the '8' at index 8 and stop the last '1'. With "19200,n,8,1.5", n = 13
    // and p = 2, and the same cuts give "19200", 'n', '8' and "1.5".
    partes.velocidade = texto.left(n - p - 6);
    partes.paridade = paridadeDaLetra(texto.at(n - p - 5));
    partes.dados = texto.mid(n - p - 3, 1);
    partes.parada = texto.right(p + 1);
    return partes;
}

QString juntaConfiguracao(const PartesConfiguracao& partes)
{
    // Only the parity's first letter is kept, so {"19200", "None", "8", "1"} gives "19200,N,8,1",
    // which interpretaConfiguracao accepts because it upper-cases the letter.
    return partes.velocidade.trimmed() + QLatin1Char(',') + partes.paridade.trimmed().left(1) +
           QLatin1Char(',') + partes.dados.trimmed() + QLatin1Char(',') + partes.parada.trimmed();
}

// On refusal `saida` is left as it was, and `erro`, when given, names the text and the first field
// that failed. Example: "19200,e,7,2" gives 19200, EvenParity, Data7 and TwoStop, while
// "19200,n,8" is refused for having three parts.
bool interpretaConfiguracao(const QString& texto, ParametrosSerial* saida, QString* erro)
{
    const QStringList partes = texto.split(QLatin1Char(','));
    auto recusa = [&](const QString& motivo) {
        if (erro)
            *erro = QStringLiteral("Configuração da porta inválida (%1): %2").arg(texto, motivo);
        return false;
    };
    if (partes.size() != 4)
        return recusa(QStringLiteral("esperado velocidade,paridade,dados,parada"));
    ParametrosSerial p;
    bool ok = false;
    p.velocidade = partes.at(0).trimmed().toInt(&ok);
    if (!ok || p.velocidade <= 0)
        return recusa(QStringLiteral("velocidade"));
    // Parity must be the single letter, in either case; a list word such as "None" is refused.
    const QString paridade = partes.at(1).trimmed().toUpper();
    if (paridade == QLatin1String("N"))
        p.paridade = QSerialPort::NoParity;
    else if (paridade == QLatin1String("E"))
        p.paridade = QSerialPort::EvenParity;
    else if (paridade == QLatin1String("O"))
        p.paridade = QSerialPort::OddParity;
    else if (paridade == QLatin1String("M"))
        p.paridade = QSerialPort::MarkParity;
    else if (paridade == QLatin1String("S"))
        p.paridade = QSerialPort::SpaceParity;
    else
        return recusa(QStringLiteral("paridade"));
    const int dados = partes.at(2).trimmed().toInt(&ok);
    if (!ok || dados < 5 || dados > 8)
        return recusa(QStringLiteral("bits de dados"));
    // The cast holds because QSerialPort's Data5 to Data8 are the numbers 5 to 8, and the range
    // was checked above.
    p.dados = QSerialPort::DataBits(dados);
    const QString parada = partes.at(3).trimmed();
    if (parada == QLatin1String("1"))
        p.parada = QSerialPort::OneStop;
    else if (parada == QLatin1String("1.5"))
        p.parada = QSerialPort::OneAndHalfStop;
    else if (parada == QLatin1String("2"))
        p.parada = QSerialPort::TwoStop;
    else
        return recusa(QStringLiteral("bits de parada"));
    *saida = p;
    return true;
}

// On an unknown number, `saida` is not written.
bool controleFluxo(int numero, QSerialPort::FlowControl* saida, QString* erro)
{
    switch (numero) {
    case 0:
        *saida = QSerialPort::NoFlowControl;
        return true;
    case 1:
        *saida = QSerialPort::SoftwareControl;
        return true;
    case 2:
    case 3:
        // The driver has no combined mode: with both asked, RTS/CTS is the one
        // that keeps the PABX from overrunning us.
        *saida = QSerialPort::HardwareControl;
        return true;
    default:
        if (erro)
            *erro = QStringLiteral("Controle de fluxo inválido: %1").arg(numero);
        return false;
    }
}

// Each list is built once, on first call, and then shared. listaFluxos follows the order of
// controleFluxo's numbers, and listaParidades holds the words divideConfiguracao produces.
const QStringList& listaVelocidades()
{
    static const QStringList l = {QStringLiteral("110"),   QStringLiteral("300"),    QStringLiteral("600"),
                                  QStringLiteral("1200"),  QStringLiteral("2400"),   QStringLiteral("4800"),
                                  QStringLiteral("9600"),  QStringLiteral("14400"),  QStringLiteral("19200"),
                                  QStringLiteral("28800"), QStringLiteral("38400"),  QStringLiteral("56000"),
                                  QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("128000"),
                                  QStringLiteral("256000")};
    return l;
}

const QStringList& listaDados()
{
    static const QStringList l = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("7"), QStringLiteral("8")};
    return l;
}

const QStringList& listaParidades()
{
    static const QStringList l = {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None"),
                                  QStringLiteral("Mark"), QStringLiteral("Space")};
    return l;
}

const QStringList& listaParadas()
{
    static const QStringList l = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return l;
}

const QStringList& listaFluxos()
{
    static const QStringList l = {QStringLiteral("Nenhum"), QStringLiteral("Xon/Xoff"), QStringLiteral("RTS"),
                                  QStringLiteral("Xon/RTS")};
    return l;
}

const QStringList& listaEco()
{
    static const QStringList l = {QStringLiteral("Off"), QStringLiteral("On")};
    return l;
}

PreferenciasSerial ArmazemSerial::le() const
{
    PreferenciasSerial p;
    m_settings.beginGroup(GrupoPropriedades);
    p.configuracao = m_settings.value(QStringLiteral("Settings")).toString();
    p.porta = m_settings.value(QStringLiteral("CommPort")).toString();
    p.handshaking = m_settings.value(QStringLiteral("Handshaking")).toString();
    // Echo is on only for the text "True" in any case. A missing key reads as off, and the other
    // missing keys read as empty strings.
    p.eco = m_settings.value(QStringLiteral("Echo"))
                .toString()
                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    m_settings.endGroup();
    return p;
}

// Echo is written as "True" or "False" so that le reads it back, and sync pushes the values to
// storage at once.
void ArmazemSerial::grava(const PreferenciasSerial& p)
{
    m_settings.beginGroup(GrupoPropriedades);
    m_settings.setValue(QStringLiteral("Settings"), p.configuracao);
    m_settings.setValue(QStringLiteral("CommPort"), p.porta);
    m_settings.setValue(QStringLiteral("Handshaking"), p.handshaking);
    m_settings.setValue(QStringLiteral("Echo"), p.eco ? QStringLiteral("True") : QStringLiteral("False"));
    m_settings.endGroup();
    m_settings.sync();
}

QString ArmazemSerial::dispositivo(const QString& porta) const
{
    const QString p = porta.trimmed();
    // A path, or anything that is not a number from 1 up (such as "COM3"), is handed back trimmed
    // but otherwise unchanged.
    if (p.contains(QLatin1Char('/')))
        return p;
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 1)
        return p;
    // The mapping key is read outside the Properties group. Example: "3" with no mapping gives
    // "/dev/ttyS2".
    const QString mapeado =
        m_settings.value(QStringLiteral("Dispositivos/Com%1").arg(n)).toString().trimmed();
    return mapeado.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : mapeado;
}

} // namespace quelta::captura
