/*
 * Keeps the in-memory reference copies current. atualiza reads the change marks from tarversao
 * through VersaoReferencia and compares them mark by mark with those of the last load. It calls
 * carrega for each table whose mark moved, or for all tables when the marks are new or unreadable,
 * or when the final mark moved. carrega reads one table in stored order and rebuilds its vectors
 * and first-row indexes, which the three prefix lookups then search by longest start. The marks,
 * their text and the database file carry state between calls, and a failed load clears the marks
 * so the next call reloads everything.
 */
#include "tariff/ReferenciaTarifa.h"

#include "data/Banco.h"
#include "data/Dialeto.h"
#include "data/Registros.h"
#include "data/Valores.h"
#include "data/VersaoReferencia.h"
#include "tariff/Horario.h"

#include <QSqlQuery>

#include <algorithm>

namespace quelta::tarifa {

namespace {

// Each name's value is the index of its mark in the comma-split marks text, so this order must
// follow VersaoReferencia::tabelas(), and NumeroTabelas must not exceed that count, since atualiza
// indexes the marks by these values.
enum Tabela
{
    TarPrest,
    TarLocal,
    TarHora,
    TarDdi,
    TarCddi,
    TarLocs,
    TarEslr,
    TarEspc,
    TarNoml,
    TarFer,
    TarTaxas,
    Empresa,
    Agenda,
    // The registry tables after these have marks too; the engine keeps no copy of them.
    NumeroTabelas
};

// Null reads as the empty text.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Null reads as 0, and QVariant::toInt also gives 0 for text that is not a number.
int inteiro(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

Money dinheiro(const QVariant& v)
{
    return Money::fromVariant(v);
}

// False for the empty text, so an empty start is never looked up.
bool soDigitos(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

const PrefixoLocal* ReferenciaTarifa::prefixoLocal(const QString& numero) const
{
    // Tries the first 4, 3, 2, then 1 characters. left() returns the whole text when it is
    // shorter, so "32" is probed three times and then "3". A start holding a non-digit is skipped
    // without ending the search, so "3A12" is looked up only as "3".
    for (int n = 4; n >= 1; --n) {
        const QString inicio = numero.left(n);
        if (!soDigitos(inicio))
            continue;
        // The key is the number's value, so leading zeros drop: "0123" finds the station stored as
        // 123, because the tareslr load keys stations the same way.
        const auto it = prefixosLocais.constFind(inicio.toLongLong());
        if (it != prefixosLocais.cend())
            return &it.value();
    }
    return nullptr;
}

const PaisDdi* ReferenciaTarifa::paisDoInicio(const QString& digitos) const
{
    // n runs down to 0, so the last probe is the empty start, which only a row stored with an
    // empty, non-null CHAVE can answer.
    for (int n = 6; n >= 0; --n) {
        const int i = paisPorChave.value(digitos.left(n), -1);
        if (i >= 0)
            return &paises[i];
    }
    return nullptr;
}

const PrefixoNacional* ReferenciaTarifa::chaveNacional(const QString& digitos) const
{
    // Only whole keys of 5 down to 1 characters are probed.
    for (int n = 5; n >= 1; --n) {
        const int i = nacionalPorChave.value(digitos.left(n), -1);
        if (i >= 0)
            return &prefixosNacionais[i];
    }
    return nullptr;
}

ErroBanco ReferenciaTarifa::atualiza(Banco& banco)
{
    QString texto;
    // An empty text counts as unreadable marks: it never settles the early return and is never
    // kept as the stored marks.
    VersaoReferencia::le(banco, &texto);
    // Another file behind the same connection name (a restored copy) is read afresh.
    if (banco.arquivo() != m_arquivo) {
        m_marcas.clear();
        m_textoMarcas.clear();
        m_arquivo = banco.arquivo();
    }
    // Nothing moved: the usual case, settled without splitting the marks.
    if (!m_marcas.isEmpty() && !texto.isEmpty() && texto == m_textoMarcas)
        return {};
    // Example: when VersaoReferencia::tabelas() has N tables, the text must split into N + 1 marks
    // to be known. Any other count makes tudo true, and every table then reloads on every call.
    const QStringList marcas = texto.isEmpty() ? QStringList() : texto.split(QLatin1Char(','));
    const bool conhecidas = marcas.size() == VersaoReferencia::tabelas().size() + 1;
    // tudo is also true on the first known load, because an empty m_marcas differs in size, and
    // whenever the final mark moves.
    const bool tudo = !conhecidas || m_marcas.size() != marcas.size() || m_marcas.last() != marcas.last();
    // A table dropped and created again lost its triggers: put them back before trusting the marks.
    if (conhecidas && !m_marcas.isEmpty() && tudo)
        VersaoReferencia::cria(banco);
    for (int t = 0; t < NumeroTabelas; ++t) {
        // Example: if only the third mark changed, only TarHora (index 2) is reloaded, and the
        // other copies stay as they are.
        if (!tudo && m_marcas.at(t) == marcas.at(t))
            continue;
        // Clearing the marks on a failure forces the next call to reload every table, including
        // those already reloaded before the failing one.
        if (ErroBanco e = carrega(banco, t)) {
            m_marcas.clear();
            m_textoMarcas.clear();
            return e;
        }
    }
    // Without readable marks nothing is trusted: the next call loads again.
    m_marcas = conhecidas ? marcas : QStringList();
    m_textoMarcas = conhecidas ? texto : QString();
    return {};
}

ErroBanco ReferenciaTarifa::carrega(Banco& banco, int tabela)
{
    // One result set is reused by whichever case runs. Each case clears its containers only after
    // its query succeeds, so a failed read leaves the previous copy in place.
    Registros r;
    // In stored order: the first matching row wins, whichever database holds the tables.
    auto le = [&](const char* sql) {
        // The ORDER BY from Dialeto makes every first-row index below pick the same row whichever
        // backend holds the data.
        return banco.consulta(QString::fromLatin1(sql) + QStringLiteral(" ORDER BY ") + Dialeto::ordemArmazenada(), {},
                              &r);
    };
    switch (tabela) {
    case TarPrest: {
        if (ErroBanco e =
                le("SELECT P_CODIGO, P_NOME, P_PRESTIPO, P_SERVICOS, P_PRIMP, P_CEL, P_VC2, P_VC3,"
                   " P_VC1ESP, P_VC2N, P_VC3N, P_VC2R, P_VC3R, P_ESTADON, P_OESTADON, P_ESTADOR,"
                   " P_OESTADOR, P_DEGRDC, P_DEGR01, P_DEGR02, P_DEGR03, P_DEGR04, P_DEGRIC, P_DEGRRD,"
                   " P_DEGRMR, P_HORARIOI, P_HORARIOF FROM tarprest"))
            return e;
        prestadoras.clear();
        prestadoraPorCodigo.clear();
        prestadoraLocal = -1;
        for (const QVariantList& l : r.linhas()) {
            Prestadora p;
            p.codigo = inteiro(l[0]);
            p.nome = texto(l[1]);
            p.tipo = texto(l[2]).trimmed();
            p.servicos = texto(l[3]);
            // This list follows the SELECT from P_PRIMP to P_DEGRMR: 21 prices read from columns 4
            // to 24. A column added to one list must be added to the other at the same place.
            Money* campos[] = {&p.primp,    &p.cel,    &p.vc2,    &p.vc3,     &p.vc1esp,   &p.vc2n,
                               &p.vc3n,     &p.vc2r,   &p.vc3r,   &p.estadon, &p.oestadon, &p.estador,
                               &p.oestador, &p.degrdc, &p.degr01, &p.degr02,  &p.degr03,   &p.degr04,
                               &p.degric,   &p.degrrd, &p.degrmr};
            for (int i = 0; i < int(std::size(campos)); ++i)
                *campos[i] = dinheiro(l[4 + i]);
            // Columns 25 and 26 come right after the 21 prices.
            p.horarioI = limiteHorario(texto(l[25]));
            p.horarioF = limiteHorario(texto(l[26]));
            const int indice = int(prestadoras.size());
            // A repeated code keeps the first row's index; the later rows stay in prestadoras but
            // are reached only by position.
            if (!prestadoraPorCodigo.contains(p.codigo))
                prestadoraPorCodigo.insert(p.codigo, indice);
            // The match is a case-insensitive substring search in P_SERVICOS.
            if (prestadoraLocal < 0 && p.servicos.contains(QLatin1String("LOCAL"), Qt::CaseInsensitive))
                prestadoraLocal = indice;
            prestadoras.push_back(std::move(p));
        }
        return {};
    }
    case TarLocal:
        if (ErroBanco e = le("SELECT L_TIPO, L_HINICIO, L_HFIM, L_PULSO, L_DESC, L_TARIFA FROM tarlocal"))
            return e;
        faixasLocais.clear();
        // An unreadable start becomes INT_MAX and an unreadable end becomes -1, so either one
        // alone makes cobre reject every minute. A null L_PULSO reads as 0.
        for (const QVariantList& l : r.linhas())
            faixasLocais.push_back({inteiro(l[0]), limiteFaixa(texto(l[1])).value_or(INT_MAX),
                                    limiteFaixa(texto(l[2])).value_or(-1), l[3].toLongLong(),
                                    Taxa::fromVariant(l[4]), texto(l[5]).trimmed()});
        return {};
    case TarHora:
        if (ErroBanco e = le("SELECT H_PRESTADO, h_tipo_dia, h_hinicio, h_hfim, H_TAXA FROM tarhora"))
            return e;
        faixasHorarias.clear();
        for (const QVariantList& l : r.linhas())
            faixasHorarias.push_back({inteiro(l[0]), inteiro(l[1]), limiteFaixa(texto(l[2])).value_or(INT_MAX),
                                      limiteFaixa(texto(l[3])).value_or(-1), texto(l[4])});
        return {};
    case TarTaxas:
        if (ErroBanco e = le("SELECT TX_TAXA, TX_DEGRAU, TX_FATOR, TX_FATOUT FROM tartaxas"))
            return e;
        fatores.clear();
        for (const QVariantList& l : r.linhas()) {
            // operator[] creates the rate's inner hash the first time the rate is seen; within it,
            // only the first row of each step is kept.
            QHash<int, Fator>& porDegrau = fatores[texto(l[0])];
            if (!porDegrau.contains(inteiro(l[1])))
                porDegrau.insert(inteiro(l[1]), {Taxa::fromVariant(l[2]), Taxa::fromVariant(l[3])});
        }
        return {};
    case TarDdi:
        if (ErroBanco e =
                le("SELECT DDI_PRESTA, DDI_DG, DDI_IDESC, DDI_FDESC, DDI_NPMIN, DDI_NADC, DDI_RPMIN,"
                   " DDI_RADC FROM tarddi"))
            return e;
        tarifasDdi.clear();
        for (const QVariantList& l : r.linhas())
            tarifasDdi.push_back({inteiro(l[0]), inteiro(l[1]), limiteHorario(texto(l[2])),
                                  limiteHorario(texto(l[3])), Taxa::fromVariant(l[4]), Taxa::fromVariant(l[5]),
                                  Taxa::fromVariant(l[6]), Taxa::fromVariant(l[7])});
        return {};
    case TarCddi:
        if (ErroBanco e = le("SELECT PAIS, AREA, GRUPO, GRUPO2, CHAVE, DDI_NUM FROM tarcddi"))
            return e;
        paises.clear();
        paisPorChave.clear();
        paisPorNumero.clear();
        for (const QVariantList& l : r.linhas()) {
            const int i = int(paises.size());
            // The brace order follows PaisDdi, so CHAVE (column 4) comes before GRUPO and GRUPO2
            // (columns 2 and 3).
            paises.push_back(
                {texto(l[0]), texto(l[1]), texto(l[4]), inteiro(l[2]), inteiro(l[3]), inteiro(l[5])});
            // A null key equals no probe, not even the empty one.
            if (!l[4].isNull() && !paisPorChave.contains(paises.back().chave))
                paisPorChave.insert(paises.back().chave, i);
            // A null DDI_NUM reads as 0 and is indexed under 0 like any other number.
            if (!paisPorNumero.contains(paises.back().ddiNum))
                paisPorNumero.insert(paises.back().ddiNum, i);
        }
        return {};
    case TarLocs:
        if (ErroBanco e = le("SELECT CHAVE, DEGRAU, NUML FROM tarlocs"))
            return e;
        prefixosNacionais.clear();
        nacionalPorChave.clear();
        for (auto& h : nacionalPorInicio)
            h.clear();
        prefixosNacionais.reserve(r.contagem());
        nacionalPorChave.reserve(r.contagem());
        // Reserves no more than the row count, and caps it at 10·8^n: 80 for n = 1, 640 for n = 2,
        // up to 2,621,440 for n = 6. Each cap is at least the 10^n digit starts of that length.
        for (int n = 1; n <= 6; ++n)
            nacionalPorInicio[n].reserve(std::min<qsizetype>(r.contagem(), qsizetype(10) << (n * 3)));
        for (const QVariantList& l : r.linhas()) {
            // Rows without a CHAVE are left out of the vector too, so the indexes count only kept
            // rows.
            if (l[0].isNull())
                continue;
            const int i = int(prefixosNacionais.size());
            prefixosNacionais.push_back({texto(l[0]), inteiro(l[1]), inteiro(l[2])});
            const QString& chave = prefixosNacionais.back().chave;
            // Inserting the value already held keeps the first row's index for a repeated key.
            nacionalPorChave.insert(chave, nacionalPorChave.value(chave, i));
            // A key shorter than 6 fills only its own lengths: "123" adds "1", "12" and "123".
            // Slot 0 is never filled.
            for (int n = 1; n <= 6 && n <= chave.size(); ++n) {
                auto& h = nacionalPorInicio[n];
                const QString inicio = chave.left(n);
                if (!h.contains(inicio))
                    h.insert(inicio, i);
            }
        }
        return {};
    case TarEslr:
        if (ErroBanco e = le("SELECT ESTACAO, NUML, TIPO, DDD_E FROM tareslr"))
            return e;
        prefixosLocais.clear();
        for (const QVariantList& l : r.linhas()) {
            if (l[0].isNull())
                continue;
            // ESTACAO is keyed by its value, matching prefixoLocal; text that is not a number
            // becomes 0.
            const qint64 estacao = l[0].toLongLong();
            if (!prefixosLocais.contains(estacao))
                prefixosLocais.insert(estacao, {inteiro(l[1]), texto(l[2]).trimmed(), l[3].toLongLong()});
        }
        return {};
    case TarEspc:
        if (ErroBanco e = le("SELECT TELEFONE, DESCRICAO, VALOR, NUML, COBRANCA, BUSCA FROM tarespc"))
            return e;
        especiais.clear();
        especialExato.clear();
        especiaisPorInicio.clear();
        for (const QVariantList& l : r.linhas()) {
            const int i = int(especiais.size());
            // inicio is the trimmed TELEFONE, while the exact index below is keyed by the
            // untrimmed text.
            especiais.push_back({texto(l[0]), texto(l[1]), texto(l[4]).trimmed(), texto(l[0]).trimmed(),
                                 Taxa::fromVariant(l[2]), inteiro(l[3])});
            // BUSCA 1 rows go to the exact index and BUSCA 2 rows to the start list. A row with
            // any other BUSCA, or a BUSCA 1 row whose telephone is null or repeated, stays in
            // especiais without any index.
            const int busca = inteiro(l[5]);
            if (busca == 1 && !l[0].isNull() && !especialExato.contains(especiais.back().telefone))
                especialExato.insert(especiais.back().telefone, i);
            else if (busca == 2)
                especiaisPorInicio.push_back(i);
        }
        return {};
    case TarNoml:
        if (ErroBanco e = le("SELECT NUML, NOME, UF, CAPITAL, REGIAO FROM tarnoml"))
            return e;
        cidades.clear();
        for (const QVariantList& l : r.linhas())
            if (!cidades.contains(inteiro(l[0])))
                cidades.insert(inteiro(l[0]), {texto(l[1]), texto(l[2]), texto(l[3]), texto(l[4])});
        return {};
    case TarFer:
        if (ErroBanco e = le("SELECT DIA, MES FROM tarfer"))
            return e;
        feriados.clear();
        for (const QVariantList& l : r.linhas())
            feriados.insert(inteiro(l[1]) * 100 + inteiro(l[0]));
        return {};
    case Empresa:
        if (ErroBanco e = le("SELECT NUML, ESTADO FROM empresa"))
            return e;
        // Only the first row counts; an empty table gives NUML 0 and an empty state.
        numlEmpresa = r.vazio() ? 0 : inteiro(r.valor(0, 0));
        estadoEmpresa = r.vazio() ? QString() : texto(r.valor(0, 1));
        return {};
    case Agenda:
        if (ErroBanco e = le("SELECT FONE, NOME FROM agenda"))
            return e;
        contatos.clear();
        // Null phones are skipped. The key is FONE untrimmed, and the first row of each phone
        // wins.
        for (const QVariantList& l : r.linhas())
            if (!l[0].isNull() && !contatos.contains(l[0].toString()))
                contatos.insert(l[0].toString(), l[1].toString().trimmed());
        return {};
    // Any table number without a case loads nothing and reports no error.
    default:
        return {};
    }
}

} // namespace quelta::tarifa
