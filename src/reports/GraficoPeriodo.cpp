#include "reports/GraficoPeriodo.h"

#include "data/Banco.h"
#include "data/Money.h"
#include "data/Valores.h"

#include <QHash>

#include <algorithm>

namespace quelta::graficos {

namespace {

QString expressaoMedida(Medida medida)
{
    switch (medida) {
    case Medida::Quantidade:
        return QStringLiteral("COUNT(*)");
    case Medida::Duracao:
        return QStringLiteral("SUM(c.DURACAO)");
    case Medida::Custo:
        return QStringLiteral("SUM(c.CUSTO)");
    }
    return {};
}

// " AND c.TIPO IN (...)" for a class group, bound; nothing for every class.
QString condicaoClasse(const SelecaoGrafico& s, QVariantList* p)
{
    const QStringList codigos = CodigosClasse(s.classe);
    if (codigos.isEmpty())
        return {};
    QStringList marcas;
    for (const QString& codigo : codigos) {
        marcas << QStringLiteral("?");
        *p << codigo;
    }
    return QStringLiteral(" AND c.TIPO IN (%1)").arg(marcas.join(QLatin1Char(',')));
}

// Period, extension and department bounds, carrier and, when asked, the
// class; all bound. The "c" alias is the call table.
void condicoesComuns(const SelecaoGrafico& s, bool comClasse, QString* sql, QVariantList* p)
{
    *sql += QStringLiteral(" WHERE c.DATA >= ? AND c.DATA <= ?");
    *p << DataParaBanco(s.inicio) << DataParaBanco(s.fim);
    if (s.ramais) {
        *sql += QStringLiteral(" AND c.RAMAL >= ? AND c.RAMAL <= ?");
        *p << s.ramais->inicio << s.ramais->fim;
    }
    if (s.setores) {
        *sql += QStringLiteral(" AND c.SETOR >= ? AND c.SETOR <= ?");
        *p << s.setores->inicio << s.setores->fim;
    }
    if (s.prestadora != 0) {
        *sql += QStringLiteral(" AND c.CD_OPERADORA = ?");
        *p << s.prestadora;
    }
    if (comClasse)
        *sql += condicaoClasse(s, p);
}

// The grouped totals: `chave` names the subject columns (selected and grouped
// after the date), `de` the call table. They group by day first: the date
// index holds the subject columns in that order, so the totals stream out of
// the index without sorting the calls. A grouped chart adds the days up here.
void parte(const SelecaoGrafico& s, const QString& chave, const QString& de, QString* sql, QVariantList* p)
{
    *sql +=
        QStringLiteral("SELECT c.DATA, %1, %2 AS TOTAL FROM %3").arg(chave, expressaoMedida(s.medida), de);
    condicoesComuns(s, true, sql, p);
    *sql += QStringLiteral(" GROUP BY c.DATA, %1").arg(chave);
}

// Under "Tipo Chamada" each class is a series of its own; code "3" feeds both
// Local and Regional. With every class listed, incoming calls (which carry no
// class of their own) also get the unidentified series, or they would show nothing.
QList<ClasseChamada> classesDaSerie(const SelecaoGrafico& s)
{
    if (s.classe == ClasseChamada::Todas) {
        QList<ClasseChamada> r = {ClasseChamada::Local,   ClasseChamada::Regional, ClasseChamada::Celular,
                                  ClasseChamada::Ddd,     ClasseChamada::Ddi,      ClasseChamada::ACobrar,
                                  ClasseChamada::Especial};
        if (s.entrada)
            r << ClasseChamada::NaoIdentificada;
        return r;
    }
    return {s.classe};
}

bool naClasse(ClasseChamada classe, const QString& tipo)
{
    if (classe == ClasseChamada::NaoIdentificada) {
        for (ClasseChamada c : {ClasseChamada::Local, ClasseChamada::Celular, ClasseChamada::Ddd,
                                ClasseChamada::Ddi, ClasseChamada::ACobrar, ClasseChamada::Especial})
            if (CodigosClasse(c).contains(tipo))
                return false;
        return true;
    }
    return CodigosClasse(classe).contains(tipo);
}

qint64 totalDe(const QVariant& v, Medida medida)
{
    if (medida == Medida::Custo)
        return Money::fromVariant(v).units();
    return v.toLongLong();
}

double valorDe(qint64 total, Medida medida)
{
    switch (medida) {
    case Medida::Quantidade:
        return double(total);
    case Medida::Duracao:
        return double(total) / 3600.0;
    case Medida::Custo:
        return double(total) / double(Money::Escala);
    }
    return 0;
}

// Two decimals with at least two whole digits: "#00.00".
QString duasCasas(qint64 centesimos)
{
    const bool negativo = centesimos < 0;
    const qint64 a = negativo ? -centesimos : centesimos;
    QString t =
        QStringLiteral("%1,%2").arg(a / 100, 2, 10, QLatin1Char('0')).arg(a % 100, 2, 10, QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + t : t;
}

} // namespace

QString GraficoPeriodo::rotuloPeriodo(const QDate& inicio, const QDate& fim)
{
    return inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
           fim.toString(QStringLiteral("dd/MM/yyyy"));
}

ErroBanco GraficoPeriodo::periodoTabela(bool entrada, QDate* primeira, QDate* ultima) const
{
    *primeira = QDate();
    *ultima = QDate();
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT MIN(DATA), MAX(DATA) FROM %1").arg(tabela(entrada)), {}, &r))
        return e;
    if (!r.vazio()) {
        *primeira = DataDoBanco(r.valor(0, 0));
        *ultima = DataDoBanco(r.valor(0, 1));
    }
    return {};
}

ErroBanco GraficoPeriodo::calcula(const SelecaoGrafico& s, DadosGrafico* dados) const
{
    *dados = DadosGrafico();
    dados->selecao = s;
    if (!s.inicio.isValid() || !s.fim.isValid())
        return ErroBanco::generico(QStringLiteral("Período inválido."));
    if (s.entrada && (s.assunto == Assunto::Prestadora || s.prestadora != 0))
        return ErroBanco::generico(QStringLiteral("Chamadas de entrada não têm prestadora."));
    const QString tab = tabela(s.entrada);

    // Rows of the chart.
    QHash<QDate, int> linhaDoDia;
    if (s.agrupar) {
        dados->linhas << rotuloPeriodo(s.inicio, s.fim);
    } else {
        Registros dias;
        if (ErroBanco e = m_banco.consulta(
                QStringLiteral("SELECT DISTINCT DATA FROM %1 WHERE DATA >= ? AND DATA <= ? ORDER BY DATA")
                    .arg(tab),
                {DataParaBanco(s.inicio), DataParaBanco(s.fim)}, &dias))
            return e;
        for (const QVariantList& l : dias.linhas()) {
            const QDate d = DataDoBanco(l.at(0));
            if (!d.isValid() || linhaDoDia.contains(d))
                continue;
            linhaDoDia.insert(d, int(dados->dias.size()));
            dados->dias << d;
            dados->linhas << d.toString(QStringLiteral("dd/MM/yyyy"));
        }
        if (dados->dias.isEmpty())
            return {};
    }
    const int nLinhas = int(dados->linhas.size());

    QString sql;
    QVariantList p;
    const QString chamadas = tab + QStringLiteral(" c");
    // The call table is totalled alone and the subjects' names read apart: a
    // join would cost a lookup per call. A code without a registered subject
    // is left out, as the join would leave it.
    QString nomes;
    switch (s.assunto) {
    case Assunto::Ramal:
        // The call's department comes first to follow the index; it is added up below.
        parte(s, QStringLiteral("c.SETOR, c.RAMAL"), chamadas, &sql, &p);
        nomes = QStringLiteral("SELECT RAMAL, NOME FROM tarrams");
        break;
    case Assunto::Setor:
        parte(s, QStringLiteral("c.SETOR"), chamadas, &sql, &p);
        nomes = QStringLiteral("SELECT SETOR, NOME FROM tarsetor");
        break;
    case Assunto::Prestadora: {
        // A carrier counts the numbers whose first three characters read as its
        // code (national selection "0" + code) and, apart, named " DDI", those
        // whose first four do ("00" + code). Leading zeros are dropped as a
        // number reading would; the class narrows only the national part. Both
        // parts come from one pass, each with its count of calls (a part
        // without calls is no series).
        const QString prefixo = QStringLiteral("c.TELEFONE IS NOT NULL AND LTRIM(SUBSTR(c.TELEFONE, 1, %1), "
                                               "'0') = CAST(c.CD_OPERADORA AS VARCHAR(20))");
        const QString valor = s.medida == Medida::Quantidade ? QStringLiteral("1")
                              : s.medida == Medida::Duracao  ? QStringLiteral("c.DURACAO")
                                                             : QStringLiteral("c.CUSTO");
        sql = QStringLiteral("SELECT c.DATA, c.CD_OPERADORA");
        for (int ddi = 0; ddi < 2; ++ddi) {
            for (const QString& soma : {QStringLiteral("1"), valor}) {
                QString condicao = prefixo.arg(ddi ? 4 : 3);
                if (!ddi)
                    condicao += condicaoClasse(s, &p);
                sql += QStringLiteral(", SUM(CASE WHEN %1 THEN %2 END)").arg(condicao, soma);
            }
        }
        sql += QStringLiteral(" FROM ") + chamadas;
        condicoesComuns(s, false, &sql, &p);
        sql += QStringLiteral(" AND c.TELEFONE IS NOT NULL GROUP BY c.DATA, c.CD_OPERADORA");
        nomes = QStringLiteral("SELECT P_CODIGO, P_NOME FROM tarprest");
        break;
    }
    case Assunto::TipoChamada:
        parte(s, QStringLiteral("c.TIPO"), chamadas, &sql, &p);
        break;
    }

    Registros r;
    if (ErroBanco e = m_banco.consulta(sql, p, &r))
        return e;
    QHash<qint64, QString> nomeDe;
    if (!nomes.isEmpty()) {
        Registros n;
        if (ErroBanco e = m_banco.consulta(nomes, {}, &n))
            return e;
        for (const QVariantList& l : n.linhas())
            if (!l.at(0).isNull())
                nomeDe.insert(l.at(0).toLongLong(), l.at(1).toString());
    }

    // Columns: the day, the subject (after the department for extensions), then
    // the total, or for carriers the count and total of each part.
    const int colCodigo = s.assunto == Assunto::Ramal ? 2 : 1;
    const int colTotal = r.colunas() - 1;
    QList<SerieGrafico>& series = dados->series;
    auto nova = [&](const QString& codigo, const QString& nome, const QString& rotulo) {
        SerieGrafico x;
        x.codigo = codigo;
        x.nome = nome;
        x.rotulo = rotulo;
        x.totais = QList<qint64>(nLinhas, 0);
        series << x;
        return int(series.size() - 1);
    };
    const QList<ClasseChamada> classes = classesDaSerie(s);
    QHash<QString, QList<int>> seriesDoTipo; // a class code feeds one series per class it is in
    QHash<qint64, int> serieDoCodigo;        // code * 2 + carrier part

    for (const QVariantList& l : r.linhas()) {
        int linha = 0;
        if (!s.agrupar) {
            const auto it = linhaDoDia.constFind(DataDoBanco(l.at(0)));
            if (it == linhaDoDia.constEnd())
                continue;
            linha = *it;
        }
        if (s.assunto == Assunto::TipoChamada) {
            const qint64 total = totalDe(l.at(colTotal), s.medida);
            const QString tipo = l.at(colCodigo).toString();
            auto it = seriesDoTipo.find(tipo);
            if (it == seriesDoTipo.end()) {
                QList<int> alvos;
                for (ClasseChamada c : classes) {
                    if (!naClasse(c, tipo))
                        continue;
                    const QString nome = NomeSerieClasse(c);
                    int i = 0;
                    while (i < series.size() && series.at(i).codigo != nome)
                        ++i;
                    alvos << (i < series.size() ? i : nova(nome, nome, nome));
                }
                it = seriesDoTipo.insert(tipo, alvos);
            }
            for (int i : *it)
                series[i].totais[linha] += total;
            continue;
        }
        if (l.at(colCodigo).isNull())
            continue;
        const qint64 codigo = l.at(colCodigo).toLongLong();
        const auto registrado = nomeDe.constFind(codigo);
        if (registrado == nomeDe.constEnd())
            continue;
        auto soma = [&](int ddi, qint64 valor) {
            auto it = serieDoCodigo.find(codigo * 2 + ddi);
            if (it == serieDoCodigo.end()) {
                const QString nome = *registrado + (ddi ? QStringLiteral(" DDI") : QString());
                const QString texto = QString::number(codigo);
                it = serieDoCodigo.insert(codigo * 2 + ddi,
                                          nova(texto, nome, nome + QStringLiteral(" - ") + texto));
            }
            series[*it].totais[linha] += valor;
        };
        if (s.assunto != Assunto::Prestadora) {
            soma(0, totalDe(l.at(colTotal), s.medida));
            continue;
        }
        for (int ddi = 0; ddi < 2; ++ddi)
            if (l.at(2 + 2 * ddi).toLongLong() > 0)
                soma(ddi, totalDe(l.at(3 + 2 * ddi), s.medida));
    }

    if (s.assunto == Assunto::TipoChamada) {
        std::sort(series.begin(), series.end(), [&](const SerieGrafico& a, const SerieGrafico& b) {
            auto pos = [&](const SerieGrafico& x) {
                for (int i = 0; i < classes.size(); ++i)
                    if (NomeSerieClasse(classes.at(i)) == x.codigo)
                        return i;
                return int(classes.size());
            };
            return pos(a) < pos(b);
        });
    } else {
        std::sort(series.begin(), series.end(), [](const SerieGrafico& a, const SerieGrafico& b) {
            const qint64 ca = a.codigo.toLongLong(), cb = b.codigo.toLongLong();
            if (ca != cb)
                return ca < cb;
            return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
        });
    }
    for (SerieGrafico& x : series) {
        x.valores.reserve(nLinhas);
        for (qint64 t : x.totais)
            x.valores << valorDe(t, s.medida);
    }
    return {};
}

QString DadosGrafico::textoValor(int serie, int linha) const
{
    const qint64 t = series.at(serie).totais.at(linha);
    switch (selecao.medida) {
    case Medida::Quantidade:
        return QString::number(t);
    case Medida::Duracao:
        return duasCasas(divideArredondandoPar(t * 100, 3600));
    case Medida::Custo:
        return duasCasas(divideArredondandoPar(t, Money::Escala / 100));
    }
    return {};
}

TabelaGrafico MontaTabela(const DadosGrafico& dados)
{
    TabelaGrafico t;
    const SelecaoGrafico& s = dados.selecao;
    t.cabecalho << (s.assunto == Assunto::Prestadora ? QStringLiteral("Operadora") : TextoAssunto(s.assunto))
                << QStringLiteral("Nome");
    if (s.agrupar)
        t.cabecalho << TextoMedida(s.medida);
    else
        t.cabecalho << dados.linhas;
    t.nomeOculto = s.assunto == Assunto::TipoChamada;
    for (int i = 0; i < dados.series.size(); ++i) {
        const SerieGrafico& x = dados.series.at(i);
        QStringList l{x.codigo, x.nome};
        for (int k = 0; k < x.totais.size(); ++k)
            l << dados.textoValor(i, k);
        t.linhas << l;
    }
    return t;
}

} // namespace quelta::graficos
