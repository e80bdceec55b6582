#pragma once

#include <QDate>
#include <QDateTime>

namespace quelta {

// Today and now, injected so tests can stand on a holiday, a month end or midnight.
class Relogio
{
public:
    virtual ~Relogio() = default;
    virtual QDateTime agora() const { return QDateTime::currentDateTime(); }
    QDate hoje() const { return agora().date(); }
};

class RelogioFixo : public Relogio
{
public:
    explicit RelogioFixo(QDateTime momento) : m_momento(std::move(momento)) {}
    QDateTime agora() const override { return m_momento; }
    void ajusta(const QDateTime& momento) { m_momento = momento; }
    void avancaSegundos(qint64 s) { m_momento = m_momento.addSecs(s); }

private:
    QDateTime m_momento;
};

// The process-wide clock used where nothing else was injected.
Relogio& relogioSistema();

} // namespace quelta
