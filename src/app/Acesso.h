#pragma once

#include "app/Senha.h"
#include "app/Sessao.h"
#include "data/ErroBanco.h"
#include "data/Mensagens.h"

#include <QString>

namespace quelta {

class Banco;

// Which box of the window gets the focus back after a refusal.
enum class Campo
{
    Nenhum,
    Usuario,
    Senha,
    NovaSenha,
    Confirmacao
};

// Outcome of one step of the login, password change, first user or exit
// boxes: ok, or the message to show and where the focus goes. A database
// error is carried apart so the window reports it through TrataErro.
struct Resposta
{
    bool ok = false;
    QString mensagem;
    Mensagens::Icone icone = Mensagens::Icone::Nenhum;
    Campo foco = Campo::Nenhum;
    ErroBanco erro;

    static Resposta sucesso(QString mensagem = QString())
    {
        return {true, std::move(mensagem), Mensagens::Icone::Informacao, Campo::Nenhum, {}};
    }
    static Resposta recusa(QString mensagem, Campo foco, Mensagens::Icone icone = Mensagens::Icone::Aviso)
    {
        return {false, std::move(mensagem), icone, foco, {}};
    }
    static Resposta falha(ErroBanco erro)
    {
        return {false, QString(), Mensagens::Icone::Erro, Campo::Nenhum, std::move(erro)};
    }
};

// The user checks behind the login box, the password change, the first user,
// the exit confirmation and the re-identification. Names and passwords are
// upper-cased here as the boxes do while typing; passwords are kept hashed.
class ControleAcesso
{
public:
    explicit ControleAcesso(Banco& banco, Senha::Custo custo = Senha::Custo::interativo());

    static const QString UsuarioInvalido; // "Usuário inválido. Verifique ! "
    static const QString SenhaNaoConfere; // "A senha não confere. Verifique ! "

    // True when tarusua has no row at all: the login box offers the first user.
    ErroBanco semUsuarios(bool* vazio) const;

    // Login: fills `sessao` on success. A row still holding a clear password
    // is accepted once and rehashed.
    Resposta entra(const QString& usuario, const QString& senha, Sessao* sessao) const;

    // First step of a password change: both boxes filled and matching.
    Resposta confereAtual(const QString& usuario, const QString& senha) const;
    // Second step. `fechar` is set when both new boxes are empty (the frame
    // just closes). On success the new password is stored hashed.
    Resposta alteraSenha(const QString& usuario, const QString& atual, const QString& nova,
                         const QString& confirmacao, bool* fechar) const;

    // The first user of an empty tarusua, at level 0 with every flag "S".
    Resposta criaPrimeiroUsuario(const QString& usuario, const QString& senha, const QString& confirmacao,
                                 Sessao* sessao) const;

    // Exit confirmation: quotes are dropped from the name; ok only for a user
    // whose encerra_sistema is not "N". Any such user may confirm.
    Resposta confirmaSaida(const QString& usuario, const QString& senha) const;

    // Re-identification: the logged-in user's password, in any letter case.
    static bool reidentifica(const Sessao& sessao, const QString& digitada);

    // Cost of the hashes this program stores.
    const Senha::Custo& custo() const { return m_custo; }

private:
    // The stored password of `usuario` checked against `digitada`; rehashes a
    // clear row. `hash` receives what is stored afterwards.
    Resposta verifica(const QString& usuario, const QString& digitada, const QString& guardada,
                      QString* hash) const;

    Banco& m_banco;
    Senha::Custo m_custo;
};

} // namespace quelta
