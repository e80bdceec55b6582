#include "tools/RecalculoChamadas.h"

#include "data/Banco.h"
#include "data/ConjuntoEditavel.h"
#include "data/Mensagens.h"
#include "data/Registros.h"
#include "data/Valores.h"
#include "tariff/MotorTarifa.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace quelta {

const QString RecalculoChamadas::RotuloProgresso = QStringLiteral("Recalculando, aguarde... ");

namespace {

// The condition of the selection on the columns of `tabela` (a table name or
// alias), its values appended to `parametros`. `de` and `ate`, stored dates,
// narrow the period to part of it.
QString selecao(const FiltroRecalculo& f, const QString& tabela, QVariantList* parametros, const QVariant& de = {},
                const QVariant& ate = {})
{
    const QString t = tabela + QLatin1Char('.');
    QString sql = t + QStringLiteral("DATA >= ? AND ") + t + QStringLiteral("DATA <= ?");
    *parametros << (de.isValid() ? de : DataParaBanco(f.inicio)) << (ate.isValid() ? ate : DataParaBanco(f.fim));
    if (!f.horaInicio.isEmpty()) {
        sql += QStringLiteral(" AND ") + t + QStringLiteral("HORA >= ?");
        *parametros << f.horaInicio;
    }
    if (!f.horaFim.isEmpty()) {
        sql += QStringLiteral(" AND ") + t + QStringLiteral("HORA <= ?");
        *parametros << f.horaFim;
    }
    if (f.prestadora != 0) {
        sql += QStringLiteral(" AND ") + t + QStringLiteral("CD_OPERADORA = ?");
        *parametros << f.prestadora;
    }
    // A class in two ticked groups (3: Local and Regional) is selected, and priced, once.
    QStringList tipos;
    for (GrupoChamada::Id g : f.grupos)
        for (const QString& tipo : grupoChamada(g).tipos)
            if (!tipos.contains(tipo))
                tipos << tipo;
    QStringList marcas;
    for (const QString& tipo : tipos) {
        marcas << QStringLiteral("?");
        *parametros << tipo;
    }
    // No group ticked selects nothing: a class outside the groups (collect calls) is never repriced.
    sql += marcas.isEmpty() ? QStringLiteral(" AND 1 = 0")
                            : QStringLiteral(" AND ") + t + QStringLiteral("TIPO IN (%1)").arg(marcas.join(QLatin1Char(',')));
    return sql;
}

QString descreve(const QVariant& ramal, const QVariant& telefone, const QVariant& data, const QVariant& hora)
{
    return QStringLiteral("ramal %1, telefone %2, data %3, hora %4")
        .arg(ramal.toString(), telefone.toString(), DataDoBanco(data).toString(QStringLiteral("dd/MM/yyyy")),
             hora.toString());
}

// Consecutive days grouped into about `lote` calls each.
struct Grupo
{
    QVariant de, ate;
    qint64 chamadas = 0;
};

} // namespace

std::optional<QString> horaHHMM(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{1,2}):?([0-9]{2})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString hhmm = m.captured(1).rightJustified(2, QLatin1Char('0')) + m.captured(2);
    if (!Horario::deHHMM(hhmm))
        return std::nullopt;
    return hhmm;
}

RecalculoChamadas::RecalculoChamadas(Banco& banco, MotorTarifa& motor) : m_banco(banco), m_motor(motor) {}

ErroBanco RecalculoChamadas::totais(const FiltroRecalculo& filtro, TotaisRecalculo* saida) const
{
    saida->fill(std::nullopt);
    QStringList somas;
    for (const GrupoChamada& g : gruposChamada()) {
        // The class letters come from the program itself, never from the user.
        somas << QStringLiteral("SUM(CASE WHEN CHAMADA.TIPO IN ('%1') THEN CHAMADA.CUSTO ELSE 0 END)")
                     .arg(g.tipos.join(QStringLiteral("','")));
    }
    QVariantList parametros;
    const QString sql = QStringLiteral("SELECT COUNT(*), %1 FROM chamsai CHAMADA WHERE ")
                            .arg(somas.join(QStringLiteral(", "))) +
                        selecao(filtro, QStringLiteral("CHAMADA"), &parametros);
    Registros r;
    if (ErroBanco e = m_banco.consulta(sql, parametros, &r))
        return e;
    if (r.vazio() || r.valor(0, 0).toLongLong() == 0)
        return {};
    for (int g = 0; g < GrupoChamada::Quantidade; ++g)
        (*saida)[g] = Money::fromVariant(r.valor(0, g + 1));
    return {};
}

ErroBanco RecalculoChamadas::recalcula(const FiltroRecalculo& filtro, Progresso* progresso, Resultado* resultado)
{
    Resultado feito;
    struct Fim
    {
        Progresso* p;
        Resultado& feito;
        Resultado* saida;
        ~Fim()
        {
            if (p)
                p->termina();
            if (saida)
                *saida = feito;
        }
    } fim{progresso, feito, resultado};

    if (progresso)
        progresso->inicia(RotuloProgresso, QString(), 100);
    if (ErroBanco e = m_motor.preparaEntradas())
        return e;

    // How many calls each day holds: the groups and the bar's total.
    QVariantList parametros;
    const QString condicao = selecao(filtro, QStringLiteral("chamsai"), &parametros);
    Registros dias;
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT chamsai.DATA, COUNT(*) FROM chamsai WHERE ") + condicao +
                                           QStringLiteral(" GROUP BY chamsai.DATA ORDER BY chamsai.DATA"),
                                       parametros, &dias))
        return e;
    std::vector<Grupo> grupos;
    qint64 total = 0;
    for (const QVariantList& d : dias.linhas()) {
        const qint64 n = d.at(1).toLongLong();
        total += n;
        if (grupos.empty() || grupos.back().chamadas + n > m_lote)
            grupos.push_back({d.at(0), d.at(0), 0});
        grupos.back().ate = d.at(0);
        grupos.back().chamadas += n;
    }

    // Each call is written back by its own row: a call outside the selection
    // that looks the same keeps its price.
    const QStringList colunas = {QStringLiteral("CD_OPERADORA"), QStringLiteral("RAMAL"), QStringLiteral("TELEFONE"),
                                 QStringLiteral("DATA"),         QStringLiteral("HORA"),  QStringLiteral("DURACAO"),
                                 QStringLiteral("TIPO"),         QStringLiteral("CUSTO")};
    enum
    {
        Operadora,
        Ramal,
        Telefone,
        Data,
        Hora,
        Duracao,
        Tipo,
        Custo
    };
    qint64 lidas = 0;
    for (const Grupo& grupo : grupos) {
        // The group's own days as the only date bounds, so the date index reads just them.
        QVariantList p;
        const QString condicaoGrupo = selecao(filtro, QStringLiteral("chamsai"), &p, grupo.de, grupo.ate);
        ConjuntoEditavel chamadas;
        if (ErroBanco e = m_banco.abreEditavel(QStringLiteral("chamsai"), condicaoGrupo, p, &chamadas, colunas))
            return e;
        const QString& custo = colunas.at(Custo);
        ErroBanco falha;
        qint64 precificadas = 0;
        for (int i = 0; i < chamadas.contagem(); ++i) {
            auto v = [&](int coluna) { return chamadas.valor(i, colunas.at(coluna)); };
            const std::optional<Horario> hora = Horario::deHHMM(v(Hora).toString());
            ResultadoTarifa res;
            ErroBanco e = hora ? m_motor.RecalculaChamada(tipoDeLetra(v(Tipo).toString()), v(Telefone).toString(),
                                                          DataDoBanco(v(Data)), *hora, v(Duracao).toLongLong(), &res)
                               : ErroBanco::generico(QStringLiteral("Hora inválida: %1").arg(v(Hora).toString()));
            if (e) {
                e.descricao = QStringLiteral("Chamada (%1): %2")
                                  .arg(descreve(v(Ramal), v(Telefone), v(Data), v(Hora)), e.descricao);
                falha = e;
                break;
            }
            chamadas.define(i, custo, res.ValorChamada.toVariant());
            ++precificadas;
        }
        // The calls priced before a failing one still get their new price.
        if (ErroBanco e = chamadas.grava())
            return e;
        feito.lidas += precificadas;
        feito.atualizadas += precificadas;
        if (falha)
            return falha;
        lidas += chamadas.contagem();
        // Between groups, with nothing held: the place where the recorder may store a call.
        if (progresso && total > 0) {
            const int percentual = int(std::lround(double(lidas) * 100.0 / double(total)));
            if (percentual >= 1 && percentual <= 99)
                progresso->avanca(percentual);
        }
    }
    return {};
}

} // namespace quelta
