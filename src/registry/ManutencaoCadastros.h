#pragma once

#include "app/Senha.h"
#include "app/Sessao.h"
#include "data/Manutencao.h"

namespace quelta {

// The maintenance windows of the organisation's lines, users and phone book,
// each one a description handed to the shared maintenance logic and window.
namespace ManutencaoCadastros {

DescricaoManutencao frmTARLINHA(); // lines, tarlinha

// Users, tarusua. Passwords are stored as hashes at `custo`; a row click
// never brings one back. Only a level-0 `sessao` may create, change or
// delete a level-0 user, and the last level-0 user can be neither deleted
// nor moved to another level.
DescricaoManutencao frmTARUSUA(const Sessao& sessao, Senha::Custo custo = Senha::Custo::interativo());

// Phone book, agenda.
DescricaoManutencao frmAGENDA();

inline const QString UltimoNivelZero =
    QStringLiteral("O último usuário de nível 0 não pode ser excluído nem mudar de nível. Verifique !");
inline const QString SoNivelZero = QStringLiteral(
    "Somente um usuário de nível 0 pode incluir, alterar ou excluir usuários de nível 0. Verifique !");

} // namespace ManutencaoCadastros

} // namespace quelta
