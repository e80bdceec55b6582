/*
 * Shows a prepared report one page at a time, lets the user page through it and change the zoom,
 * and prints it, saves it as PDF, RTF or CSV, or sends it by e-mail. The constructor builds the
 * toolbar and page area, then prepares the Documento from the Execucao; if that fails, m_pronto
 * stays false and every later action returns at once. Each page request goes through mostraPagina
 * to desenha, which renders the page with Pintor at the DPI from dpiAtual and keeps a few rendered
 * images keyed by page number. atualizaControles then syncs the spin box, the page total and the
 * enabled state of the navigation actions.
 */
#include "reports/ui/frmVisualizacao.h"

#include "data/Ambiente.h"
#include "reports/SaidasArquivo.h"
#include "reports/ui/Comum.h"
#include "reports/desenho/Pintor.h"
#include "reports/ui/frmEmail.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelta::relatorios {

namespace {

// Upper bound on cached page images in m_imagens; desenha evicts one entry before inserting once
// this many are held.
constexpr int ImagensGuardadas = 6;

// Shows the wait cursor for as long as an instance lives, so each scoped block that creates one
// restores the cursor on every exit path, early returns included.
class Ampulheta
{
public:
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

// Adds a toolbar action whose icon comes from the ":/icones/" resource prefix. The object name it
// sets is what atualizaControles later uses with findChild to enable or disable the navigation
// actions.
QAction* botao(QToolBar* barra, const char* nome, const char* icone, const QString& texto)
{
    QAction* a = barra->addAction(QIcon(QStringLiteral(":/icones/") + QString::fromLatin1(icone)), texto);
    a->setObjectName(QString::fromLatin1(nome));
    a->setToolTip(texto);
    return a;
}

} // namespace

frmVisualizacao::frmVisualizacao(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao,
                                 std::unique_ptr<Execucao> execucao, QPrinter* impressora, QWidget* pai)
    : QWidget(pai), m_ambiente(ambiente), m_apresentacao(apresentacao), m_execucao(std::move(execucao)),
      m_impressora(impressora)
{
    setObjectName(QStringLiteral("frmVisualizacao"));
    // The window deletes itself when closed, which also releases the owned Execucao and Documento.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_execucao->definicao().titulo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbVisualizacao"));
    barra->setIconSize(QSize(24, 24));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(botao(barra, "back", "voltar", QStringLiteral("Voltar")), &QAction::triggered, this, [this] { ui::fecha(this); });
    barra->addSeparator();
    QAction* primeira = botao(barra, "primeira", "go-first", QStringLiteral("Primeira"));
    QAction* anterior = botao(barra, "anterior", "go-previous", QStringLiteral("Anterior"));
    m_numero = new QSpinBox(barra);
    m_numero->setObjectName(QStringLiteral("txtPagina"));
    // With keyboard tracking off, the spin box emits valueChanged only when typing is confirmed or
    // the arrows are used, not on every digit typed.
    m_numero->setKeyboardTracking(false);
    m_numero->setMinimum(1);
    barra->addWidget(m_numero);
    m_total = new QLabel(barra);
    m_total->setObjectName(QStringLiteral("lblPaginas"));
    m_total->setContentsMargins(4, 0, 8, 0);
    barra->addWidget(m_total);
    QAction* proxima = botao(barra, "proxima", "go-next", QStringLiteral("Próxima"));
    QAction* ultima = botao(barra, "ultima", "go-last", QStringLiteral("Última"));
    // The four navigation buttons show only their icons; the other buttons keep the
    // text-beside-icon style set above.
    for (QAction* a : {primeira, anterior, proxima, ultima})
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barra->addSeparator();
    m_zoom = new QComboBox(barra);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    m_zoom->addItems({QStringLiteral("Página inteira"), QStringLiteral("Largura da página"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    // Index 1 is "Largura da página", so the page starts fitted to the width of the view.
    m_zoom->setCurrentIndex(1);
    barra->addWidget(m_zoom);
    barra->addSeparator();
    QAction* imprimir = botao(barra, "print", "printer I", QStringLiteral("Imprimir"));
    imprimir->setShortcut(QKeySequence::Print);
    // The three files a report can be saved as, under one button.
    QAction* salvar = botao(barra, "save", "save", QStringLiteral("Salvar"));
    auto* menuSalvar = new QMenu(this);
    menuSalvar->setObjectName(QStringLiteral("menuSalvar"));
    QAction* pdf = menuSalvar->addAction(QIcon(QStringLiteral(":/icones/save")), QStringLiteral("PDF..."));
    pdf->setObjectName(QStringLiteral("pdf"));
    QAction* rtf = menuSalvar->addAction(QIcon(QStringLiteral(":/icones/document-save-as")),
                                         QStringLiteral("Rich Text Format (RTF)..."));
    rtf->setObjectName(QStringLiteral("rtf"));
    QAction* csv = menuSalvar->addAction(QIcon(QStringLiteral(":/icones/document-save-as")),
                                         QStringLiteral("Planilha (CSV)..."));
    csv->setObjectName(QStringLiteral("csv"));
    salvar->setMenu(menuSalvar);
    // InstantPopup opens the save menu on a plain click, since the Salvar action itself has no
    // handler of its own.
    if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(salvar)))
        b->setPopupMode(QToolButton::InstantPopup);
    QAction* email = botao(barra, "email", "mail-message-new", QStringLiteral("E-mail"));
    email->setToolTip(QStringLiteral("Enviar o relatório em PDF por e-mail"));
    layout->addWidget(barra);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("areaPagina"));
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_folha = new QLabel(m_area);
    m_folha->setObjectName(QStringLiteral("folha"));
    m_folha->setContentsMargins(0, 12, 0, 12);
    m_folha->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_folha);
    // Not resizable, so the label keeps the size of its pixmap and the scroll area shows
    // scrollbars when the page is larger than the view.
    m_area->setWidgetResizable(false);
    // The viewport's resize events reach eventFilter, which redraws the fitting zooms.
    m_area->viewport()->installEventFilter(this);
    layout->addWidget(m_area, 1);

    connect(primeira, &QAction::triggered, this, [this] { mostraPagina(1); });
    connect(anterior, &QAction::triggered, this, [this] { mostraPagina(m_pagina - 1); });
    connect(proxima, &QAction::triggered, this, [this] { mostraPagina(m_pagina + 1); });
    connect(ultima, &QAction::triggered, this, [this] { mostraPagina(paginas()); });
    // The comparison skips redundant redraws; atualizaControles also blocks this signal while it
    // sets the value.
    connect(m_numero, &QSpinBox::valueChanged, this, [this](int n) {
        if (n != m_pagina)
            mostraPagina(n);
    });
    connect(m_zoom, &QComboBox::currentTextChanged, this, [this] { desenha(); });
    connect(imprimir, &QAction::triggered, this, &frmVisualizacao::imprime);
    connect(pdf, &QAction::triggered, this, [this] { salva(MotorRelatorio::Destino::Pdf); });
    connect(rtf, &QAction::triggered, this, [this] { salva(MotorRelatorio::Destino::Rtf); });
    connect(csv, &QAction::triggered, this, [this] { salva(MotorRelatorio::Destino::Csv); });
    connect(email, &QAction::triggered, this, &frmVisualizacao::enviaEmail);

    QString erro;
    {
        Ampulheta a;
        // Preparing the document counts its pages; its failure text is shown below together with
        // the report's file.
        m_documento = std::make_unique<Documento>(*m_execucao);
        m_pronto = m_documento->prepara(&erro);
    }
    if (!m_pronto) {
        m_ambiente.mensagens().mostra(QStringLiteral("Não foi possível gerar o relatório %1:\r\n%2")
                                          .arg(m_execucao->definicao().arquivo, erro),
                                      Mensagens::Icone::Erro);
        // Without a prepared document the spin box keeps its defaults and no page is drawn.
        return;
    }
    // qMax keeps the maximum at 1 even for a report with no pages, so the minimum never exceeds
    // the maximum.
    m_numero->setMaximum(qMax(1, paginas()));
    atualizaControles();
}

frmVisualizacao::~frmVisualizacao() = default;

int frmVisualizacao::paginas() const
{
    return m_documento ? m_documento->paginas() : 0;
}

double frmVisualizacao::dpiAtual() const
{
    const double tela = logicalDpiX();
    const QString z = m_zoom->currentText();
    const double largura = m_documento->largura() / 25.4;
    const double altura = m_documento->altura() / 25.4;
    const QSize vista = m_area->viewport()->size() - QSize(24, 24);
    if (z == QStringLiteral("Largura da página"))
        return qMax(20.0, vista.width() / largura);
    if (z == QStringLiteral("Página inteira"))
        return qMax(20.0, qMin(vista.width() / largura, vista.height() / altura));
    QString numero = z;
    numero.remove(QLatin1Char('%'));
    return tela * qMax(10, numero.toInt()) / 100.0;
}

void frmVisualizacao::mostraPagina(int numero)
{
    if (!m_pronto)
        return;
    // Clamps the request into 1..paginas(), so the previous and next actions and keys at either
    // end simply redraw the same page.
    m_pagina = qBound(1, numero, qMax(1, paginas()));
    desenha();
    // Each new page starts from its top.
    m_area->verticalScrollBar()->setValue(0);
}

void frmVisualizacao::defineZoom(const QString& zoom)
{
    const int i = m_zoom->findText(zoom);
    if (i >= 0)
        m_zoom->setCurrentIndex(i);
}

QString frmVisualizacao::zoom() const
{
    return m_zoom->currentText();
}

void frmVisualizacao::desenha()
{
    if (!m_pronto)
        return;
    // Multiplying by the device pixel ratio renders enough pixels for high-DPI screens. The
    // image's own ratio is set back below, so the label still shows it at its logical size.
    const double dpi = dpiAtual() * devicePixelRatioF();
    // Any change of resolution (zoom or view size) makes every cached image stale, so the whole
    // cache is dropped.
    if (qAbs(dpi - m_dpiImagens) > 0.01) {
        m_imagens.clear();
        m_dpiImagens = dpi;
    }
    if (!m_imagens.contains(m_pagina)) {
        Ampulheta a;
        Pagina p;
        QString erro;
        // On a failure the previous pixmap stays shown and the controls are not updated.
        if (!m_documento->pagina(m_pagina, &p, &erro)) {
            m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Erro);
            return;
        }
        // Drops whichever entry the hash yields first, keeping at most ImagensGuardadas images.
        if (m_imagens.size() >= ImagensGuardadas)
            m_imagens.erase(m_imagens.begin());
        QImage img = Pintor::imagem(p, dpi);
        img.setDevicePixelRatio(devicePixelRatioF());
        m_imagens.insert(m_pagina, img);
    }
    m_folha->setPixmap(QPixmap::fromImage(m_imagens.value(m_pagina)));
    m_folha->adjustSize();
    atualizaControles();
}

void frmVisualizacao::atualizaControles()
{
    // Blocks valueChanged so that setting the value here does not call back into mostraPagina.
    const QSignalBlocker b(m_numero);
    m_numero->setValue(m_pagina);
    m_total->setText(QStringLiteral("de %1").arg(paginas()));
    for (const char* nome : {"primeira", "anterior"})
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(nome)))
            a->setEnabled(m_pagina > 1);
    for (const char* nome : {"proxima", "ultima"})
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(nome)))
            a->setEnabled(m_pagina < paginas());
}

// Only the two fitting zooms depend on the view's size, and percent entries are skipped. The
// pending flag together with the zero-delay timer folds a burst of resizes into one redraw, run
// after the layout has settled.
bool frmVisualizacao::eventFilter(QObject* objeto, QEvent* evento)
{
    // The fitting zooms follow the page area's size, once the layout has set it.
    if (objeto == m_area->viewport() && evento->type() == QEvent::Resize && m_pronto &&
        !m_zoom->currentText().endsWith(QLatin1Char('%')) && !m_redesenhoPendente) {
        m_redesenhoPendente = true;
        QTimer::singleShot(0, this, [this] {
            m_redesenhoPendente = false;
            desenha();
        });
    }
    return QWidget::eventFilter(objeto, evento);
}

// Page Down and Page Up move one page; Home and End jump to the ends only with Ctrl held. Every
// other key goes to the base class.
void frmVisualizacao::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_PageDown:
        mostraPagina(m_pagina + 1);
        return;
    case Qt::Key_PageUp:
        mostraPagina(m_pagina - 1);
        return;
    case Qt::Key_Home:
        if (evento->modifiers() & Qt::ControlModifier) {
            mostraPagina(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (evento->modifiers() & Qt::ControlModifier) {
            mostraPagina(paginas());
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(evento);
}

// Without a printer from the caller, a high-resolution QPrinter is created that lives only until
// this method returns. Orientation, A4 size and document name are set before the dialog on every
// call, overriding what a shared printer held.
void frmVisualizacao::imprime()
{
    if (!m_pronto)
        return;
    std::unique_ptr<QPrinter> propria;
    QPrinter* impressora = m_impressora;
    if (!impressora) {
        propria = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora = propria.get();
    }
    impressora->setFullPage(true);
    impressora->setPageOrientation(m_execucao->definicao().paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    impressora->setPageSize(QPageSize(QPageSize::A4));
    impressora->setDocName(m_execucao->definicao().titulo);
    QPrintDialog dialogo(impressora, this);
    // Limits the range the dialog offers to the report's pages.
    dialogo.setMinMax(1, paginas());
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // All pages is the default, and is used when the dialog chose neither a page range nor the
    // current page.
    int de = 1, ate = paginas();
    if (impressora->printRange() == QPrinter::PageRange) {
        de = impressora->fromPage();
        ate = impressora->toPage();
    } else if (impressora->printRange() == QPrinter::CurrentPage) {
        de = ate = m_pagina;
    }
    QString erro;
    bool ok = false;
    {
        Ampulheta a;
        ok = Pintor::imprime(*m_documento, *impressora, &erro, de, ate);
    }
    if (!ok)
        m_ambiente.mensagens().mostra(QStringLiteral("O relatório não foi impresso: %1").arg(erro), Mensagens::Icone::Erro);
}

// Each format asks for a file with its own filter and suffix; an empty name means the user
// cancelled. PDF is written through ApresentacaoRelatorio. RTF and CSV go through QSaveFile, so an
// existing file is replaced only when commit succeeds.
void frmVisualizacao::salva(MotorRelatorio::Destino destino)
{
    if (!m_pronto)
        return;
    QString arquivo;
    if (destino == MotorRelatorio::Destino::Pdf)
        arquivo = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."), QStringLiteral("PDF (*.pdf)"),
                                                QStringLiteral("pdf"));
    else if (destino == MotorRelatorio::Destino::Rtf)
        arquivo = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."),
                                                QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("rtf"));
    else
        arquivo = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."), QStringLiteral("CSV (*.csv)"),
                                                QStringLiteral("csv"));
    if (arquivo.isEmpty())
        return;
    QString erro;
    bool ok = false;
    {
        Ampulheta a;
        if (destino == MotorRelatorio::Destino::Pdf) {
            ok = m_apresentacao.gravaPdf(*m_execucao, arquivo, &erro);
        } else {
            QSaveFile f(arquivo);
            ok = f.open(QIODevice::WriteOnly) &&
                 (destino == MotorRelatorio::Destino::Rtf ? SaidasArquivo::gravaRtf(*m_execucao, &f, &erro)
                                                           : SaidasArquivo::gravaCsv(*m_execucao, &f, &erro)) &&
                 f.commit();
            // When the writers left no text (the open or the commit failed), the file's own error
            // is reported instead.
            if (!ok && erro.isEmpty())
                erro = f.errorString();
        }
    }
    if (!ok)
        m_ambiente.mensagens().mostra(QStringLiteral("O relatório não foi gravado: %1").arg(erro), Mensagens::Icone::Erro);
}

// Nothing is sent unless the dialog is accepted. Both the result and any failure text are shown
// through Mensagens.
void frmVisualizacao::enviaEmail()
{
    if (!m_pronto)
        return;
    frmEnviaEmail dialogo(m_ambiente, m_execucao->definicao().titulo, m_apresentacao.podeConfigurarEmail(), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QString erro;
    bool ok = false;
    {
        Ampulheta a;
        ok = EnviaPorEmail(m_ambiente, m_apresentacao, *m_execucao, dialogo.pedido(), &erro);
    }
    if (ok)
        m_ambiente.mensagens().mostra(QStringLiteral("Relatório enviado por e-mail."), Mensagens::Icone::Informacao);
    else
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Erro);
}

} // namespace quelta::relatorios
