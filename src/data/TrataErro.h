#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/Relogio.h"

#include <QString>

namespace quelta {

// The program's error report: a message through the front end's service and a
// line in the program log ("Quelta1_4_0.log" in the program folder). The two
// short warnings (duplicate key, wrong type) are shown but not logged.
class RelatorErros
{
public:
    RelatorErros(Mensagens& mensagens, QString arquivoLog, const Relogio& relogio = relogioSistema());

    // `rotulo` is window or module, " - ", procedure ("frmTARUSUA - execManutencao").
    void TrataErro(const QString& rotulo, const ErroBanco& erro);
    // Appends "yyyy/mm/dd hh:mm:ss: " + texto; every failure is silent.
    void GravaLog(const QString& texto);

    Mensagens& mensagens() const { return m_mensagens; }
    const QString& arquivoLog() const { return m_arquivoLog; }
    void defineArquivoLog(const QString& arquivo) { m_arquivoLog = arquivo; }

    // "Quelta" + major + "_" + minor + "_" + revision + ".log"
    static QString nomeArquivoLog();

private:
    Mensagens& m_mensagens;
    QString m_arquivoLog;
    const Relogio& m_relogio;
};

} // namespace quelta
