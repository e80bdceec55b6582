#pragma once

#include <QString>

namespace quelta {

class frmManutencao;
class mdiPrincipal;

// Hooks the departments, line, user and phone book windows to their menu
// entries and tool bar keys.
void registraJanelasCadastro(mdiPrincipal& principal);

// Opens the phone book (or brings the open one forward) with a caller's name
// and number already in "Nome" and "Fone": the caller-ID panel's hand-over.
// Returns null, opening nothing, when the user's rights do not reach the
// phone book.
frmManutencao* AbreAgenda(mdiPrincipal& principal, const QString& nome, const QString& fone);

} // namespace quelta
