/*
 * Keeps an in-memory copy of the reference rows the capture looks up: the company's origin, the
 * local area code, extensions with sector and secrecy, and each sector's minimums per call
 * category. atualiza compares the marks from VersaoReferencia with those of the last load and
 * rereads only the groups whose tables changed. It rereads everything when the marks cannot be
 * compared or the database file changed.
 */
#include "capture/CopiaCadastros.h"

#include "data/Dialeto.h"
#include "data/Registros.h"
#include "data/VersaoReferencia.h"

namespace quelta::captura {

namespace {

// The order matches the array in tabelasDoGrupo and the cases of carrega.
enum Grupo
{
    Origem,
    Configuracao,
    Ramais,
    Setores,
    NumeroGrupos
};

// The marked tables each copy is read from.
const QStringList& tabelasDoGrupo(int grupo)
{
    static const QStringList tabelas[NumeroGrupos] = {
        {QStringLiteral("empresa"), QStringLiteral("tarnoml")},
        {QStringLiteral("config")},
        {QStringLiteral("tarrams")},
        {QStringLiteral("tarsetor")}};
    return tabelas[grupo];
}

int indiceCategoria(CategoriaSetor c)
{
    switch (c) {
    case CategoriaSetor::Internacional:
        return 0;
    case CategoriaSetor::Local:
        return 1;
    case CategoriaSetor::Interurbano:
        return 2;
    case CategoriaSetor::Celular:
        return 3;
    case CategoriaSetor::Nenhuma:
        break;
    }
    return -1;
}

} // namespace

// m_arquivo is kept, and emptying m_marcas makes the next atualiza reload every group.
void CopiaCadastros::limpa()
{
    m_marcas.clear();
    m_textoMarcas.clear();
    m_numlEmpresa = 0;
    m_temOrigem = false;
    m_capital.clear();
    m_regiao.clear();
    m_dddLocal.clear();
    m_ramais.clear();
    m_minimos.clear();
}

ErroBanco CopiaCadastros::atualiza()
{
    QString texto;
    // A failure to read the marks is returned only after the groups have been processed.
    const ErroBanco erroMarcas = VersaoReferencia::le(m_banco, &texto);
    if (m_banco.arquivo() != m_arquivo) {
        limpa();
        m_arquivo = m_banco.arquivo();
    }
    // The same non-empty marks as last time mean the copy is current.
    if (!m_marcas.isEmpty() && !texto.isEmpty() && texto == m_textoMarcas)
        return {};
    const QStringList marcas = texto.isEmpty() ? QStringList() : texto.split(QLatin1Char(','));
    const QStringList& tabelas = VersaoReferencia::tabelas();
    // Readable marks have one entry per table of VersaoReferencia::tabelas plus a last one. A
    // change in that last mark, a change in count, or unreadable marks reload every group.
    const bool conhecidas = marcas.size() == tabelas.size() + 1;
    const bool tudo = !conhecidas || m_marcas.size() != marcas.size() || m_marcas.last() != marcas.last();
    for (int g = 0; g < NumeroGrupos; ++g) {
        bool mudou = tudo;
        for (const QString& t : tabelasDoGrupo(g)) {
            const qsizetype i = tabelas.indexOf(t);
            // The || stops the per-table indexing whenever everything is reloaded, which is when
            // m_marcas may be empty or of another length.
            mudou = mudou || m_marcas.at(i) != marcas.at(i);
        }
        if (!mudou)
            continue;
        if (ErroBanco e = carrega(g)) {
            // Clearing after a failed group empties m_marcas, so the next call reloads every
            // group.
            limpa();
            return e;
        }
    }
    // Without readable marks nothing is trusted: the next call reads everything again.
    m_marcas = conhecidas ? marcas : QStringList();
    m_textoMarcas = conhecidas ? texto : QString();
    return erroMarcas;
}

ErroBanco CopiaCadastros::carrega(int grupo)
{
    const Banco::Conexao c = Banco::Conexao::Principal;
    const QString ordem = Dialeto::ordemArmazenada();
    Registros r;
    switch (grupo) {
    case Origem:
        if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT e.NUML, n.CAPITAL, n.REGIAO FROM empresa e"
                                                          " LEFT JOIN tarnoml n ON n.NUML = e.NUML ORDER BY e.%1, n.%1")
                                               .arg(ordem),
                                           {}, &r, c))
            return e;
        // Only the first row counts. m_temOrigem is false when there is no company row, or when
        // the join found no tarnoml row with a capital or region.
        m_numlEmpresa = r.vazio() ? 0 : r.valor(0, 0).toInt();
        m_temOrigem = !r.vazio() && (!r.valor(0, 1).isNull() || !r.valor(0, 2).isNull());
        m_capital = m_temOrigem ? r.valor(0, 1).toString() : QString();
        m_regiao = m_temOrigem ? r.valor(0, 2).toString() : QString();
        return {};
    case Configuracao:
        if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT DDDLOCAL FROM config ORDER BY %1").arg(ordem), {},
                                           &r, c))
            return e;
        m_dddLocal = r.vazio() ? QString() : r.valor(0, 0).toString().trimmed();
        return {};
    case Ramais:
        if (ErroBanco e = m_banco.consulta(QStringLiteral("SELECT RAMAL, SETOR, SIGILO FROM tarrams"), {}, &r, c))
            return e;
        m_ramais.clear();
        // Rows with a null extension are skipped, a repeated extension keeps the last row read,
        // and a null SIGILO is stored as "0".
        for (const QVariantList& l : r.linhas()) {
            if (l[0].isNull())
                continue;
            m_ramais.insert(l[0].toLongLong(),
                            {l[1].toInt(), l[2].isNull() ? QStringLiteral("0") : l[2].toString().trimmed()});
        }
        return {};
    case Setores:
        if (ErroBanco e = m_banco.consulta(
                QStringLiteral("SELECT SETOR, DDI, IDUR_MIN, IVAL_MIN, ITAXA, LOCAL, LDUR_MIN, LVAL_MIN, LTAXA,"
                               " DDD, DDUR_MIN, DVAL_MIN, DTAXA, CELULAR, CDUR_MIN, CVAL_MIN, CTAXA FROM tarsetor"),
                {}, &r, c))
            return e;
        m_minimos.clear();
        for (const QVariantList& l : r.linhas()) {
            if (l[0].isNull())
                continue;
            std::array<Minimo, 4> m;
            // Each category takes four columns starting at 1 + 4k: flag (true only for 1),
            // duration, value and rate. So k = 2 reads DDD, DDUR_MIN, DVAL_MIN and DTAXA, the
            // Interurbano slot of indiceCategoria.
            for (int k = 0; k < 4; ++k)
                m[k] = {l[1 + 4 * k].toInt() == 1, l[2 + 4 * k].toLongLong(), Money::fromVariant(l[3 + 4 * k]),
                        Money::fromVariant(l[4 + 4 * k])};
            m_minimos.insert(l[0].toInt(), m);
        }
        return {};
    default:
        return {};
    }
}

// `capital` and `regiao` are written only when the result is true.
bool CopiaCadastros::origem(QString* capital, QString* regiao) const
{
    if (!m_temOrigem)
        return false;
    *capital = m_capital;
    *regiao = m_regiao;
    return true;
}

// The pointer aims into the cached map, so it holds only until the next reload of that group or a
// call to limpa.
const CopiaCadastros::Ramal* CopiaCadastros::ramal(qlonglong numero) const
{
    const auto it = m_ramais.constFind(numero);
    return it == m_ramais.cend() ? nullptr : &it.value();
}

const CopiaCadastros::Minimo* CopiaCadastros::minimo(int setor, CategoriaSetor categoria) const
{
    // Nenhuma and unknown sectors give nullptr.
    const int i = indiceCategoria(categoria);
    const auto it = m_minimos.constFind(setor);
    if (i < 0 || it == m_minimos.cend())
        return nullptr;
    return &it.value()[i];
}

} // namespace quelta::captura
