#include "capture/ConfPabx.h"

#include "capture/PacotePabx.h"
#include "data/Banco.h"
#include "data/ConjuntoEditavel.h"
#include "data/TrataErro.h"
#include "data/VerificaPacote.h"

#include <QDir>

namespace quelta {

const QString ConfPabx::Rotulo = QStringLiteral("confpabx - execmanutencao");

namespace {

const QString SemConfig =
    QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !");
const QString SemRegistro = QStringLiteral("O registro não mais existe. Verifique !");
const QString ErroGravar = QStringLiteral("Erro ao atualizar dados do Bilhete.");

QVariantList par(const CampoBilhete& c)
{
    return {c.pos, c.tam};
}

QStringList nomes(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* n : l)
        r << QString::fromLatin1(n);
    return r;
}

} // namespace

ConfPabx::ConfPabx(Banco& banco, RelatorErros& erros, ConfigAtiva& config, QString pastaPrograma)
    : m_banco(banco), m_erros(erros), m_config(config), m_pasta(std::move(pastaPrograma))
{
}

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
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT char_final_1, char_final_2, gera_integr FROM config"), {}, &config)) {
        m_erros.TrataErro(QStringLiteral("confpabx - Form_Load"), e);
        return false;
    }
    DadosConfPabx d;
    if (config.vazio() || CarregaConfig(m_banco, &d.layout)) {
        msg.mostra(SemConfig, Mensagens::Icone::Erro);
        return false;
    }
    const QVariant p = empresa.valor(0, 0);
    d.prestadora = p.isNull() ? QString() : p.toString();
    // A stored 0 shows the code in use.
    auto codigo = [](const QVariant& v, int emUso) {
        const int c = v.toInt();
        return c > 0 && c <= 250 ? c : emUso;
    };
    d.caracterFinal1 = codigo(config.valor(0, 0), m_config.caracterFinal1);
    d.caracterFinal2 = codigo(config.valor(0, 1), m_config.caracterFinal2);
    d.geraIntegracao = config.valor(0, 2).toInt() == 1;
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
    Mensagens& msg = m_erros.mensagens();
    const Layout& l = d.layout;
    struct Passo
    {
        QStringList colunas;
        QVariantList valores;
    };
    QVariantList eliminados;
    for (const QString& c : l.eliminados)
        eliminados << c;
    const Passo passos[] = {
        {nomes({"fabric", "modelo", "pos_ramal", "tam_ramal", "pos_tronco", "tam_tronco", "pos_fone",
                "tam_fone", "id_entrada_pos", "id_entrada_tam", "id_entrada_texto", "senha_pos", "senha_tam",
                "tamdel", "sadb", "comando"}),
         QVariantList{l.fabricante, l.modelo} + par(l.ramal) + par(l.tronco) + par(l.fone) +
             par(l.idEntrada) + QVariantList{l.idEntradaTexto} + par(l.senha) +
             QVariantList{l.deslocamentoFone, QString(l.rotaFixa), l.emailAlarme}},
        {nomes({"pos_hora", "tam_hora", "pos_min", "tam_min", "ampmcol", "ampmtam", "pos_dia", "tam_dia",
                "pos_mes", "tam_mes", "pos_ano", "tam_ano", "pos_rmlt", "tam_rmlt"}),
         par(l.hora) + par(l.minuto) + par(l.ampm) + par(l.dia) + par(l.mes) + par(l.ano) + par(l.ramalTrf)},
        {nomes({"df_hora_po", "df_hora_ta", "df_min_pos", "df_min_tam", "df_seg_pos", "df_seg_tam",
                "HORA_INI_POS", "HORA_INI_TAM", "MIN_INI_POS", "MIN_INI_TAM", "SEG_INI_POS", "SEG_INI_TAM",
                "HORA_FIM_POS", "HORA_FIM_TAM", "MIN_FIM_POS", "MIN_FIM_TAM", "SEG_FIM_POS", "SEG_FIM_TAM"}),
         par(l.dfHora) + par(l.dfMinuto) + par(l.dfSegundo) + par(l.horaIni) + par(l.minIni) + par(l.segIni) +
             par(l.horaFim) + par(l.minFim) + par(l.segFim)},
        {nomes({"ds_seg_pos", "ds_seg_tam", "cabec1", "cabec2", "cabec3", "cabec4", "cabec5", "durform",
                "gera_integr", "char_final_1", "char_final_2", "alarme_min", "fimsem"}),
         par(l.dsSegundos) + eliminados +
             QVariantList{l.duracaoFormatada ? -1 : 0, d.geraIntegracao ? 1 : 0, d.caracterFinal1,
                          d.caracterFinal2, l.alarmeMinutos, l.horaNoFim ? 1 : 0}},
    };
    bool ultimoOk = true;
    for (int i = 0; i < 4; ++i) {
        const Passo& p = passos[i];
        ConjuntoEditavel c;
        if (ErroBanco e = m_banco.abreEditavel(QStringLiteral("config"), QString(), {}, &c, p.colunas)) {
            m_erros.TrataErro(Rotulo, e);
            return false;
        }
        if (c.vazio()) {
            msg.mostra(SemRegistro, Mensagens::Icone::Erro);
            return false;
        }
        for (int k = 0; k < p.colunas.size(); ++k)
            c.define(0, p.colunas.at(k), p.valores.at(k));
        if (c.grava()) {
            msg.mostra(ErroGravar, Mensagens::Icone::Exclamacao);
            // The last step does not hold back the carrier code; the others do.
            if (i < 3)
                return false;
            ultimoOk = false;
            break;
        }
        *escreveu = true;
    }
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
    m_config.prestadoraNacional = p.isEmpty() ? QStringLiteral("21") : p;
    return ultimoOk;
}

QStringList ConfPabx::modelos() const
{
    QStringList r;
    const QDir dir(m_pasta);
    for (const QString& n : dir.entryList(QDir::Files, QDir::Unsorted))
        if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            r << n;
    return r;
}

ConfPabx::Escolha ConfPabx::escolheModelo(const QString& arquivo, DadosConfPabx* dados)
{
    Mensagens& msg = m_erros.mensagens();
    const QString recusa = QStringLiteral("Este arquivo não é de configuração de PABX. Verifique !");
    if (!VerificaPacote(arquivo, QStringLiteral("PABX"), m_pasta)) {
        msg.mostra(recusa, Mensagens::Icone::Aviso);
        return Escolha::Recusado;
    }
    PacotePabx p;
    switch (LePacotePabx(m_pasta, arquivo, false, &p)) {
    case LeituraPacote::Ok:
        AplicaModelo(p, &dados->layout);
        return Escolha::Aplicado;
    case LeituraPacote::SemLinhas:
        msg.mostra(SemConfig, Mensagens::Icone::Erro);
        return Escolha::FechaJanela;
    case LeituraPacote::Invalido:
    case LeituraPacote::ColunaAusente:
        break;
    }
    // A file that passes the name check but lacks the columns a model carries.
    msg.mostra(recusa, Mensagens::Icone::Aviso);
    return Escolha::Recusado;
}

} // namespace quelta
