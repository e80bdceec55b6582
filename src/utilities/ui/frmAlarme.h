#pragma once

#include <QWidget>

class QLabel;

namespace quelta {

class AlarmeRegistro;

// "Alarme de não recebimento de Bilhete": how long no call record has
// arrived, in large red digits. "Voltar" closes it and restarts the count.
class frmAlarme : public QWidget
{
    Q_OBJECT
public:
    explicit frmAlarme(AlarmeRegistro& alarme, QWidget* pai = nullptr);

    QLabel* lblTempo() const { return m_tempo; }
    void mostraTempo(const QString& tempo);

public slots:
    void voltar();

private:
    AlarmeRegistro& m_alarme;
    QLabel* m_tempo = nullptr;
};

} // namespace quelta
