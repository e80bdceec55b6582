#pragma once

#include "reports/desenho/Pintor.h"
#include "utilities/Alarme.h"
#include "utilities/ui/frmAlarme.h"

#include <QObject>
#include <QPointer>

namespace quelta {

class mdiPrincipal;

namespace captura {
class SessaoCaptura;
}

// The no-record alarm of the desktop program: tested on the panel's timer,
// shown as frmAlarme inside the main window, closed by a stored call.
class AlarmeDesktop : public QObject
{
    Q_OBJECT
public:
    AlarmeDesktop(mdiPrincipal& principal, captura::SessaoCaptura& sessao);
    ~AlarmeDesktop() override;

    AlarmeRegistro& alarme() { return m_alarme; }
    frmAlarme* janela() const { return m_janela; }

private:
    void mostra(bool abriu);
    void fecha();

    mdiPrincipal& m_principal;
    captura::SessaoCaptura& m_sessao;
    relatorios::ApresentacaoArquivos m_apresentacao;
    AlarmeRegistro m_alarme;
    QPointer<frmAlarme> m_janela;
};

// "&Layout arquivo Integração" in the main window's menu.
void RegistraLayoutIntegr(mdiPrincipal& principal);

} // namespace quelta
