#pragma once

class QLineEdit;
class QWidget;

namespace quelta {

class Mensagens;
class Relogio;

// The editing helpers the data-entry windows attach to their boxes. Each
// binds one of the text rules of Valores.h to a line edit.

// Selects the whole text of the box.
void SelecionaTexto(QLineEdit* caixa);
// ...every time the box gains the focus.
void LigaSelecionaTexto(QLineEdit* caixa);
// Upper case while typing, caret kept where it was (names, addresses, users, passwords).
void LigaMaiusculas(QLineEdit* caixa);
// Lower case while typing (e-mail and web site).
void LigaMinusculas(QLineEdit* caixa);
// Numeric filter boxes: dots removed, a leading number kept, anything else
// emptied; only while the window is shown, so loading a value is untouched.
void LigaLimpaNumero(QLineEdit* caixa);
// Money and rate boxes: digits, backspace and one comma, never a leading comma.
void LigaFiltraTeclaValor(QLineEdit* caixa);
// Date boxes: completed to dd/mm/yyyy on leaving; an invalid or empty date
// shows "Data Invalida." and takes the focus back.
void LigaValidaData(QLineEdit* caixa, Mensagens& mensagens, const Relogio& relogio);

} // namespace quelta
