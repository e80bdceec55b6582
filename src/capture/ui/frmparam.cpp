/*
 * IDC settings dialog: three right-aligned numeric boxes, each framed in its own group, filled
 * from ParametrosIdc::carrega and sent back through ParametrosIdc::salva. salva names the field it
 * rejected, and the dialog moves focus to that box; the dialog closes only when the save reports
 * that it wrote.
 */
#include "capture/ui/frmparam.h"

#include "data/ui/Edicao.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::captura {

namespace {

// Adds one framed group holding a single right-aligned line edit to the layout; every box gets the
// same two editing helpers from Edicao.
QLineEdit* caixa(QWidget* janela, QVBoxLayout* layout, const QString& titulo, const char* nome)
{
    auto* grupo = new QGroupBox(titulo, janela);
    auto* l = new QHBoxLayout(grupo);
    auto* c = new QLineEdit(grupo);
    c->setObjectName(QString::fromLatin1(nome));
    c->setAlignment(Qt::AlignRight);
    LigaSelecionaTexto(c);
    LigaLimpaNumero(c);
    l->addWidget(c);
    layout->addWidget(grupo);
    return c;
}

} // namespace

frmparam::frmparam(Banco& banco, Mensagens& mensagens, RelatorErros& erros, QWidget* pai)
    : QDialog(pai), m_logica(banco, mensagens, erros)
{
    setObjectName(QStringLiteral("frmparam"));
    setWindowTitle(QStringLiteral("Configuração Idc"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(voltar, &QAction::triggered, this, &QDialog::reject);
    auto* gravar = barra->addAction(QIcon(QStringLiteral(":/icones/diskette I")), QStringLiteral("Gravar"));
    gravar->setObjectName(QStringLiteral("save"));
    connect(gravar, &QAction::triggered, this, [this] {
        if (salva())
            accept();
    });
    layout->addWidget(barra);
    m_tempo = caixa(this, layout, QStringLiteral("Tempo mínimo para tarifação:"), "txtTempo");
    m_ddd = caixa(this, layout, QStringLiteral("DDD onde está instalado:"), "txtDdd");
    m_linhas = caixa(this, layout, QStringLiteral("Número de Linhas IDC:"), "txtLinhas");
    // The line count box accepts at most ParametrosIdc::MaximoLinhas characters.
    m_linhas->setMaxLength(ParametrosIdc::MaximoLinhas);
    layout->addStretch();

    const ValoresIdc v = m_logica.carrega();
    m_tempo->setText(v.mintmp);
    m_ddd->setText(v.dddlocal);
    m_linhas->setText(v.nlidc);
    setMinimumWidth(320);
}

bool frmparam::salva()
{
    // Starts false, so the dialog stays open unless ParametrosIdc::salva sets it.
    bool gravado = false;
    const ParametrosIdc::Campo campo =
        m_logica.salva({m_tempo->text(), m_ddd->text(), m_linhas->text()}, &gravado);
    // Maps the named field to its box; for example Ddd focuses m_ddd, and any other value gives
    // null, which leaves focus where it is.
    QLineEdit* foco = campo == ParametrosIdc::Campo::Tempo    ? m_tempo
                      : campo == ParametrosIdc::Campo::Ddd    ? m_ddd
                      : campo == ParametrosIdc::Campo::Linhas ? m_linhas
                                                              : nullptr;
    if (foco)
        foco->setFocus();
    // Success comes from gravado alone, not from whether a field was named.
    return gravado;
}

} // namespace quelta::captura
