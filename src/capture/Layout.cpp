/*
 * Helpers for the PABX record layout: finding how far into a record line the configured fields
 * reach, converting the fixed-route letter to and from its two check boxes, and loading the config
 * row into a Layout.
 */
#include "capture/Layout.h"

#include "capture/CamposConfig.h"
#include "data/Banco.h"
#include "data/Registros.h"

#include <algorithm>

namespace quelta {

int alcanceLayout(const Layout& l)
{
    qint64 fim = 0;
    auto ve = [&](const CampoBilhete& c, int deslocamento = 0) {
        if (c.presente())
            fim = std::max<qint64>(fim, qint64(c.pos) + std::max(c.tam, 1) - 1 + std::max(deslocamento, 0));
    };
    for (const CampoBilhete* c : {&l.ramal, &l.tronco, &l.hora, &l.minuto, &l.ampm, &l.dia, &l.mes, &l.ano,
                                  &l.ramalTrf, &l.idEntrada, &l.senha, &l.dfHora, &l.dfMinuto, &l.dfSegundo,
                                  &l.horaIni, &l.minIni, &l.segIni, &l.horaFim, &l.minFim, &l.segFim,
                                  &l.dsSegundos})
        ve(*c);
    ve(l.fone, l.deslocamentoFone);
    // Worked in 64 bits and capped at 1 << 20 (1048576), so large configured values cannot
    // overflow the int result.
    return int(std::min<qint64>(fim, 1 << 20));
}

QChar NormalizaRotaFixa(const QString& valor)
{
    const QString s = valor.trimmed().toUpper();
    if (s == QLatin1String("S") || s == QLatin1String("E") || s == QLatin1String("A"))
        return s.at(0);
    return QLatin1Char('N');
}

QChar LetraRotaFixa(bool saida, bool entrada)
{
    if (saida && entrada)
        return QLatin1Char('A');
    if (saida)
        return QLatin1Char('S');
    if (entrada)
        return QLatin1Char('E');
    return QLatin1Char('N');
}

ErroBanco CarregaConfig(const Banco& banco, Layout* saida)
{
    Registros r;
    if (ErroBanco e = banco.consulta(QStringLiteral("SELECT * FROM config"), {}, &r))
        return e;
    if (r.vazio())
        return ErroBanco::generico(QStringLiteral("Não há dados de configuração do Pabx."));
    DadosConfPabx d;
    CamposConfig::leLinha(r, &d);
    *saida = std::move(d.layout);
    return {};
}

} // namespace quelta
