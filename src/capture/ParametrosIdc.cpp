/*
 * Loads and saves the three IDC parameters (MINTMP, DDDLOCAL, nlidc) of the config table. carrega
 * reads them as trimmed text; on a query error it reports through m_erros and returns empty
 * values. salva checks the three boxes in order, turns each into an integer and updates every
 * config row. It tells the user the outcome through m_mensagens and returns the empty field that
 * should take focus.
 */
#include "capture/ParametrosIdc.h"

namespace quelta::captura {

namespace {

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A box's text as the integer column takes it; null when empty.
QVariant inteiro(const QString& t)
{
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    // " 30 " gives 30; "" or "3a" gives an invalid QVariant.
    return ok ? QVariant(n) : QVariant();
}

} // namespace

ValoresIdc ParametrosIdc::carrega()
{
    Registros r;
    if (ErroBanco e =
            m_banco.consulta(QStringLiteral("SELECT MINTMP, DDDLOCAL, nlidc FROM config"), {}, &r)) {
        m_erros.TrataErro(QStringLiteral("frmparam - Form_Load"), e);
        return {};
    }
    if (r.vazio())
        return {};
    // Columns are taken by position in the SELECT's order: MINTMP, DDDLOCAL, nlidc.
    return {texto(r.valor(0, 0)), texto(r.valor(0, 1)), texto(r.valor(0, 2))};
}

ParametrosIdc::Campo ParametrosIdc::salva(const ValoresIdc& v, bool* gravado)
{
    if (gravado)
        *gravado = false;
    // Warns the user and returns which box was empty, so the caller can focus it.
    const auto falta = [&](const QString& texto, Campo campo) {
        m_mensagens.mostra(texto, Mensagens::Icone::Aviso);
        return campo;
    };
    // Only the first empty box is reported; the others are not checked until it is filled.
    if (v.mintmp.trimmed().isEmpty())
        return falta(QStringLiteral("Favor informar o Tempo."), Campo::Tempo);
    if (v.dddlocal.trimmed().isEmpty())
        return falta(QStringLiteral("Favor informar o DDD."), Campo::Ddd);
    if (v.nlidc.trimmed().isEmpty())
        return falta(QStringLiteral("Favor informar número de linhas."), Campo::Linhas);

    const QVariant tempo = inteiro(v.mintmp), ddd = inteiro(v.dddlocal), linhas = inteiro(v.nlidc);
    if (!tempo.isValid() || !ddd.isValid() || !linhas.isValid()) {
        // The boxes take digits only; a value that is still not a number cannot be written.
        m_mensagens.mostra(QStringLiteral("Erro ao atualizar dados do Idc."), Mensagens::Icone::Exclamacao);
        return Campo::Nenhum;
    }
    int afetadas = 0;
    const ErroBanco e =
        m_banco.executa(QStringLiteral("UPDATE config SET MINTMP = ?, DDDLOCAL = ?, nlidc = ?"),
                        {tempo, ddd, linhas}, &afetadas);
    if (e) {
        // A refused write: the user is told briefly, the log keeps the reason.
        m_erros.GravaLog(QStringLiteral("frmparam - execManutencao: Erro - ") + QString::number(e.numero) +
                         QStringLiteral(": ") + e.descricao);
        m_mensagens.mostra(QStringLiteral("Erro ao atualizar dados do Idc."), Mensagens::Icone::Exclamacao);
        return Campo::Nenhum;
    }
    // The statement succeeded but changed no row, so the config row is gone; gravado stays false.
    if (afetadas == 0) {
        m_mensagens.mostra(QStringLiteral("O registro não mais existe. Verifique !"),
                           Mensagens::Icone::Aviso);
        return Campo::Nenhum;
    }
    // gravado is true only when at least one row was changed.
    if (gravado)
        *gravado = true;
    return Campo::Nenhum;
}

} // namespace quelta::captura
