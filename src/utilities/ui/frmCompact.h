#pragma once

#include "utilities/Reparo.h"

#include <QDialog>

#include <functional>

class QAction;

namespace quelta {

class Ambiente;

// "Reorganizar Banco de Dados": the warning and the "Reparar" button, bound to
// the repair. No close box: the user leaves with "Voltar" or the repair ends it.
class frmCompact : public QDialog
{
    Q_OBJECT
public:
    frmCompact(Ambiente& ambiente, CapturaPausavel* captura, std::function<void(const QString&)> painel2,
               QWidget* pai = nullptr);

    QAction* botao(const QString& chave) const; // "back", "reparar"
    void reparar();

private:
    Ambiente& m_ambiente;
    Reparo m_reparo;
    QAction* m_voltar;
    QAction* m_reparar;
};

} // namespace quelta
