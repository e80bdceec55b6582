#include "capture/CargaPabx.h"

#include "capture/CamposConfig.h"
#include "capture/PacotePabx.h"
#include "data/Banco.h"
#include "data/TrataErro.h"

namespace quelta {

namespace {

const QString Rotulo = QStringLiteral("CargaPabx - execmanutencao");

struct Ponteiro
{
    Mensagens& m;
    explicit Ponteiro(Mensagens& mensagens) : m(mensagens) { m.ocupado(true); }
    ~Ponteiro() { m.ocupado(false); }
};

} // namespace

bool CargaPabx(Banco& banco, RelatorErros& erros, const QString& pasta)
{
    Mensagens& msg = erros.mensagens();
    Ponteiro ponteiro(msg);
    PacotePabx p;
    QString detalhe;
    switch (LePacotePabx(pasta, QStringLiteral("config.dbf"), true, &p, &detalhe)) {
    case LeituraPacote::Ok:
        break;
    case LeituraPacote::SemLinhas:
        msg.mostra(QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"),
                   Mensagens::Icone::Erro);
        return false;
    case LeituraPacote::Invalido:
    case LeituraPacote::ColunaAusente:
        // Nothing is written from a package that cannot be read whole.
        erros.TrataErro(Rotulo, ErroBanco::generico(detalhe));
        return false;
    }

    // Only the columns a package carries are written; the rest keep their values.
    const DadosConfPabx dados{p.layout};
    return CamposConfig::gravaPassos(banco, dados, true, erros, Rotulo).passo == 0;
}

} // namespace quelta
