/*
 * Loads and replays caller-ID test files. leRecepcoesIdc parses timestamped hex lines into
 * receptions and checks the whole file before returning any. reproduzRecepcoesIdc drives a
 * caller-ID identifier built on its own buffer, tariff engine and fixed clock, with one tick per
 * reception. The clock is moved to each reception's moment before its tick, so the identifier sees
 * time pass as it did when the bytes arrived.
 */
#include "capture/ReproducaoIdc.h"

#include "capture/ConfigAtiva.h"
#include "capture/IdentificadorChamadas.h"
#include "data/Ambiente.h"

#include <QIODevice>
#include <QRegularExpression>

namespace quelta::captura {

namespace {

// -1 marks a character that is not a hex digit.
int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the hex text, or the reason it is not one.
bool leHex(const QByteArray& texto, QByteArray* bytes, QString* erro)
{
    // First pass: blanks are dropped, and any other non-hex character is refused and named in the
    // error.
    QByteArray digitos;
    digitos.reserve(texto.size());
    for (const char c : texto) {
        if (c == ' ' || c == '\t')
            continue;
        if (valorHex(c) < 0) {
            *erro = QStringLiteral("dígito hexadecimal inválido '%1'").arg(QString::fromLatin1(&c, 1));
            return false;
        }
        digitos += c;
    }
    if (digitos.size() % 2 != 0) {
        *erro = QStringLiteral("número ímpar de dígitos hexadecimais");
        return false;
    }
    // A pair is split by a blank only between pairs.
    for (qsizetype i = 0, par = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        if (c == ' ' || c == '\t') {
            if (par % 2 != 0) {
                *erro = QStringLiteral("par hexadecimal separado por espaço");
                return false;
            }
            continue;
        }
        // par counts the digits seen so far, so a blank after an odd count falls inside a pair:
        // "0A 1F" passes, "0 A1F" fails.
        ++par;
    }
    bytes->resize(digitos.size() / 2);
    for (qsizetype i = 0; i < bytes->size(); ++i)
        (*bytes)[i] = char(valorHex(digitos.at(2 * i)) * 16 + valorHex(digitos.at(2 * i + 1)));
    return true;
}

} // namespace

bool leRecepcoesIdc(QIODevice& arquivo, QList<RecepcaoIdc>* recepcoes, QStringList* erros)
{
    // The hex part is optional, so a line holding only a date and a time is a reception with no
    // bytes.
    static const QRegularExpression formato(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:\\d{2}:\\d{2})(?:[ \\t]+(.*))?$"));
    QList<RecepcaoIdc> lidas;
    QStringList falhas;
    QDateTime anterior;
    int numero = 0;
    while (!arquivo.atEnd()) {
        QByteArray linha = arquivo.readLine();
        ++numero;
        // Trailing blanks and line ends are removed before the empty and comment checks, so a line
        // of spaces counts as empty.
        while (!linha.isEmpty() &&
               (linha.endsWith('\n') || linha.endsWith('\r') || linha.endsWith(' ') || linha.endsWith('\t')))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith('#'))
            continue;
        const auto falha = [&](const QString& motivo) {
            falhas << QStringLiteral("linha %1: %2").arg(numero).arg(motivo);
        };
        const QRegularExpressionMatch m = formato.match(QString::fromLatin1(linha));
        if (!m.hasMatch()) {
            falha(QStringLiteral("esperado \"AAAA-MM-DD HH:MM:SS HEX\""));
            continue;
        }
        const QDate data = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (!data.isValid()) {
            falha(QStringLiteral("data inválida \"%1\"").arg(m.captured(1)));
            continue;
        }
        const QTime hora = QTime::fromString(m.captured(2), QStringLiteral("HH:mm:ss"));
        if (!hora.isValid()) {
            falha(QStringLiteral("hora inválida \"%1\"").arg(m.captured(2)));
            continue;
        }
        RecepcaoIdc r;
        r.momento = QDateTime(data, hora);
        // A date and a time can each be valid yet not exist together in the local zone, as in a
        // clock-forward gap.
        if (!r.momento.isValid()) {
            falha(QStringLiteral("hora inexistente no fuso local \"%1\"").arg(m.captured(2)));
            continue;
        }
        QString erro;
        if (!leHex(m.captured(3).toLatin1(), &r.bytes, &erro)) {
            falha(erro);
            continue;
        }
        // Equal moments are accepted; only a moment earlier than the last accepted line is
        // refused. A refused line never becomes the point of comparison.
        if (anterior.isValid() && r.momento < anterior) {
            falha(QStringLiteral("horário anterior ao da linha anterior"));
            continue;
        }
        anterior = r.momento;
        lidas.append(std::move(r));
    }
    *erros = falhas;
    // On any failure the output list stays as the caller passed it; the error list is replaced
    // either way.
    if (!falhas.isEmpty())
        return false;
    *recepcoes = std::move(lidas);
    return true;
}

ErroBanco reproduzRecepcoesIdc(Ambiente& ambiente, const QList<RecepcaoIdc>& recepcoes, FilaGravacao& fila)
{
    ConfigAtiva config;
    if (ErroBanco e = config.carregaTudo(ambiente.banco()))
        return e;
    MotorTarifa motor(ambiente.banco());
    // The clock starts at the first reception, or at the current time when there is none. The
    // identifier reads the local buffer, so appending to it is what each tick consumes.
    RelogioFixo relogio(recepcoes.isEmpty() ? QDateTime::currentDateTime() : recepcoes.first().momento);
    QByteArray buffer;
    IdentificadorChamadas identificador(ambiente.banco(), config, motor, fila, buffer, nullptr, relogio);
    for (const RecepcaoIdc& r : recepcoes) {
        relogio.ajusta(r.momento);
        buffer += r.bytes;
        identificador.Timer1();
    }
    // Runs after every tick, and also for an empty list, so queued calls are committed at the end.
    fila.conclui();
    return {};
}

} // namespace quelta::captura
