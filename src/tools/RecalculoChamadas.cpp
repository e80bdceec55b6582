#include "tools/RecalculoChamadas.h"

#include "data/Banco.h"
#include "data/Mensagens.h"
#include "data/Registros.h"
#include "data/Valores.h"
#include "tariff/MotorTarifa.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace quelta {

const QString RecalculoChamadas::RotuloProgresso = QStringLiteral("Recalculando, aguarde... ");

namespace {

// The WHERE clause of the selection, its values appended to `parametros`.
QString selecao(const FiltroRecalculo& f, QVariantList* parametros)
{
    QString sql = QStringLiteral(" WHERE CHAMADA.DATA >= ? AND CHAMADA.DATA <= ?");
    *parametros << DataParaBanco(f.inicio) << DataParaBanco(f.fim);
    if (!f.horaInicio.isEmpty()) {
        sql += QStringLiteral(" AND CHAMADA.HORA >= ?");
        *parametros << f.horaInicio;
    }
    if (!f.horaFim.isEmpty()) {
        sql += QStringLiteral(" AND CHAMADA.HORA <= ?");
        *parametros << f.horaFim;
    }
    if (f.prestadora != 0) {
        sql += QStringLiteral(" AND CHAMADA.CD_OPERADORA = ?");
        *parametros << f.prestadora;
    }
    // A class in two ticked groups (3: Local and Regional) is selected, and priced, once.
    QStringList tipos;
    for (GrupoChamada::Id g : f.grupos)
        for (const QString& t : grupoChamada(g).tipos)
            if (!tipos.contains(t))
                tipos << t;
    QStringList marcas;
    for (const QString& t : tipos) {
        marcas << QStringLiteral("?");
        *parametros << t;
    }
    // No group ticked selects nothing: a class outside the groups (collect calls) is never repriced.
    sql += marcas.isEmpty() ? QStringLiteral(" AND 1 = 0")
                            : QStringLiteral(" AND CHAMADA.TIPO IN (%1)").arg(marcas.join(QLatin1Char(',')));
    return sql;
}

// One stored call as read for repricing.
struct Linha
{
    QVariant operadora, ramal, telefone, data, hora, duracao;
    QString tipo;
    Money valor;
};

QString descreve(const Linha& l)
{
    return QStringLiteral("ramal %1, telefone %2, data %3, hora %4")
        .arg(l.ramal.toString(), l.telefone.toString(), DataDoBanco(l.data).toString(QStringLiteral("dd/MM/yyyy")),
             l.hora.toString());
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
    const QString sql = QStringLiteral("SELECT COUNT(*), %1 FROM chamsai CHAMADA").arg(somas.join(QStringLiteral(", "))) +
                        selecao(filtro, &parametros);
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
    const QString filtroSql = selecao(filtro, &parametros);
    Registros dias;
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT CHAMADA.DATA, COUNT(*) FROM chamsai CHAMADA") +
                                           filtroSql +
                                           QStringLiteral(" GROUP BY CHAMADA.DATA ORDER BY CHAMADA.DATA"),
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

    const QString leitura = QStringLiteral("SELECT CHAMADA.CD_OPERADORA, CHAMADA.RAMAL, CHAMADA.TELEFONE,"
                                           " CHAMADA.DATA, CHAMADA.HORA, CHAMADA.DURACAO, CHAMADA.TIPO"
                                           " FROM chamsai CHAMADA") +
                            filtroSql + QStringLiteral(" AND CHAMADA.DATA >= ? AND CHAMADA.DATA <= ?");
    static const QString atualizacao =
        QStringLiteral("UPDATE chamsai SET CUSTO = ? WHERE CD_OPERADORA = ? AND RAMAL = ? AND TELEFONE = ?"
                       " AND DATA = ? AND HORA = ? AND DURACAO = ?");
    std::vector<Linha> linhas;
    qint64 lidas = 0;
    for (const Grupo& grupo : grupos) {
        Registros r;
        QVariantList p = parametros;
        p << grupo.de << grupo.ate;
        if (ErroBanco e = m_banco.consulta(leitura, p, &r))
            return e;
        linhas.clear();
        linhas.reserve(size_t(r.contagem()));
        ErroBanco falha;
        for (const QVariantList& v : r.linhas()) {
            Linha l{v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6).toString(), Money()};
            const std::optional<Horario> hora = Horario::deHHMM(l.hora.toString());
            ResultadoTarifa res;
            ErroBanco e = hora ? m_motor.RecalculaChamada(tipoDeLetra(l.tipo), l.telefone.toString(),
                                                          DataDoBanco(l.data), *hora, l.duracao.toLongLong(), &res)
                               : ErroBanco::generico(QStringLiteral("Hora inválida: %1").arg(l.hora.toString()));
            if (e) {
                e.descricao = QStringLiteral("Chamada (%1): %2").arg(descreve(l), e.descricao);
                falha = e;
                break;
            }
            l.valor = res.ValorChamada;
            linhas.push_back(std::move(l));
        }
        // The calls priced before a failing one still get their new price.
        {
            Transacao t(m_banco);
            if (!t.iniciada())
                return ErroBanco::de(m_banco.db().lastError());
            ErroBanco erro;
            QSqlQuery* q = m_banco.preparada(atualizacao, &erro);
            if (!q)
                return erro;
            for (const Linha& l : linhas) {
                q->addBindValue(l.valor.toVariant());
                q->addBindValue(l.operadora);
                q->addBindValue(l.ramal);
                q->addBindValue(l.telefone);
                q->addBindValue(l.data);
                q->addBindValue(l.hora);
                q->addBindValue(l.duracao);
                if (!q->exec()) {
                    const ErroBanco e = ErroBanco::de(q->lastError());
                    q->finish();
                    return e;
                }
                feito.atualizadas += std::max(0, q->numRowsAffected());
            }
            q->finish();
            if (ErroBanco e = t.confirma())
                return e;
        }
        feito.lidas += qint64(linhas.size());
        if (falha)
            return falha;
        lidas += r.contagem();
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
