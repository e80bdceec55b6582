#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;

namespace quelta::captura {

// "Identificação chamada de entrada": the caller's number in large green on
// black, the name and the time. One window, refreshed by each new caller.
class visor : public QDialog
{
    Q_OBJECT
public:
    explicit visor(QWidget* pai = nullptr);

    void mostra(const QString& numero, const QString& nome, const QDateTime& momento);

    QLabel* lblNumero() const { return m_numero; }
    QLabel* lblNome() const { return m_nome; }
    QLabel* lblHora() const { return m_hora; }

private:
    QLabel* m_numero;
    QLabel* m_nome;
    QLabel* m_hora;
};

} // namespace quelta::captura
