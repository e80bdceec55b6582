/*
 * Checks user names and passwords against the tarusua table for login, password change, first-user
 * creation, exit confirmation and re-identification. Each method returns a Resposta that holds one
 * of three outcomes: success, a refusal naming the box to refocus, or a database error. Every path
 * that reads a row goes through verifica. The first time a clear stored password is proved,
 * verifica also rewrites it as a hash. Names are upper-cased before lookup. The Sessao filled by
 * entra and criaPrimeiroUsuario keeps the stored hash, so reidentifica later needs no query.
 */
#include "app/Acesso.h"

#include "data/Banco.h"

#include <QVariant>

namespace quelta {

const QString ControleAcesso::UsuarioInvalido = QStringLiteral("Usuário inválido. Verifique ! ");
const QString ControleAcesso::SenhaNaoConfere = QStringLiteral("A senha não confere. Verifique ! ");

namespace {

// True only when the text, trimmed and upper-cased, is exactly "S". So " s " passes, while "N",
// "SIM", empty and null values all give false.
bool sim(const QVariant& v)
{
    return v.toString().trimmed().toUpper() == QStringLiteral("S");
}

// Parses the trimmed text as an int. Anything unparsable, including an empty or null column, gives
// -1, a level outside 0-3 for which Direitos::habilitadas returns no entries.
int nivelDe(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

ControleAcesso::ControleAcesso(Banco& banco, Senha::Custo custo) : m_banco(banco), m_custo(custo) {}

// `vazio` must point to a bool. It is written only when the count query succeeds, so after an
// error it keeps whatever the caller put there.
ErroBanco ControleAcesso::semUsuarios(bool* vazio) const
{
    QVariant n;
    const ErroBanco e = m_banco.escalar(QStringLiteral("select count(*) from tarusua"), {}, &n);
    if (e)
        return e;
    *vazio = n.toLongLong() == 0;
    return {};
}

Resposta ControleAcesso::verifica(const QString& usuario, const QString& digitada, const QString& guardada,
                                  QString* hash) const
{
    // A failed check returns before `hash` is written, so callers may read `hash` only when the
    // result is ok.
    if (!Senha::confere(digitada, guardada))
        return Resposta::recusa(SenhaNaoConfere, Campo::Senha);
    *hash = guardada;
    if (!Senha::cifrada(guardada)) {
        // Old or imported rows hold the password as typed: this login proves
        // it, so it is replaced by its hash now.
        const QString novo = Senha::cifra(digitada, m_custo);
        if (novo.isEmpty())
            return Resposta::falha(ErroBanco::generico(QStringLiteral("Falha ao cifrar a senha.")));
        // Keyed by `usuario`, which every caller passes as the name read back from the row, so the
        // update hits the same row the password came from.
        const ErroBanco e =
            m_banco.executa(QStringLiteral("update tarusua set senha = ? where nome = ?"), {novo, usuario});
        if (e)
            return Resposta::falha(e);
        *hash = novo;
    }
    // Reached with either the stored hash unchanged or a fresh one written. Example: for a row
    // holding ABC, typing abc passes confere because the typed text is upper-cased; the row is
    // then rehashed and `hash` returns the new value.
    return Resposta::sucesso();
}

Resposta ControleAcesso::entra(const QString& usuario, const QString& senha, Sessao* sessao) const
{
    // Upper-cased but not trimmed, so a name typed with surrounding spaces finds no row.
    const QString nome = usuario.toUpper();
    Registros r;
    const ErroBanco e = m_banco.consulta(
        QStringLiteral("select nome, senha, direitos, coletor, visualiza from tarusua where nome = ?"),
        {nome}, &r);
    if (e)
        return Resposta::falha(e);
    // Only row 0 is used. A name matching no row is refused with the focus on the user box.
    if (r.vazio())
        return Resposta::recusa(UsuarioInvalido, Campo::Usuario);
    QString hash;
    Resposta resp = verifica(r.valor(0, 0).toString(), senha, r.valor(0, 1).toString(), &hash);
    if (!resp.ok)
        return resp;
    Sessao s;
    s.nome = r.valor(0, 0).toString();
    s.nivel = nivelDe(r.valor(0, 2));
    s.coletor = sim(r.valor(0, 3));
    s.visualiza = sim(r.valor(0, 4));
    s.senha = hash;
    // erroPorta is read from the session the caller passes in, so it must be set before the call.
    // When it is set, the collector right from the row is dropped.
    s.erroPorta = sessao->erroPorta;
    if (s.erroPorta)
        s.coletor = false;
    *sessao = s;
    return resp;
}

Resposta ControleAcesso::confereAtual(const QString& usuario, const QString& senha) const
{
    if (usuario.isEmpty())
        return Resposta::recusa(QStringLiteral("Informe o usuário"), Campo::Usuario);
    if (senha.isEmpty())
        return Resposta::recusa(QStringLiteral("Informe a senha atual"), Campo::Senha);
    Registros r;
    const ErroBanco e = m_banco.consulta(QStringLiteral("select nome, senha from tarusua where nome = ?"),
                                         {usuario.toUpper()}, &r);
    if (e)
        return Resposta::falha(e);
    if (r.vazio())
        return Resposta::recusa(UsuarioInvalido, Campo::Usuario);
    QString hash;
    return verifica(r.valor(0, 0).toString(), senha, r.valor(0, 1).toString(), &hash);
}

Resposta ControleAcesso::alteraSenha(const QString& usuario, const QString& atual, const QString& nova,
                                     const QString& confirmacao, bool* fechar) const
{
    *fechar = false;
    const QString n = nova.toUpper();
    const QString c = confirmacao.toUpper();
    // Both new boxes empty is not an error. `fechar` tells the caller to close, with no message
    // and no focus.
    if (n.isEmpty() && c.isEmpty()) {
        *fechar = true;
        return Resposta::recusa(QString(), Campo::Nenhum);
    }
    if (n != c)
        return Resposta::recusa(QStringLiteral("Nova senha não confere, verifique."), Campo::NovaSenha);
    // Compared in upper case, and before the current password is checked against the database, so
    // an unchanged password is refused even when `atual` is wrong.
    if (n == atual.toUpper())
        return Resposta::recusa(QStringLiteral("Senha não pode ser igual a atual. Verifique."),
                                Campo::NovaSenha);
    // The password box may have been edited since the frame opened.
    Resposta resp = confereAtual(usuario, atual);
    if (!resp.ok)
        return resp;
    // n is already upper-cased; cifra upper-cases again, which leaves it unchanged.
    const QString hash = Senha::cifra(n, m_custo);
    if (hash.isEmpty())
        return Resposta::falha(ErroBanco::generico(QStringLiteral("Falha ao cifrar a senha.")));
    const ErroBanco e = m_banco.executa(QStringLiteral("update tarusua set senha = ? where nome = ?"),
                                        {hash, usuario.toUpper()});
    if (e)
        return Resposta::falha(e);
    return Resposta::sucesso(QStringLiteral("Senha alterada."));
}

Resposta ControleAcesso::criaPrimeiroUsuario(const QString& usuario, const QString& senha,
                                             const QString& confirmacao, Sessao* sessao) const
{
    // Unlike the other lookups, this name is also trimmed, so the inserted NOME never carries
    // surrounding spaces.
    const QString nome = usuario.trimmed().toUpper();
    if (nome.isEmpty())
        return Resposta::recusa(QStringLiteral("Favor informar o usuário."), Campo::Usuario);
    if (senha.isEmpty())
        return Resposta::recusa(QStringLiteral("Favor informar a senha."), Campo::Senha);
    if (senha.toUpper() != confirmacao.toUpper())
        return Resposta::recusa(QStringLiteral("A confirmação não confere com a senha. Verifique !"),
                                Campo::Confirmacao);
    const QString hash = Senha::cifra(senha, m_custo);
    if (hash.isEmpty())
        return Resposta::falha(ErroBanco::generico(QStringLiteral("Falha ao cifrar a senha.")));

    // The emptiness check and the insert run under one Transacao. Every early return below leaves
    // without calling confirma.
    Transacao t(m_banco);
    bool vazio = false;
    ErroBanco e = semUsuarios(&vazio);
    if (e)
        return Resposta::falha(e);
    // Only the very first user comes this way; once a row exists the users
    // window is the only door.
    if (!vazio)
        return Resposta::recusa(QStringLiteral("Já existe usuário cadastrado. Verifique !"), Campo::Usuario);
    // Level 0 with every flag 'S', so the first user gets each controlled entry that Direitos
    // enables at level 0, plus the viewer entries.
    e = m_banco.executa(
        QStringLiteral("insert into tarusua (NOME, SENHA, direitos, encerra_sistema, coletor, visualiza) "
                       "values (?, ?, 0, 'S', 'S', 'S')"),
        {nome, hash});
    if (e)
        return Resposta::falha(e);
    e = t.confirma();
    if (e)
        return Resposta::falha(e);

    Sessao s;
    s.nome = nome;
    s.nivel = 0;
    // Same rule as entra: the collector flag stays off when the port failed.
    s.coletor = !sessao->erroPorta;
    s.visualiza = true;
    s.senha = hash;
    s.erroPorta = sessao->erroPorta;
    *sessao = s;
    return Resposta::sucesso();
}

Resposta ControleAcesso::confirmaSaida(const QString& usuario, const QString& senha) const
{
    QString nome = usuario.toUpper();
    // Quotes are removed before the lookup, so a name typed as O'NEIL is searched as ONEIL.
    nome.remove(QLatin1Char('\''));
    Registros r;
    const ErroBanco e = m_banco.consulta(
        QStringLiteral("select nome, senha, direitos, encerra_sistema from tarusua where nome = ?"), {nome},
        &r);
    if (e)
        return Resposta::falha(e);
    if (r.vazio())
        return Resposta::recusa(UsuarioInvalido, Campo::Usuario);
    QString hash;
    Resposta resp = verifica(r.valor(0, 0).toString(), senha, r.valor(0, 1).toString(), &hash);
    if (!resp.ok)
        return resp;
    // Checked after the password, so a wrong password reports SenhaNaoConfere first. Only a value
    // that trims and upper-cases to "N" refuses; an empty or null value passes.
    if (r.valor(0, 3).toString().trimmed().toUpper() == QStringLiteral("N"))
        return Resposta::recusa(
            QStringLiteral("Os direitos deste usuário não permite realizar esta operação. Verifique ! "),
            Campo::Usuario);
    return Resposta::sucesso();
}

bool ControleAcesso::reidentifica(const Sessao& sessao, const QString& digitada)
{
    // No database access: the typed text is checked against the hash that entra or
    // criaPrimeiroUsuario copied into the session.
    return sessao.logado() && Senha::confere(digitada, sessao.senha);
}

} // namespace quelta
