/*
 * Attaches the Valores text rules to QLineEdit boxes in two ways: rules that rewrite the text run
 * on textChanged, while focus and key rules run in a Filtro event filter owned by the box. Calling
 * one Liga function twice on a box attaches its rule twice. The focus actions defer their work
 * with zero-delay timers guarded by QPointer, so a box deleted in between is skipped.
 */
#include "data/ui/Edicao.h"

#include "data/Mensagens.h"
#include "data/Relogio.h"
#include "data/Valores.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace quelta {

namespace {

// Runs `acao` on focus-in, focus-out or key press of one box.
class Filtro : public QObject
{
public:
    using Acao = std::function<bool(QLineEdit*, QEvent*)>;
    // Parented to the box, so the filter is deleted with it.
    Filtro(QLineEdit* caixa, QEvent::Type tipo, Acao acao)
        : QObject(caixa), m_tipo(tipo), m_acao(std::move(acao))
    {
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The action's result becomes the filter's: true swallows the event, false lets the box
        // handle it.
        if (evento->type() == m_tipo)
            return m_acao(static_cast<QLineEdit*>(objeto), evento);
        return false;
    }

private:
    QEvent::Type m_tipo;
    Acao m_acao;
};

void ligaTroca(QLineEdit* caixa, QString (*regra)(const QString&))
{
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa, regra](const QString& texto) {
        const QString novo = regra(texto);
        // Ends the loop setText starts: the new text raises textChanged again, and the rule
        // returns it unchanged the second time.
        if (novo == texto)
            return;
        // setText moves the caret to the end, so the old position is saved and put back.
        const int pos = caixa->cursorPosition();
        caixa->setText(novo);
        caixa->setCursorPosition(pos);
    });
}

} // namespace

void SelecionaTexto(QLineEdit* caixa)
{
    // A null box, as when the box is gone before a deferred selection runs, is ignored.
    if (caixa)
        caixa->setSelection(0, int(caixa->text().size()));
}

void LigaSelecionaTexto(QLineEdit* caixa)
{
    new Filtro(caixa, QEvent::FocusIn, [](QLineEdit* c, QEvent*) {
        // After the click that gave the focus has placed the caret.
        QPointer<QLineEdit> alvo(c);
        // Zero delay runs after the pending mouse handling; the QPointer turns null if the box is
        // destroyed first, and the box is also the timer's context.
        QTimer::singleShot(0, c, [alvo] { SelecionaTexto(alvo); });
        // The box still handles its focus-in as usual.
        return false;
    });
}

void LigaMaiusculas(QLineEdit* caixa)
{
    ligaTroca(caixa, &Maiusculas);
}

void LigaMinusculas(QLineEdit* caixa)
{
    ligaTroca(caixa, &Minusculas);
}

void LigaLimpaNumero(QLineEdit* caixa)
{
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa](const QString& texto) {
        // Text written while the window is hidden, as when a record is loaded, is left untouched.
        if (!caixa->window()->isVisible())
            return;
        const QString novo = LimpaNumero(texto);
        if (novo != texto)
            caixa->setText(novo);
        // The caret goes to the end even when nothing changed.
        caixa->setCursorPosition(int(caixa->text().size()));
    });
}

void LigaFiltraTeclaValor(QLineEdit* caixa)
{
    new Filtro(caixa, QEvent::KeyPress, [](QLineEdit* c, QEvent* evento) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = 0;
        // Backspace maps to 8 and printable characters to their code, the codes FiltraTeclaValor
        // expects; a comma arrives as 44.
        if (tecla->key() == Qt::Key_Backspace)
            codigo = 8;
        else if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint())
            codigo = tecla->text().at(0).unicode();
        else
            return false; // arrows, delete, tab and shortcuts go through
        // What is typed over a selection replaces it.
        QString atual = c->text();
        // The selection is removed before the check: with ",5" selected in "12,5", a comma is
        // accepted because the check sees "12".
        if (c->hasSelectedText())
            atual.remove(c->selectionStart(), c->selectedText().size());
        // A refused key is swallowed; an accepted one reaches the box.
        return FiltraTeclaValor(codigo, atual) == 0;
    });
}

void LigaValidaData(QLineEdit* caixa, Mensagens& mensagens, const Relogio& relogio)
{
    // `mensagens` and `relogio` are captured by reference and must outlive the box.
    new Filtro(caixa, QEvent::FocusOut, [&mensagens, &relogio](QLineEdit* c, QEvent* evento) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Losing the focus to our own message box or a menu is not leaving the box.
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            return false;
        const std::optional<QString> data = ValidaData(c->text(), relogio.hoje());
        if (data) {
            // A valid entry is replaced by its full dd/mm/yyyy form as the focus leaves.
            c->setText(*data);
            return false;
        }
        // The focus still leaves; the deferred call below brings it back and selects the text, so
        // the next keystroke replaces the bad date.
        mensagens.mostra(QStringLiteral("Data Invalida."), Mensagens::Icone::Aviso);
        QPointer<QLineEdit> alvo(c);
        QTimer::singleShot(0, c, [alvo] {
            if (alvo) {
                alvo->setFocus();
                SelecionaTexto(alvo);
            }
        });
        return false;
    });
}

} // namespace quelta
