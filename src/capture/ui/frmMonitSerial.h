#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QToolBar;

namespace quelta::captura {

// "Monitorando Porta Serial": what arrives on the port, as it arrives, under
// a column ruler so a layout can be read off a record.
class frmMonitSerial : public QWidget
{
    Q_OBJECT
public:
    explicit frmMonitSerial(QWidget* pai = nullptr);

    // A received chunk (backspaces, line ends and the size limit applied).
    void acrescenta(const QString& bloco);
    // The box's text as it holds it (CR LF line ends).
    const QString& texto() const { return m_texto; }
    QPlainTextEdit* caixa() const { return m_caixa; }
    QToolBar* barra() const { return m_barra; }

    // Tool bar keys "properties" and "confbil"; the opener supplies them.
    std::function<void()> abrePropriedades;
    std::function<void()> abreLayout;

private:
    QString m_texto;
    QPlainTextEdit* m_caixa;
    QToolBar* m_barra;
};

} // namespace quelta::captura
