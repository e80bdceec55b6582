#pragma once

#include "capture/BarraStatus.h"
#include "capture/FilaGravacao.h"
#include "capture/ReproducaoColeta.h"
#include "data/Relogio.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace quelta::captura {

// The one-second timer of the call panel. Each tick, in order: the date on
// the status bar, the alarm's mail-drop folder from "email.ini",
// the reference packages dropped into the program folder, the retry of calls
// the database refused, the no-record alarm, and one line of the replay.
class Temporizador2 : public QObject
{
    Q_OBJECT
public:
    Temporizador2(BarraStatus& barra, QString pastaPrograma, FilaGravacao* fila, ReproducaoColeta* reproducao,
                  const Relogio& relogio = relogioSistema(), QObject* pai = nullptr);

    void inicia() { m_timer.start(); }
    void para() { m_timer.stop(); }
    bool ativo() const { return m_timer.isActive(); }

    // Package scan, alarm test and retries of failed writes, supplied by their owners.
    std::function<void()> pacotes;
    std::function<void()> alarme;
    std::function<void()> repete;

    // First line of "email.ini" as last read; empty without the file.
    const QString& pastaEmail() const { return m_pastaEmail; }

public slots:
    void tique();

signals:
    // The replay fed a line or ended.
    void reproducaoMudou(bool emAndamento);

private:
    BarraStatus& m_barra;
    QString m_pasta;
    FilaGravacao* m_fila;
    ReproducaoColeta* m_reproducao;
    const Relogio& m_relogio;
    QTimer m_timer;
    QString m_pastaEmail;
};

} // namespace quelta::captura
