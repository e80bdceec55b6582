/*
 * Reads a caller-ID line's fixed-column name and number and looks up or adds phone-book contacts
 * in the agenda table.
 */
#include "capture/AgendaIdc.h"

namespace quelta::captura {

CamposAgendaIdc camposAgendaIdc(const QString& linha)
{
    // Zero-based mid: 31 for 20 characters is name columns 32 to 51, and 16 for 15 is the number.
    return {linha.mid(31, 20).trimmed(), linha.mid(16, 15).trimmed()};
}

ErroBanco procuraNaAgenda(const Banco& banco, const QString& nome, bool* achou)
{
    QVariant v;
    const ErroBanco e = banco.escalar(QStringLiteral("SELECT 1 FROM agenda WHERE NOME LIKE ?"),
                                      {QStringLiteral("%") + nome}, &v);
    *achou = e.ok() && v.isValid();
    return e;
}

ErroBanco insereNaAgenda(const Banco& banco, const QString& nome, const QString& numero)
{
    return banco.executa(QStringLiteral("INSERT INTO agenda (NOME, FONE) VALUES (?, ?)"), {nome, numero});
}

} // namespace quelta::captura
