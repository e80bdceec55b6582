#pragma once

#include "capture/ParametrosIdc.h"

#include <QDialog>

class QLineEdit;

namespace quelta::captura {

// "Configuração Idc": minimum call time, home area code and the number of
// lines of the caller-ID unit, each in its framed group.
class frmparam : public QDialog
{
    Q_OBJECT
public:
    frmparam(Banco& banco, Mensagens& mensagens, RelatorErros& erros, QWidget* pai = nullptr);

    QLineEdit* txtTempo() const { return m_tempo; }
    QLineEdit* txtDdd() const { return m_ddd; }
    QLineEdit* txtLinhas() const { return m_linhas; }

    // Tool bar key "save": true when saved (the window then closes).
    bool salva();

private:
    ParametrosIdc m_logica;
    QLineEdit* m_tempo;
    QLineEdit* m_ddd;
    QLineEdit* m_linhas;
};

} // namespace quelta::captura
