/*
 * Builds a window where one register report is picked from a list filled from
 * Cadastros::relatorios(), above six labelled start/end filter ranges. Picking an entry runs
 * escolhe, which enables only the ranges that report's filters name and makes their captions
 * lookup links. "Iniciar" resets five ranges to Cadastros defaults, while the special-prefix range
 * keeps what was typed. "Imprimir" and "Salvar" both go through roda, which gathers all six
 * ranges, builds formulas for the chosen report and passes them to ui::executa with the preview or
 * RTF destination.
 */
#include "reports/ui/frmRelCadastros.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::relatorios {

using Cadastros::Filtro;

frmRelCadastros::frmRelCadastros(ContextoJanela contexto, QWidget* pai) : QWidget(pai), m_c(std::move(contexto))
{
    setObjectName(QStringLiteral("frmRelCadastros"));
    setWindowTitle(QStringLiteral("Relatórios de Cadastro"));
    // Qt deletes the window when it closes, so callers must not keep its pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    QToolBar* barra = ui::barra(this, "tbRel");
    connect(ui::botao(barra, "print", "printer I", QStringLiteral("Imprimir")), &QAction::triggered, this,
            &frmRelCadastros::imprime);
    connect(ui::botao(barra, "save", "save", QStringLiteral(" Salvar")), &QAction::triggered, this,
            &frmRelCadastros::salva);
    connect(ui::botao(barra, "start", "keyboard", QStringLiteral(" Iniciar")), &QAction::triggered, this,
            &frmRelCadastros::inicia);
    layout->addWidget(barra);

    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    grade->addWidget(new QLabel(QStringLiteral("Relatório"), corpo), 0, 0);
    m_lista = new QComboBox(corpo);
    m_lista->setObjectName(QStringLiteral("cmbRelatorios"));
    for (const auto& r : Cadastros::relatorios())
        m_lista->addItem(r.nome);
    // Index -1 leaves no report chosen, so escolhido returns null and every range starts disabled.
    m_lista->setCurrentIndex(-1);
    grade->addWidget(m_lista, 0, 1, 1, 3);
    // Captions are made lookup links only when a consulta callback exists; the "Usuário" row is
    // built without the flag and never gets one.
    const bool temConsulta = bool(m_c.consulta);
    m_faixas[int(Filtro::Setor)] = ui::faixa(grade, 1, QStringLiteral("Setor:"), "txtSetorIni", "txtSetorFim", temConsulta);
    m_faixas[int(Filtro::Ramal)] = ui::faixa(grade, 2, QStringLiteral("Ramal:"), "txtRamalIni", "txtRamalFim", temConsulta);
    m_faixas[int(Filtro::Linha)] = ui::faixa(grade, 3, QStringLiteral("Linha:"), "txtLinhaIni", "txtLinhaFim", temConsulta);
    m_faixas[int(Filtro::Usuario)] = ui::faixa(grade, 4, QStringLiteral("Usuário:"), "txtUsuarioIni", "txtUsuarioFim");
    m_faixas[int(Filtro::Locais)] =
        ui::faixa(grade, 5, QStringLiteral("Prefixos Locais:"), "txtLocalIni", "txtLocalFim", temConsulta);
    m_faixas[int(Filtro::Especiais)] =
        ui::faixa(grade, 6, QStringLiteral("Prefixos Especiais:"), "txtEspecIni", "txtEspecFim", temConsulta);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layout->addWidget(corpo);
    layout->addStretch();

    // Only the sector and extension boxes select their text on entry and clean numbers; line, user
    // and prefix boxes take text as typed.
    for (Filtro f : {Filtro::Setor, Filtro::Ramal}) {
        for (QLineEdit* c : {m_faixas[int(f)].inicio, m_faixas[int(f)].fim}) {
            LigaSelecionaTexto(c);
            LigaLimpaNumero(c);
        }
    }
    // Linha alone passes true as the second argument of preencheInicio when choosing which box the
    // lookup fills.
    const struct
    {
        Filtro filtro;
        const char* titulo;
        bool vazio;
    } consultas[] = {{Filtro::Setor, "Setores", false},
                     {Filtro::Ramal, "Ramais", false},
                     {Filtro::Linha, "Linhas", true},
                     {Filtro::Locais, "Locais", false},
                     {Filtro::Especiais, "Especiais", false}};
    for (const auto& c : consultas) {
        // The range is copied into the lambda, so the handler keeps the box pointers after the
        // loop ends.
        const ui::Faixa f = m_faixas[int(c.filtro)];
        const QString titulo = QString::fromLatin1(c.titulo);
        const bool vazio = c.vazio;
        connect(f.rotulo, &QLabel::linkActivated, this, [this, f, titulo, vazio] {
            if (m_c.consulta)
                m_c.consulta(this, titulo, preencheInicio(f.inicio->text(), vazio) ? f.inicio->objectName()
                                                                                 : f.fim->objectName());
        });
    }
    // A change in the list re-enters escolhe with the index now current, which does the enabling.
    connect(m_lista, &QComboBox::currentIndexChanged, this, &frmRelCadastros::escolhe);

    // The special prefixes keep what was typed across "Iniciar".
    m_faixas[int(Filtro::Especiais)].inicio->setText(Cadastros::padraoInicio(Filtro::Especiais));
    m_faixas[int(Filtro::Especiais)].fim->setText(Cadastros::padraoFim(Filtro::Especiais));
    // The current index is already -1 here, so escolhe(-1) skips its early return and disables all
    // six rows.
    inicia();
    escolhe(-1);
    ui::posicionaAoMostrar(this);
}

const Cadastros::Relatorio* frmRelCadastros::escolhido() const
{
    // Returns null for -1 or any index past the report list.
    const int i = m_lista->currentIndex();
    return i >= 0 && i < Cadastros::relatorios().size() ? &Cadastros::relatorios().at(i) : nullptr;
}

void frmRelCadastros::escolhe(int indice)
{
    // An index other than the current one only moves the list and returns; the currentIndexChanged
    // signal then calls escolhe again with a matching index. Example: escolhe(2) with the list at
    // -1 sets index 2, the signal calls escolhe(2), and that call updates the rows.
    if (indice != m_lista->currentIndex()) {
        m_lista->setCurrentIndex(indice);
        return;
    }
    const Cadastros::Relatorio* r = escolhido();
    // Walks slots 0 to 5 as Filtro values, so each m_faixas slot must sit at the index of its
    // Filtro.
    for (int f = 0; f < 6; ++f) {
        const bool ativo = r && r->filtros.contains(Filtro(f));
        for (QWidget* w : {static_cast<QWidget*>(m_faixas[f].rotulo), static_cast<QWidget*>(m_faixas[f].inicio),
                           static_cast<QWidget*>(m_faixas[f].fim)})
            w->setEnabled(ativo);
        // A disabled caption is no link: plain grey text.
        if (Filtro(f) != Filtro::Usuario)
            ui::rotuloConsulta(m_faixas[f].rotulo, ativo && bool(m_c.consulta));
    }
}

void frmRelCadastros::inicia()
{
    // Especiais is left out so its text survives a reset.
    for (Filtro f : {Filtro::Setor, Filtro::Ramal, Filtro::Linha, Filtro::Usuario, Filtro::Locais}) {
        m_faixas[int(f)].inicio->setText(Cadastros::padraoInicio(f));
        m_faixas[int(f)].fim->setText(Cadastros::padraoFim(f));
    }
}

bool frmRelCadastros::roda(MotorRelatorio::Destino destino)
{
    const Cadastros::Relatorio* r = escolhido();
    // With no report chosen nothing runs and the caller gets false.
    if (!r)
        return false;
    QHash<Filtro, QPair<QString, QString>> valores;
    // Disabled ranges are sent too; every Filtro gets an entry.
    for (int f = 0; f < 6; ++f)
        valores.insert(Filtro(f), {m_faixas[f].inicio->text(), m_faixas[f].fim->text()});
    return ui::executa(m_c, r->arquivo, Cadastros::Slots, Cadastros::formulas(ui::razao(m_c.ambiente), *r, valores),
                       destino);
}

bool frmRelCadastros::imprime()
{
    // Janela is the preview destination.
    return roda(MotorRelatorio::Destino::Janela);
}

bool frmRelCadastros::salva()
{
    // Rtf writes the report to a file instead of previewing it.
    return roda(MotorRelatorio::Destino::Rtf);
}

} // namespace quelta::relatorios
