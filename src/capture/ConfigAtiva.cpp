/*
 * Refreshes the shared running settings from the database. carregaTudo runs the three loaders in
 * order (layout, then end-of-line codes and integration flag, then carrier) and returns the first
 * error it meets. The last two loaders leave their fields as they were when their query fails.
 */
#include "capture/ConfigAtiva.h"

#include "data/Banco.h"

namespace quelta {

ErroBanco ConfigAtiva::carregaLayout(const Banco& banco)
{
    return CarregaConfig(banco, &layout);
}

ErroBanco ConfigAtiva::carregaFinaisDeLinha(const Banco& banco)
{
    Registros r;
    if (ErroBanco e = banco.consulta(
            QStringLiteral("SELECT char_final_1, char_final_2, gera_integr FROM config"), {}, &r))
        return e;
    if (r.vazio())
        return ErroBanco::generico(QStringLiteral("Não há dados de configuração do Pabx."));
    // A null or blank column reads as 0 and takes the default, so a 0 or 300 in char_final_1 gives
    // 13.
    auto codigo = [&](int coluna, int padrao) {
        const int c = r.valor(0, coluna).toInt();
        // 0 (or nonsense) means the usual CR / LF.
        return c > 0 && c <= 250 ? c : padrao;
    };
    caracterFinal1 = codigo(0, 13);
    caracterFinal2 = codigo(1, 10);
    // Only a stored 1 turns integration on.
    geraIntegracao = r.valor(0, 2).toInt() == 1;
    return {};
}

ErroBanco ConfigAtiva::carregaPrestadora(const Banco& banco)
{
    QVariant v;
    if (ErroBanco e = banco.escalar(QStringLiteral("SELECT PRESTADORA_NACIONAL FROM empresa"), {}, &v))
        return e;
    const QString codigo = v.isNull() ? QString() : v.toString().trimmed();
    prestadoraNacional = codigo.isEmpty() ? QStringLiteral("21") : codigo;
    return {};
}

ErroBanco ConfigAtiva::carregaTudo(const Banco& banco)
{
    if (ErroBanco e = carregaLayout(banco))
        return e;
    if (ErroBanco e = carregaFinaisDeLinha(banco))
        return e;
    return carregaPrestadora(banco);
}

} // namespace quelta
