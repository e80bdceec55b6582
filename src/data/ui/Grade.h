#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QTableWidget;
class QWidget;

namespace quelta {

class Banco;
class Mensagens;
class Progresso;

// The one sort direction shared by every grid of the program: a click on any
// grid's header flips it, so successive sorts alternate whatever grid they
// are on. The main window owns it and sets it at load, so the first sort is
// descending.
class OrdemGrade
{
public:
    bool descendente() const { return m_descendente; }
    void define(bool descendente) { m_descendente = descendente; }
    // The direction to use now; the next call gives the other one.
    bool usaEInverte()
    {
        const bool d = m_descendente;
        m_descendente = !m_descendente;
        return d;
    }

private:
    bool m_descendente = true;
};

enum class Cabecalho
{
    Monta = 1, // header from the field names, widths from the first row
    Mantem = 2 // header kept, data rows replaced
};

inline const QString RotuloProgressoGrade = QStringLiteral("Por favor, aguarde...");

// Fills `grade` with the rows of `registros`, each value as text (null as
// empty). With `progresso` and more than 100 rows the progress window follows
// the load. Ends with the first row selected and the tool tip
// "(Registros selecionados - n)". Running out of memory keeps what was loaded
// and tells the user to narrow the query.
void PreencherGrid(const Registros& registros, QTableWidget* grade, Cabecalho modo, Mensagens& mensagens,
                   Progresso* progresso = nullptr, const QString& nota = QString());

// The text a value shows in a grid cell.
QString TextoCelula(const QVariant& valor);

// Sorts by `coluna`: numerically when the column's first non-empty cell is
// made only of digits and punctuation, else as text ignoring case. A column
// with no text is left alone.
void OrdenaGrid(QTableWidget* grade, int coluna, OrdemGrade& ordem);
// Sorts on every header click.
void LigaOrdenacao(QTableWidget* grade, OrdemGrade& ordem);

// Fills a combo from a query returning (code, text): the text shown, the code
// (as an integer) kept as the item data.
ErroBanco CarregaCombo(QComboBox* combo, const Banco& banco, const QString& sql,
                       const QVariantList& parametros, bool limpa);

// A window 20 twips below the top, centred on the width of what holds it: the
// main window's work area for a child window, else the screen.
// Closes a window and, inside the main window, the frame around it (no empty
// frame left behind).
void FechaForm(QWidget* janela);
void PosicionaForm(QWidget* janela);

} // namespace quelta
