#include "tariff/GeracaoArea.h"

#include "data/Banco.h"
#include "data/Dbase.h"
#include "data/Mensagens.h"
#include "data/TrataErro.h"
#include "data/VerificaPacote.h"
#include "tariff/InsercaoLote.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <vector>

namespace quelta {

const QString GeradorArea::Rotulo = QStringLiteral("frmGerArea - execManutencao");

namespace {

const QString SqlPesquisa =
    QStringLiteral("SELECT DISTINCT b.AREA, a.NOME, a.UF, a.NUML FROM tarnoml a, taresbr b"
                   " WHERE a.NUML = b.NUML");

// Typed text is matched literally: '%' and '_' are not wildcards to the user.
QString trechoLike(const QString& texto)
{
    QString t = texto.trimmed().toUpper();
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

struct PrefixoNacional
{
    QString chave;
    int degrau = 0;
    QVariant numl;
    QVariant area;
    QString uf;
};

struct PassoMatriz
{
    QString area2;
    int degrau = 0;
};

// The step from the chosen area to a prefix's tariff area: the matrix row
// whose AREA2 (up to three characters) begins that area; the longest such
// AREA2 wins, and an area no row covers keeps step 0.
int degrauDaArea(const QString& area, const std::vector<PassoMatriz>& passos)
{
    const QString alvo = area.trimmed().toUpper();
    int melhor = -1;
    int degrau = 0;
    for (const PassoMatriz& p : passos) {
        if (alvo.startsWith(p.area2) && int(p.area2.size()) > melhor) {
            melhor = int(p.area2.size());
            degrau = p.degrau;
        }
    }
    return degrau;
}

ErroBanco copiaMatprest(const QString& pasta)
{
    const QString origem = TabelaDbase::localiza(pasta, QStringLiteral("matprest.dbf"));
    const QDir dir(pasta);
    // The scan must never see a half-written PREST.DBF: copy under another name, then rename.
    const QString temporario = dir.filePath(QStringLiteral(".matprest-copia.tmp"));
    QFile::remove(temporario);
    if (origem.isEmpty() || !QFile::copy(origem, temporario))
        return ErroBanco::generico(QStringLiteral("Não foi possível copiar MATPREST.DBF."));
    for (const QString& a : dir.entryList(QDir::Files))
        if (a.compare(QLatin1String("PREST.DBF"), Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(a));
    if (!QFile::rename(temporario, dir.filePath(QStringLiteral("PREST.DBF")))) {
        QFile::remove(temporario);
        return ErroBanco::generico(
            QStringLiteral("Não foi possível criar PREST.DBF a partir de MATPREST.DBF."));
    }
    return {};
}

} // namespace

bool AreaGerada(int numlEmpresa)
{
    return numlEmpresa > 0;
}

ErroBanco PesquisaAreas(const Banco& banco, const QString& area, const QString& cidade, Registros* saida)
{
    QString sql = SqlPesquisa;
    QVariantList parametros;
    if (!cidade.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.NOME LIKE ? ESCAPE '\\'");
        parametros << trechoLike(cidade);
    } else if (!area.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND b.AREA LIKE ? ESCAPE '\\'");
        parametros << trechoLike(area);
    }
    sql += QStringLiteral(" ORDER BY b.AREA, a.NOME");
    return banco.consulta(sql, parametros, saida);
}

ErroBanco ProcuraArea(const Banco& banco, const QString& area, int numl, AreaEscolhida* saida)
{
    *saida = AreaEscolhida();
    Registros r;
    if (ErroBanco e = banco.consulta(SqlPesquisa + QStringLiteral(" AND a.NUML = ? AND UPPER(b.AREA) = ?"),
                                     {numl, area.trimmed().toUpper()}, &r))
        return e;
    if (!r.vazio())
        *saida = GeradorArea::escolha(r, 0);
    return {};
}

ErroBanco GeraArea(Banco& banco, const QString& pastaPrograma, const AreaEscolhida& escolha,
                   Progresso* progresso, ResumoGeracao* resumo)
{
    if (!escolha.valida())
        return ErroBanco::generico(QStringLiteral("Nenhuma área foi escolhida."));
    const QString area = escolha.area.trimmed().toUpper();
    const QString ddd = area.left(2);
    const QString uf = escolha.uf.trimmed().toUpper();
    ResumoGeracao r;
    auto passo = [&](int n) {
        if (progresso)
            progresso->avanca(n);
    };
    if (progresso)
        progresso->inicia(QStringLiteral("Preparando dados..."), QString(), 10);

    Transacao transacao(banco);
    if (!transacao.iniciada())
        return ErroBanco::generico(
            QStringLiteral("Outra operação está gravando no banco de dados; tente de novo."));

    // 1. Both prefix tables are rebuilt from scratch.
    for (const char* tabela : {"tarlocs", "tareslr"})
        if (ErroBanco e = banco.executa(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))))
            return e;
    passo(1);

    // 2. One national prefix per station: the area code followed by the
    // exchange, the area code alone for station 0. Bare area codes come first,
    // so a short dialled prefix finds its area before any of its exchanges.
    Registros estacoes;
    if (ErroBanco e = banco.consulta(
            QStringLiteral("SELECT DDD, ESTACAO, NUML, AREA, UF FROM taresbr ORDER BY DDD, ESTACAO"), {},
            &estacoes))
        return e;
    std::vector<PrefixoNacional> prefixos;
    prefixos.reserve(estacoes.contagem());
    for (const QVariantList& l : estacoes.linhas()) {
        PrefixoNacional p;
        p.chave = l.at(0).isNull() ? QString() : QString::number(l.at(0).toLongLong());
        if (!l.at(1).isNull() && l.at(1).toLongLong() != 0)
            p.chave += QString::number(l.at(1).toLongLong());
        p.numl = l.at(2);
        p.area = l.at(3);
        p.uf = l.at(4).toString().trimmed().toUpper();
        prefixos.push_back(std::move(p));
    }
    passo(2);

    // 3. Steps from the matrix rows of the chosen area.
    Registros matriz;
    if (ErroBanco e = banco.consulta(
            QStringLiteral("SELECT AREA1, AREA2, DEGRAU FROM tarmat ORDER BY AREA2, DEGRAU"), {}, &matriz))
        return e;
    std::vector<PassoMatriz> passos;
    const QString origem = area.left(3);
    for (const QVariantList& l : matriz.linhas()) {
        const QString area1 = l.at(0).toString().toUpper();
        const QString area2 = l.at(1).toString().trimmed().toUpper();
        // An empty AREA2 would cover every prefix; one longer than three characters covers none.
        if (area1.left(int(area.size())) != origem || area2.isEmpty() || area2.size() > 3)
            continue;
        passos.push_back({area2, l.at(2).toInt()});
    }
    QHash<QString, int> degrauPorArea;
    for (PrefixoNacional& p : prefixos) {
        const QString a = p.area.toString();
        auto it = degrauPorArea.constFind(a);
        if (it == degrauPorArea.cend())
            it = degrauPorArea.insert(a, degrauDaArea(a, passos));
        p.degrau = it.value();
    }
    passo(3);

    // 4. The mobile prefix of each area (area code and 9): step 5 inside the
    // company's state, 6 outside it.
    for (PrefixoNacional& p : prefixos)
        if (p.chave.size() == 3 && p.chave.endsWith(QLatin1Char('9')))
            p.degrau = p.uf == uf ? 5 : 6;
    InsercaoEmLote nacionais(
        banco, QStringLiteral("tarlocs"),
        {QStringLiteral("CHAVE"), QStringLiteral("DEGRAU"), QStringLiteral("NUML"), QStringLiteral("AREA")});
    for (const PrefixoNacional& p : prefixos)
        if (ErroBanco e = nacionais.acrescenta({p.chave, p.degrau, p.numl, p.area}, nacionais.gravadas()))
            return e;
    if (ErroBanco e = nacionais.conclui())
        return e;
    r.prefixosNacionais = nacionais.gravadas();
    passo(4);

    // 5. The local prefixes: the home area's national prefixes without the
    // area code. 9 is the mobile class 5, 8 and 7 their own classes; the
    // exchanges of the company's locality are class 1, the rest of the area 4.
    InsercaoEmLote locais(
        banco, QStringLiteral("tareslr"),
        {QStringLiteral("ESTACAO"), QStringLiteral("NUML"), QStringLiteral("TIPO"), QStringLiteral("DDD_E")});
    for (const PrefixoNacional& p : prefixos) {
        if (p.chave.size() <= 2 || p.chave.left(2) != ddd)
            continue;
        const QString estacao = p.chave.mid(2);
        QString tipo;
        if (estacao == QLatin1String("9"))
            tipo = QStringLiteral("5");
        else if (estacao == QLatin1String("8") || estacao == QLatin1String("7"))
            tipo = estacao;
        else
            tipo = !p.numl.isNull() && p.numl.toInt() == escolha.numl ? QStringLiteral("1")
                                                                      : QStringLiteral("4");
        if (ErroBanco e = locais.acrescenta({estacao.toLongLong(), p.numl, tipo, 0}, locais.gravadas()))
            return e;
    }
    if (ErroBanco e = locais.conclui())
        return e;
    r.prefixosLocais = locais.gravadas();
    passo(5);

    // 6. Special numbers are dialled from the company's own locality.
    if (ErroBanco e = banco.executa(QStringLiteral("UPDATE tarespc SET NUML = ?"), {escolha.numl}))
        return e;
    passo(6);

    // 7. The home area code, as the caller-ID unit prints it and as the
    // engine and the record cutter use it.
    bool numerico = false;
    const int dddNumero = ddd.toInt(&numerico);
    if (ErroBanco e = numerico ? banco.executa(QStringLiteral("UPDATE config SET AREADDD = ?, DDDLOCAL = ?"),
                                               {ddd, dddNumero})
                               : banco.executa(QStringLiteral("UPDATE config SET AREADDD = ?"), {ddd}))
        return e;
    passo(7);

    // 8. The company's state and locality: from now on the area counts as generated.
    if (ErroBanco e =
            banco.executa(QStringLiteral("UPDATE empresa SET ESTADO = ?, NUML = ?"), {uf, escolha.numl}))
        return e;
    passo(8);

    // 9. A carrier package shipped for the area.
    const bool matprest =
        VerificaPacote(QStringLiteral("matprest.dbf"), QStringLiteral("PREST"), pastaPrograma);
    passo(9);

    if (ErroBanco e = transacao.confirma())
        return e;
    // Copied only once the area is in: the scan then loads it as the carrier package.
    if (matprest) {
        const ErroBanco e = copiaMatprest(pastaPrograma);
        r.copiouMatprest = e.ok();
        r.falhaMatprest = e.descricao;
    }
    passo(10);
    if (resumo)
        *resumo = r;
    return {};
}

GeradorArea::GeradorArea(Banco& banco, RelatorErros& erros, QString pastaPrograma)
    : m_banco(banco), m_erros(erros), m_pasta(std::move(pastaPrograma))
{
}

bool GeradorArea::pesquisa(const QString& area, const QString& cidade, Registros* saida)
{
    if (ErroBanco e = PesquisaAreas(m_banco, area, cidade, saida)) {
        m_erros.TrataErro(QStringLiteral("frmGerArea - Pesquisa"), e);
        return false;
    }
    if (saida->vazio()) {
        m_erros.mensagens().mostra(QStringLiteral("Não há registro(s) para esta pesquisa."),
                                   Mensagens::Icone::Erro);
        return false;
    }
    return true;
}

AreaEscolhida GeradorArea::escolha(const Registros& resultado, int linha)
{
    AreaEscolhida e;
    if (linha < 0 || linha >= resultado.contagem())
        return e;
    e.area = resultado.valor(linha, 0).toString().trimmed();
    e.cidade = resultado.valor(linha, 1).toString().trimmed();
    e.uf = resultado.valor(linha, 2).toString().trimmed();
    e.numl = resultado.valor(linha, 3).toInt();
    return e;
}

bool GeradorArea::gera(const AreaEscolhida& escolha, Progresso* progresso)
{
    Mensagens& msg = m_erros.mensagens();
    if (!escolha.valida()) {
        msg.mostra(QStringLiteral("Favor selecionar uma area para a geração."), Mensagens::Icone::Aviso);
        return false;
    }
    msg.ocupado(true);
    ResumoGeracao resumo;
    const ErroBanco e = GeraArea(m_banco, m_pasta, escolha, progresso, &resumo);
    msg.ocupado(false);
    if (e) {
        if (progresso)
            progresso->termina();
        m_erros.TrataErro(Rotulo, e);
        return false;
    }
    if (!resumo.falhaMatprest.isEmpty())
        m_erros.GravaLog(Rotulo + QStringLiteral(": ") + resumo.falhaMatprest);
    msg.mostra(QStringLiteral("Geração de Área concluída com sucesso"), Mensagens::Icone::Informacao);
    return true;
}

bool GeradorArea::confirmaSaida()
{
    return m_erros.mensagens().pergunta(
        QStringLiteral("O sistema não poderá ser iniciado, confirma a saída ?\n"
                       "Atenção o sistema não executou a geração de área."));
}

} // namespace quelta
