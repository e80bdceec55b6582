/*
 * Helpers shared by the report windows: tool bars, range rows of a filter grid with captions that
 * can act as links, digit-only date boxes, the outgoing-call period, the company name and a run of
 * the report engine. Several steps rely on object names and on the "textoSimples" property, which
 * must be set before rotuloConsulta reads it.
 */
#include "reports/ui/Comum.h"

#include "data/Ambiente.h"
#include "data/Valores.h"
#include "data/ui/Edicao.h"

#include "data/ui/Grade.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QToolBar>

namespace quelta::relatorios::ui {

namespace {

// Keys a date box takes: digits, backspace and the keys that only move.
class FiltroData : public QObject
{
public:
    // The filter is a child of the box, so it dies with it; creating one is enough to install it.
    explicit FiltroData(QLineEdit* caixa) : QObject(caixa) { caixa->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* caixa = static_cast<QLineEdit*>(objeto);
        if (evento->type() == QEvent::FocusIn) {
            // Taking focus strips the slashes, so a completed date goes back to plain digits for
            // editing.
            caixa->setText(caixa->text().remove(QLatin1Char('/')));
        } else if (evento->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(evento);
            const QString t = k->text();
            // Returning true swallows any printable non-digit key, '/' included; keys with no text
            // or a control character, such as backspace and the arrows, pass through.
            if (!t.isEmpty() && t.at(0).isPrint() && !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
                return true;
        }
        return false;
    }
};

} // namespace

QAction* botao(QToolBar* barra, const char* chave, const char* icone, const QString& texto)
{
    QAction* a = barra->addAction(QIcon(QStringLiteral(":/icones/") + QString::fromLatin1(icone)), texto);
    a->setObjectName(QString::fromLatin1(chave));
    return a;
}

void fecha(QWidget* janela)
{
    FechaForm(janela);
}

QToolBar* barra(QWidget* janela, const char* nome)
{
    auto* b = new QToolBar(janela);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    // Voltar is added first, so it is always the leftmost button; janela as the connect context
    // ends the link when the window is destroyed.
    QObject::connect(botao(b, "back", "voltar", QStringLiteral("  Voltar  ")), &QAction::triggered, janela,
                     [janela] { fecha(janela); });
    return b;
}

void posicionaAoMostrar(QWidget* janela)
{
    class Posiciona : public QObject
    {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            if (evento->type() == QEvent::Show)
                PosicionaForm(static_cast<QWidget*>(objeto));
            return false;
        }
    };
    // Parented to the window, the filter lives as long as it; it never consumes the event and acts
    // on every show.
    janela->installEventFilter(new Posiciona(janela));
}

void periodoChamadas(Ambiente& ambiente, QLineEdit* inicio, QLineEdit* fim, const QString& rotulo)
{
    Registros r;
    // MIN and MAX over an empty table still return one row of nulls, hence the null check on the
    // first value; the boxes then stay as they were.
    if (ErroBanco e = ambiente.banco().consulta(
            QStringLiteral("SELECT MIN(DATA) AS menor, MAX(DATA) AS maior FROM chamsai"), {}, &r))
        ambiente.TrataErro(rotulo, e);
    else if (!r.vazio() && !r.valor(0, 0).isNull()) {
        inicio->setText(DataDoBanco(r.valor(0, 0)).toString(QStringLiteral("dd/MM/yyyy")));
        fim->setText(DataDoBanco(r.valor(0, 1)).toString(QStringLiteral("dd/MM/yyyy")));
    }
}

void rotuloConsulta(QLabel* rotulo, bool ativo)
{
    // The text comes from the "textoSimples" property and is HTML-escaped because it is placed
    // inside a link.
    const QString texto = rotulo->property("textoSimples").toString();
    if (ativo) {
        rotulo->setText(QStringLiteral("<a href=\"consulta\" style=\"color:#0000ff\">%1</a>").arg(texto.toHtmlEscaped()));
        rotulo->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        rotulo->setCursor(Qt::PointingHandCursor);
    } else {
        rotulo->setText(texto);
        rotulo->setTextInteractionFlags(Qt::NoTextInteraction);
        rotulo->unsetCursor();
    }
}

Faixa faixa(QGridLayout* grade, int linha, const QString& rotulo, const char* nomeInicio, const char* nomeFim,
            bool consulta)
{
    QWidget* pai = grade->parentWidget();
    Faixa f;
    f.rotulo = new QLabel(rotulo, pai);
    // The caption is named "lbl" plus nomeInicio without its first three characters: "txtDtIni"
    // gives "lblDtIni".
    f.rotulo->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nomeInicio).mid(3));
    f.rotulo->setProperty("textoSimples", rotulo);
    rotuloConsulta(f.rotulo, consulta);
    f.inicio = new QLineEdit(pai);
    f.inicio->setObjectName(QString::fromLatin1(nomeInicio));
    f.fim = new QLineEdit(pai);
    f.fim->setObjectName(QString::fromLatin1(nomeFim));
    // Wide enough for the longest default, a fifteen-digit number.
    const int largura = f.inicio->fontMetrics().horizontalAdvance(QStringLiteral("9999999999999999")) + 16;
    f.inicio->setMinimumWidth(largura);
    f.fim->setMinimumWidth(largura);
    auto* ate = new QLabel(QStringLiteral("até"), pai);
    grade->addWidget(f.rotulo, linha, 0);
    grade->addWidget(f.inicio, linha, 1);
    grade->addWidget(ate, linha, 2, Qt::AlignCenter);
    grade->addWidget(f.fim, linha, 3);
    return f;
}

void ligaData(QLineEdit* caixa, Mensagens& mensagens, const Relogio& relogio)
{
    caixa->setMaxLength(10);
    new FiltroData(caixa);
    LigaValidaData(caixa, mensagens, relogio);
}

void completaData(QLineEdit* caixa, const Relogio& relogio)
{
    // A text that ValidaData rejects is left as typed.
    if (const auto d = ValidaData(caixa->text(), relogio.hoje()))
        caixa->setText(*d);
}

bool executa(ContextoJanela& c, const QString& arquivo, int quantas, const QStringList& formulas,
             MotorRelatorio::Destino destino)
{
    MotorRelatorio motor(c.ambiente, c.apresentacao);
    motor.LimpaFormulas(quantas);
    motor.DefineArquivo(arquivo);
    // Entry i of the list goes to slot i + 1; LimpaFormulas has already cleared quantas slots, so
    // skipped entries stay empty.
    for (int i = 0; i < formulas.size(); ++i)
        if (!formulas.at(i).isEmpty())
            motor.DefineFormula(i + 1, formulas.at(i));
    return motor.executa(destino);
}

QString razao(Ambiente& ambiente)
{
    QVariant v;
    // The result of escalar is not examined; the name is whatever v holds afterwards, empty if v
    // stays invalid.
    ambiente.banco().escalar(QStringLiteral("SELECT Razao FROM empresa"), {}, &v);
    return v.toString();
}

} // namespace quelta::relatorios::ui
