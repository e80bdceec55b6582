#include "capture/CargaPabx.h"

#include "capture/PacotePabx.h"
#include "data/Banco.h"
#include "data/ConjuntoEditavel.h"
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

    auto par = [](const CampoBilhete& c) { return QVariantList{c.pos, c.tam}; };
    struct Lote
    {
        QStringList colunas;
        QVariantList valores;
    };
    QVariantList eliminados;
    for (const QString& c : p.eliminados)
        eliminados << c;
    const Lote lotes[] = {
        {{QStringLiteral("fabric"), QStringLiteral("modelo"), QStringLiteral("pos_ramal"),
          QStringLiteral("tam_ramal"), QStringLiteral("pos_tronco"), QStringLiteral("tam_tronco"),
          QStringLiteral("pos_fone"), QStringLiteral("tam_fone"), QStringLiteral("id_entrada_pos"),
          QStringLiteral("id_entrada_tam"), QStringLiteral("id_entrada_texto"), QStringLiteral("senha_pos"),
          QStringLiteral("senha_tam")},
         QVariantList{p.fabricante, p.modelo} + par(p.ramal) + par(p.tronco) + par(p.fone) +
             par(p.idEntrada) + QVariantList{p.idEntradaTexto} + par(p.senha)},
        {{QStringLiteral("pos_hora"), QStringLiteral("tam_hora"), QStringLiteral("pos_min"),
          QStringLiteral("tam_min"), QStringLiteral("ampmcol"), QStringLiteral("ampmtam"),
          QStringLiteral("pos_dia"), QStringLiteral("tam_dia"), QStringLiteral("pos_mes"),
          QStringLiteral("tam_mes"), QStringLiteral("pos_ano"), QStringLiteral("tam_ano"),
          QStringLiteral("pos_rmlt"), QStringLiteral("tam_rmlt")},
         par(p.hora) + par(p.minuto) + par(p.ampm) + par(p.dia) + par(p.mes) + par(p.ano) + par(p.ramalTrf)},
        {{QStringLiteral("df_hora_po"), QStringLiteral("df_hora_ta"), QStringLiteral("df_min_pos"),
          QStringLiteral("df_min_tam"), QStringLiteral("df_seg_pos"), QStringLiteral("df_seg_tam")},
         par(p.dfHora) + par(p.dfMinuto) + par(p.dfSegundo)},
        {{QStringLiteral("ds_seg_pos"), QStringLiteral("ds_seg_tam"), QStringLiteral("cabec1"),
          QStringLiteral("cabec2"), QStringLiteral("cabec3"), QStringLiteral("cabec4"),
          QStringLiteral("cabec5"), QStringLiteral("durform")},
         par(p.dsSegundos) + eliminados + QVariantList{p.duracaoFormatada ? -1 : 0}},
    };
    for (const Lote& lote : lotes) {
        ConjuntoEditavel c;
        if (ErroBanco e = banco.abreEditavel(QStringLiteral("config"), QString(), {}, &c, lote.colunas)) {
            erros.TrataErro(Rotulo, e);
            return false;
        }
        if (c.vazio()) {
            msg.mostra(QStringLiteral("O registro não mais existe. Verifique !"), Mensagens::Icone::Erro);
            return false;
        }
        for (int i = 0; i < lote.colunas.size(); ++i)
            c.define(0, lote.colunas.at(i), lote.valores.at(i));
        if (c.grava()) {
            msg.mostra(QStringLiteral("Erro ao atualizar dados do Bilhete."), Mensagens::Icone::Exclamacao);
            return false;
        }
    }
    return true;
}

} // namespace quelta
