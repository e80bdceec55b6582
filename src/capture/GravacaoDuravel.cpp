/*
 * Puts a durable spool between the assembler and the recorder: each finished call is appended to
 * the spool on disk before being handed on, and its record is concluded once the recorder stores
 * or discards it. Caller-ID rows entering the write queue directly get their own record through
 * the queue's hook, and each commit reports its spool numbers through antesDeConfirmar. When
 * liga() opens the spool, records left by an earlier run are delivered ahead of new calls, after
 * any commit that was under way is checked against the call tables by counting matching rows.
 * Records are versioned QDataStream blobs, and an unreadable one is logged and discarded.
 */
#include "capture/GravacaoDuravel.h"

#include "data/Valores.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

namespace quelta::captura {

namespace {

// Every blob starts with this byte, and decodifica rejects any other value, so changing the field
// list needs a new version.
constexpr quint8 VersaoRegistro = 1;

QDataStream& prepara(QDataStream& s)
{
    // Pins the stream format so a blob written by one run reads the same in the next.
    s.setVersion(QDataStream::Qt_6_0);
    return s;
}

// The columns that tell a stored call apart, as the recorder writes them.
struct Chave
{
    bool entrada = false;
    QVariantList valores; // RAMAL, DATA, HORA, DURACAO, TELEFONE

    // Builds a hash key: "E" or "S", then "|-" for a null column or "|=" plus its text, so null
    // and empty differ; an outgoing call from extension 201 with no date gives "S|=201|-|=...".
    QString id() const
    {
        QString t = entrada ? QStringLiteral("E") : QStringLiteral("S");
        for (const QVariant& v : valores)
            t += QLatin1Char('|') + (v.isNull() ? QStringLiteral("-") : QLatin1Char('=') + v.toString());
        return t;
    }
};

// Mirrors how the recorder fills the first five row values (unparsable extension as null, empty
// incoming number as "0", invalid date as null); any drift makes the count never match.
Chave chaveDe(const ChamadaEmCurso& c)
{
    bool ok = false;
    const qlonglong ramal = c.ramal.trimmed().toLongLong(&ok);
    QString telefone = c.telefone;
    if (c.entrada() && telefone.trimmed().isEmpty())
        telefone = QStringLiteral("0");
    return {c.entrada(),
            {ok ? QVariant(ramal) : QVariant(),
             c.dataValor.isValid() ? QVariant(DataParaBanco(c.dataValor)) : QVariant(), c.hora, c.duracao, telefone}};
}

} // namespace

GravacaoDuravel::GravacaoDuravel(Banco& banco, GravadorChamadas& gravador, FilaGravacao& fila, QString caminho)
    : m_banco(banco), m_gravador(gravador), m_fila(fila), m_spool(std::move(caminho))
{
    // Reads aviso at call time, so setting aviso after construction still reaches the spool's
    // messages.
    m_spool.aviso = [this](const QString& texto) {
        if (aviso)
            aviso(texto);
    };
}

GravacaoDuravel::~GravacaoDuravel()
{
    // The hooks capture this; clearing them keeps the recorder and queue from calling into a
    // destroyed object.
    if (m_ligado) {
        m_gravador.aoConcluir = nullptr;
        m_fila.aoAcrescentar = nullptr;
        m_fila.antesDeConfirmar = nullptr;
    }
}

QString GravacaoDuravel::liga()
{
    // Kept even when opening fails, so emFalha reports the spool as wanted but missing.
    m_querido = true;
    if (m_ligado)
        return {};
    // On failure m_ligado stays false and chamadaCompleta passes calls straight through.
    if (QString erro = m_spool.abre(); !erro.isEmpty()) {
        if (aviso)
            aviso(QStringLiteral("Spool de gravação %1 indisponível: %2. As chamadas seguem para o banco de dados "
                                 "sem cópia em disco.")
                      .arg(m_spool.caminho(), erro));
        return erro;
    }
    m_ligado = true;
    // The recorder calls this both after a store and after dropping a call below the minimums;
    // either way the record is closed.
    m_gravador.aoConcluir = [this](const ChamadaEmCurso& c) { m_spool.conclui(c.numeroSpool); };
    m_fila.aoAcrescentar = [this](ChamadaPendente& p) {
        // The recorder's calls are in the spool already; a caller-ID row enters here.
        if (p.numeroSpool != 0)
            return;
        // A return of 0 means the append failed; the row then goes on without a disk copy or spool
        // hooks.
        p.numeroSpool = m_spool.acrescenta(SpoolGravacao::Tipo::Identificador, codifica(p));
        if (p.numeroSpool == 0)
            return;
        // One row per finished call: no burst worth waiting for.
        m_spool.sincroniza();
        // Wraps the earlier callback so the spool record is concluded before it runs.
        p.aoGravar = [this, n = p.numeroSpool, antes = std::move(p.aoGravar)] {
            m_spool.conclui(n);
            if (antes)
                antes();
        };
    };
    m_fila.antesDeConfirmar = [this](const QList<ChamadaPendente>& grupo) {
        QList<quint64> numeros;
        numeros.reserve(grupo.size());
        for (const ChamadaPendente& p : grupo)
            numeros << p.numeroSpool;
        // Tags the group's records as one commit attempt; after a crash retoma regroups them by
        // that value.
        m_spool.tentando(numeros);
    };
    // While this list is non-empty, new calls queue behind it in chamadaCompleta.
    m_retomar = m_spool.tomaPendentes();
    if (!m_retomar.isEmpty() && aviso)
        aviso(QStringLiteral("Spool de gravação: %1 chamadas de uma execução anterior serão gravadas.")
                  .arg(m_retomar.size()));
    retoma();
    return {};
}

void GravacaoDuravel::chamadaCompleta(const ChamadaEmCurso& chamada)
{
    if (!m_ligado) {
        m_gravador.chamadaCompleta(chamada);
        return;
    }
    ChamadaEmCurso c = chamada;
    // Works on a copy so numeroSpool travels with the call into the recorder.
    c.numeroSpool = m_spool.acrescenta(SpoolGravacao::Tipo::Pabx, codifica(c));
    // Older calls from the spool go first.
    if (!m_retomar.isEmpty() && c.numeroSpool != 0)
        m_retomar.append({c.numeroSpool, SpoolGravacao::Tipo::Pabx, codifica(c), 0});
    else
        m_gravador.chamadaCompleta(c);
    // Stored: the commit's mark synced it first. Waiting: it goes to disk now.
    if (m_grupo == 0 && m_spool.aberto(c.numeroSpool))
        m_spool.sincroniza();
}

void GravacaoDuravel::iniciaGrupo()
{
    // Nesting counter: the sync waits for the outermost encerraGrupo.
    ++m_grupo;
    m_fila.iniciaGrupo();
}

void GravacaoDuravel::encerraGrupo()
{
    m_fila.encerraGrupo();
    // The m_grupo > 0 test keeps an unbalanced call from driving the counter negative.
    if (m_grupo > 0 && --m_grupo == 0 && m_ligado && m_spool.abertos() > 0)
        m_spool.sincroniza();
}

ErroBanco GravacaoDuravel::gravados(const QList<SpoolGravacao::Registro>& grupo, bool* todos)
{
    *todos = false;
    // Equal calls in one commit need as many equal rows.
    QHash<QString, int> vezes;
    QList<Chave> chaves;
    for (const SpoolGravacao::Registro& r : grupo) {
        Chave k;
        if (r.tipo == SpoolGravacao::Tipo::Pabx) {
            ChamadaEmCurso c;
            if (!decodifica(r.dados, &c))
                return {};
            k = chaveDe(c);
        } else {
            ChamadaPendente p;
            if (!decodifica(r.dados, &p) || p.valores.size() < 5)
                return {};
            k = {p.entrada, p.valores.mid(0, 5)};
        }
        // Counts duplicates: two identical calls in one group need count(*) of at least 2.
        if (vezes[k.id()]++ == 0)
            chaves << k;
    }
    for (const Chave& k : chaves) {
        static const char* const colunas[] = {"RAMAL", "DATA", "HORA", "DURACAO", "TELEFONE"};
        QString sql = QStringLiteral("SELECT count(*) FROM ") +
                      (k.entrada ? QStringLiteral("chament") : QStringLiteral("chamsai")) + QStringLiteral(" WHERE ");
        QVariantList parametros;
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                sql += QStringLiteral(" AND ");
            sql += QLatin1String(colunas[i]);
            // A null column needs IS NULL, since "= ?" never matches null.
            if (k.valores.at(i).isNull()) {
                sql += QStringLiteral(" IS NULL");
            } else {
                sql += QStringLiteral(" = ?");
                parametros << k.valores.at(i);
            }
        }
        QVariant n;
        if (ErroBanco e = m_banco.escalar(sql, parametros, &n, Banco::Conexao::Chamadas))
            return e;
        // Fewer rows than calls means the commit did not land, so the whole group is delivered
        // again.
        if (n.toLongLong() < vezes.value(k.id()))
            return {};
    }
    *todos = true;
    return {};
}

bool GravacaoDuravel::retoma()
{
    if (m_retomar.isEmpty())
        return true;
    // Without the database nothing is delivered, which keeps the order; the caller tries again
    // later.
    if (!m_banco.disponivel(Banco::Conexao::Chamadas))
        return false;
    // A commit of the earlier run that was under way when it stopped: its
    // calls are either all stored or none.
    QHash<int, QList<SpoolGravacao::Registro>> grupos;
    // Records with tentativa 0 never reached a commit and go straight to delivery.
    for (const SpoolGravacao::Registro& r : std::as_const(m_retomar))
        if (r.tentativa > 0)
            grupos[r.tentativa] << r;
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        bool todos = false;
        // A database error leaves m_retomar intact for the next try.
        if (ErroBanco e = gravados(it.value(), &todos))
            return false;
        if (!todos)
            continue;
        // All rows found: the records are concluded, not redelivered, so nothing is stored twice.
        for (const SpoolGravacao::Registro& r : it.value()) {
            m_spool.conclui(r.numero);
            m_retomar.removeIf([&](const SpoolGravacao::Registro& x) { return x.numero == r.numero; });
        }
    }
    // Emptied before delivery, so from here on new calls in chamadaCompleta go straight to the
    // recorder.
    const QList<SpoolGravacao::Registro> lista = std::exchange(m_retomar, {});
    for (const SpoolGravacao::Registro& r : lista)
        entrega(r);
    return true;
}

void GravacaoDuravel::entrega(const SpoolGravacao::Registro& r)
{
    if (r.tipo == SpoolGravacao::Tipo::Pabx) {
        ChamadaEmCurso c;
        if (decodifica(r.dados, &c)) {
            c.numeroSpool = r.numero;
            m_gravador.chamadaCompleta(c);
            return;
        }
    } else {
        ChamadaPendente p;
        if (decodifica(r.dados, &p)) {
            p.numeroSpool = r.numero;
            // Rows restored from the spool only need their record concluded once written.
            p.aoGravar = [this, n = r.numero] { m_spool.conclui(n); };
            m_fila.acrescenta(std::move(p));
            return;
        }
    }
    // Written by a newer program: the capture log still has its line.
    if (aviso)
        aviso(QStringLiteral("Spool de gravação: registro %1 ilegível descartado.").arg(r.numero));
    // Concluded so an unreadable record is not met again at every start.
    m_spool.conclui(r.numero);
}

QByteArray GravacaoDuravel::codifica(const ChamadaEmCurso& c)
{
    QByteArray dados;
    QDataStream s(&dados, QIODevice::WriteOnly);
    // The field order must match decodifica exactly; the integers go as qint32 for a fixed width.
    prepara(s) << VersaoRegistro << c.ramal << c.tronco << c.telefone << c.telefoneBruto << c.data << c.dataValor
               << c.hora << qint32(c.horario.minutos) << qint32(c.duracao) << c.sentido << c.senha << c.linha;
    return dados;
}

bool GravacaoDuravel::decodifica(const QByteArray& dados, ChamadaEmCurso* c)
{
    QDataStream s(dados);
    quint8 versao = 0;
    qint32 minutos = 0;
    qint32 duracao = 0;
    prepara(s) >> versao;
    if (versao != VersaoRegistro)
        return false;
    s >> c->ramal >> c->tronco >> c->telefone >> c->telefoneBruto >> c->data >> c->dataValor >> c->hora >> minutos >>
        duracao >> c->sentido >> c->senha >> c->linha;
    c->horario.minutos = minutos;
    c->duracao = duracao;
    // A truncated blob sets the stream status, while the fields read before it stay filled.
    return s.status() == QDataStream::Ok;
}

QByteArray GravacaoDuravel::codifica(const ChamadaPendente& p)
{
    QByteArray dados;
    QDataStream s(&dados, QIODevice::WriteOnly);
    // The same layout rule holds here: decodifica reads these four fields in this order.
    prepara(s) << VersaoRegistro << p.entrada << p.valores << p.ramalNovo << p.atendida;
    return dados;
}

bool GravacaoDuravel::decodifica(const QByteArray& dados, ChamadaPendente* p)
{
    QDataStream s(dados);
    quint8 versao = 0;
    prepara(s) >> versao;
    if (versao != VersaoRegistro)
        return false;
    s >> p->entrada >> p->valores >> p->ramalNovo >> p->atendida;
    return s.status() == QDataStream::Ok;
}

} // namespace quelta::captura
