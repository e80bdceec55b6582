/*
 * Backs the layout window: carrega reads the company's carrier and the first config row into a
 * DadosConfPabx, and grava writes them back, first the config columns in four CamposConfig steps
 * and then the carrier into empresa. After a save, the shared ConfigAtiva follows what reached the
 * database: the layout is reloaded when any step was written, the end-of-line codes only when all
 * four were, and the carrier when its update succeeded. Errors are reported under Rotulo.
 */
#include "capture/ConfPabx.h"

#include "capture/CamposConfig.h"
#include "data/Banco.h"
#include "data/TrataErro.h"


namespace quelta {

const QString ConfPabx::Rotulo = QStringLiteral("confpabx - execmanutencao");

namespace {

const QString SemConfig =
    QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !");

} // namespace

ConfPabx::ConfPabx(Banco& banco, RelatorErros& erros, ConfigAtiva& config, QString pastaPrograma)
    : m_banco(banco), m_erros(erros), m_config(config), m_pasta(std::move(pastaPrograma))
{
}

// Needs both the empresa row and a config row. On a query error or a missing row the user is told,
// `saida` is not written and the window closes.
bool ConfPabx::carrega(DadosConfPabx* saida)
{
    Mensagens& msg = m_erros.mensagens();
    Registros empresa;
    if (ErroBanco e =
            m_banco.consulta(QStringLiteral("SELECT PRESTADORA_NACIONAL FROM empresa"), {}, &empresa)) {
        m_erros.TrataErro(QStringLiteral("confpabx - Form_Load"), e);
        return false;
    }
    if (empresa.vazio()) {
        msg.mostra(QStringLiteral("Não há dados da Empresa.\nAvise administrador do sistema !"),
                   Mensagens::Icone::Erro);
        return false;
    }
    Registros config;
    if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT * FROM config"), {}, &config)) {
        m_erros.TrataErro(QStringLiteral("confpabx - Form_Load"), e);
        return false;
    }
    if (config.vazio()) {
        msg.mostra(SemConfig, Mensagens::Icone::Erro);
        return false;
    }
    DadosConfPabx d;
    CamposConfig::leLinha(config, &d);
    const QVariant p = empresa.valor(0, 0);
    d.prestadora = p.isNull() ? QString() : p.toString();
    // A stored 0 shows the code in use.
    auto codigo = [](int c, int emUso) { return c > 0 && c <= 250 ? c : emUso; };
    // Example: a stored 0 or 300 becomes the running code, for instance 13, while a stored 3 stays
    // 3.
    d.caracterFinal1 = codigo(d.caracterFinal1, m_config.caracterFinal1);
    d.caracterFinal2 = codigo(d.caracterFinal2, m_config.caracterFinal2);
    *saida = std::move(d);
    return true;
}

bool ConfPabx::grava(const DadosConfPabx& dados)
{
    Mensagens& msg = m_erros.mensagens();
    msg.ocupado(true);
    bool escreveu = false;
    const bool ok = gravaPassos(dados, &escreveu);
    msg.ocupado(false);
    // The running layout follows whatever reached the database.
    if (escreveu) {
        if (ErroBanco e = m_config.carregaLayout(m_banco))
            m_erros.TrataErro(Rotulo, e);
    }
    return ok;
}

bool ConfPabx::gravaPassos(const DadosConfPabx& d, bool* escreveu)
{
    // A failure at step 1 means nothing reached the database. Passo 0 means every step did, and a
    // stop at 2, 3 or 4 means the earlier steps did, so the layout must still be reloaded.
    const CamposConfig::Parada parada = CamposConfig::gravaPassos(m_banco, d, false, m_erros, Rotulo);
    *escreveu = parada.passo != 1;
    // A refused last step does not hold back the carrier code; anything else does.
    const bool ultimoOk = parada.passo == 0;
    if (!ultimoOk && !(parada.passo == 4 && parada.motivo == CamposConfig::Gravacao::Recusado))
        return false;
    if (ultimoOk) {
        if (ErroBanco e = m_config.carregaFinaisDeLinha(m_banco))
            m_erros.TrataErro(Rotulo, e);
    }
    if (ErroBanco e = m_banco.executa(QStringLiteral("UPDATE empresa SET prestadora_nacional = ?"),
                                      {d.prestadora.trimmed()})) {
        m_erros.TrataErro(Rotulo, e);
        return false;
    }
    const QString p = d.prestadora.trimmed();
    // A blank or all-space carrier runs as "21", as in ConfigAtiva::carregaPrestadora.
    m_config.prestadoraNacional = p.isEmpty() ? QStringLiteral("21") : p;
    // When step 4 was refused, the carrier is still saved, but the result is false and the
    // end-of-line codes are not reloaded.
    return ultimoOk;
}

QStringList ConfPabx::modelos() const
{
    return ModelosDaPasta(m_pasta);
}

// Only `dados->layout` is filled; the other fields keep what the window holds.
ConfPabx::Escolha ConfPabx::escolheModelo(const QString& arquivo, DadosConfPabx* dados)
{
    return EscolheModelo(m_pasta, arquivo, m_erros.mensagens(), &dados->layout);
}

} // namespace quelta
