#pragma once

#include "utilities/Email.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <future>
#include <utility>

namespace quelta {

class Ambiente;
struct ConfigAtiva;

namespace captura {
class GravadorChamadas;
}
namespace relatorios {
class ApresentacaoRelatorio;
}

// The no-record test: on a weekday, with the time "HH:MM" from "08:00" to
// "18:00" (so up to 18:00:59), more than `minutos` minutes since the last record.
// Both times are times of day: a last record later than now (an earlier day)
// never holds. No alarm without a last record time or with 0 minutes.
bool AlarmeSemRegistro(const QDate& hoje, const QTime& agora, const QTime& ultimoRegistro, int minutos);

// Seconds from the last record to now as the alarm window counts them; past
// midnight the count goes on from the day before.
qint64 SegundosSemRegistro(const QTime& agora, const QTime& ultimoRegistro);

namespace Alarme {

// Where the alarm copies and signs its warnings.
inline const QString EnderecoSuporte = QStringLiteral("suporte@quelta.com.br");
inline const QString RemetenteAviso = QStringLiteral("alarme@quelta.com.br");
inline constexpr const char* NomeMailDrop = "zumbrel.raw";
inline constexpr const char* ArquivoRelatorio = "rp_alarme.rpt";

// The message to `COMANDO` (addresses separated by ';' or ','), with the
// company's name in the subject and the first line.
MensagemEmail mensagem(const QString& comando, const QString& razao);
// The mail-drop file for the outside mailer, lines ended by CR LF.
QByteArray mailDrop(const QDateTime& agora);
// The mail-drop file's path: the first line of "email.ini" is its folder
// prefix (a folder that exists gets its separator; a relative one lies in the
// program folder). Empty when the line is.
QString caminhoMailDrop(const QString& linhaEmail, const QString& pastaPrograma);

} // namespace Alarme

// The no-record alarm of one capture: tested on each tick of the one-second
// timer; when it holds the front end shows it (the window, or the collector's
// log), and, once per opening, the e-mail goes to `COMANDO` when it holds an
// address and the mail-drop file is written. It stays open until closed with
// "Voltar" (the count restarts then) or until a call is stored. Every failure
// of the warnings is logged and otherwise ignored.
class AlarmeRegistro
{
public:
    AlarmeRegistro(Ambiente& ambiente, const ConfigAtiva& config, captura::GravadorChamadas& gravador);
    ~AlarmeRegistro();
    AlarmeRegistro(const AlarmeRegistro&) = delete;
    AlarmeRegistro& operator=(const AlarmeRegistro&) = delete;

    // One tick. `linhaEmail` is the first line of "email.ini" as last read.
    void tique(const QString& linhaEmail);
    bool aberto() const { return m_aberto; }
    // Elapsed time as the window shows it, "HH:MM:SS".
    QString tempo() const;
    // "Voltar": closes and restarts the count from now.
    void fecha();
    // After a call was stored (the recorder already noted its time).
    void chamadaGravada();

    // Shows the alarm: called on every tick while the test holds (first
    // opening, then bringing it forward); `abriu` is true on the opening one.
    std::function<void(bool abriu)> mostra;
    // Every tick while open, with the elapsed time.
    std::function<void(const QString& tempo)> atualiza;
    // The alarm closed (a stored call, or fecha()).
    std::function<void()> fechou;
    // Paints rp_alarme.rpt to PDF for the e-mail; without it the message goes alone.
    relatorios::ApresentacaoRelatorio* apresentacao = nullptr;

    // Waits for an e-mail still being sent and logs its outcome (tests, exit).
    void aguardaEnvio();

private:
    void abre(const QString& linhaEmail);
    void enviaEmail();
    void gravaMailDrop(const QString& linhaEmail);
    bool anexaRelatorio(MensagemEmail* m, const QString& razao, QString* erro);
    void registraEnvio();

    Ambiente& m_ambiente;
    const ConfigAtiva& m_config;
    captura::GravadorChamadas& m_gravador;
    bool m_aberto = false;
    // The send runs apart, so a slow mail server never holds up the capture.
    std::future<std::pair<bool, QString>> m_envio;
};

} // namespace quelta
