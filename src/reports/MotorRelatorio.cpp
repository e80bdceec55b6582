/*
 * Drives a report run for the windows. Callers fill numbered formula slots and name a report file.
 * executa then turns the slots into named values, prepares an Execucao against the database and
 * sends it to the preview, a file writer, the PDF painter or e-mail. On every failure path the
 * busy pointer is released before the message is shown through Mensagens. The anonymous Ocupado
 * guard ties the busy pointer to a scope, and executa drops and retakes it around user
 * interaction.
 */
#include "reports/MotorRelatorio.h"

#include "data/Ambiente.h"
#include "reports/SaidasArquivo.h"
#include "utilities/Email.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace quelta::relatorios {

namespace {

// The busy pointer from the start of a run until it is handed over.
class Ocupado
{
public:
    // The busy pointer is on for as long as the guard lives; copying is deleted so one guard
    // switches it off exactly once.
    explicit Ocupado(Mensagens& m) : m_m(m) { m_m.ocupado(true); }
    ~Ocupado() { m_m.ocupado(false); }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

private:
    Mensagens& m_m;
};

} // namespace

const QString MotorRelatorio::TextoInexistente =
    QStringLiteral("O relatório não exite. Avise responsavel pelo sistema.");

MotorRelatorio::MotorRelatorio(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao)
    : m_ambiente(ambiente), m_apresentacao(apresentacao)
{
}

// Removes slots 1 through ate; slot 0 and slots above ate stay, and an ate of 0 or less removes
// nothing.
void MotorRelatorio::LimpaFormulas(int ate)
{
    for (int i = 1; i <= ate; ++i)
        m_formulas.remove(i);
}

void MotorRelatorio::DefineArquivo(const QString& nome)
{
    QString n = nome;
    // Every leading slash or backslash is stripped, so "\rp_det_extrat.rpt" and
    // "//rp_det_extrat.rpt" both become "rp_det_extrat.rpt" before being joined to the data
    // folder.
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    m_arquivo = m_ambiente.arquivoDados(n);
}

void MotorRelatorio::DefineFormula(int slot, const QString& texto)
{
    // insert replaces any text the slot already had.
    m_formulas.insert(slot, texto);
}

QString MotorRelatorio::formulaTexto(const QString& nome, const QString& valor)
{
    // formulaTexto("Cliente", "D'Ávila") gives Cliente='D'Ávila'; inner apostrophes are left as
    // they are because leFormula removes only the outer pair.
    return nome + QStringLiteral("='") + valor + QLatin1Char('\'');
}

QString MotorRelatorio::formulaNumero(const QString& nome, const QString& valor)
{
    return nome + QLatin1Char('=') + valor;
}

bool MotorRelatorio::leFormula(const QString& texto, QString* nome, QString* valor)
{
    const int igual = texto.indexOf(QLatin1Char('='));
    // An igual of -1 means there is no '=', and 0 means the name before it is empty; both are
    // rejected. A name made only of spaces is caught by the isEmpty check at the end.
    if (igual <= 0)
        return false;
    *nome = texto.left(igual).trimmed();
    // Only the text after the first '=' is the value: "Obs=a=b" gives name "Obs" and value "a=b",
    // and "Valor=12" keeps "12" as it is.
    QString v = texto.mid(igual + 1);
    // Only the outer apostrophes delimit: a name like D'Ávila stays whole.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    *valor = v;
    return !nome->isEmpty();
}

QHash<QString, QString> MotorRelatorio::valores() const
{
    QHash<QString, QString> v;
    // QMap walks the slots in ascending order and QHash::insert replaces, so when two slots use
    // the same name the higher-numbered slot wins; slots that do not parse are skipped.
    for (const QString& f : m_formulas) {
        QString nome, valor;
        if (leFormula(f, &nome, &valor))
            v.insert(nome, valor);
    }
    return v;
}

std::unique_ptr<Execucao> MotorRelatorio::prepara(QString* erro)
{
    QHash<QString, QString> v = valores();
    bool temTitulo = false;
    // The comparison is case-insensitive, so a slot named "TITULO" also counts and stops the
    // lookup below.
    for (auto it = v.begin(); it != v.end(); ++it)
        temTitulo = temTitulo || it.key().compare(QLatin1String("Titulo"), Qt::CaseInsensitive) == 0;
    // The company name heads every report; a run that did not set it still gets it.
    if (!temTitulo) {
        QVariant razao;
        // If the query fails, the run goes ahead without a title instead of failing.
        if (m_ambiente.banco().escalar(QStringLiteral("SELECT Razao FROM empresa"), {}, &razao).ok())
            v.insert(QStringLiteral("Titulo"), razao.toString());
    }
    return Execucao::prepara(m_ambiente.banco(), m_arquivo, v, m_ambiente.relogio().agora(), erro);
}

bool MotorRelatorio::executa(Destino destino, const QString& arquivoSaida, const PedidoEmail* email)
{
    Mensagens& mensagens = m_ambiente.mensagens();
    // Held through a unique_ptr so each branch can release it before a message or dialog and,
    // after a save dialog, take it again.
    std::unique_ptr<Ocupado> ocupado = std::make_unique<Ocupado>(mensagens);
    // Checked before preparing, so a missing file gives the fixed TextoInexistente message under
    // its path instead of a preparation error.
    if (!QFileInfo(m_arquivo).isFile()) {
        ocupado.reset();
        mensagens.mostra(m_arquivo + QStringLiteral("\r\n") + TextoInexistente, Mensagens::Icone::Exclamacao);
        return false;
    }
    QString erro;
    std::unique_ptr<Execucao> execucao = prepara(&erro);
    if (!execucao) {
        ocupado.reset();
        mensagens.mostra(QStringLiteral("Não foi possível gerar o relatório %1:\r\n%2").arg(m_arquivo, erro),
                         Mensagens::Icone::Erro);
        return false;
    }
    if (destino == Destino::Janela) {
        ocupado.reset();
        m_apresentacao.visualiza(std::move(execucao));
        return true;
    }
    if (destino == Destino::Email) {
        if (!email) {
            ocupado.reset();
            mensagens.mostra(QStringLiteral("Informe o destinatário do e-mail."), Mensagens::Icone::Erro);
            return false;
        }
        // The busy pointer stays on while the PDF is painted and sent, and is released before any
        // error is shown.
        const bool ok = EnviaPorEmail(m_ambiente, m_apresentacao, *execucao, *email, &erro);
        ocupado.reset();
        if (!ok)
            mensagens.mostra(erro, Mensagens::Icone::Erro);
        return ok;
    }
    QString saida = arquivoSaida;
    // A given arquivoSaida skips the dialog entirely.
    if (saida.isEmpty()) {
        // The dialog is the user's: no busy pointer over it.
        ocupado.reset();
        if (destino == Destino::Rtf)
            saida = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."),
                                                  QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("rtf"));
        else if (destino == Destino::Pdf)
            saida = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."),
                                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        else
            saida = m_apresentacao.escolheArquivo(QStringLiteral("Salvar relatório..."),
                                                  QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
        // A cancelled dialog returns false with no message, and the busy pointer stays off.
        if (saida.isEmpty())
            return false;
        // Turned back on for the write itself.
        ocupado = std::make_unique<Ocupado>(mensagens);
    }
    const bool ok = grava(destino, *execucao, saida, &erro);
    ocupado.reset();
    if (!ok)
        mensagens.mostra(QStringLiteral("Não foi possível gerar o relatório %1:\r\n%2").arg(m_arquivo, erro),
                         Mensagens::Icone::Erro);
    return ok;
}

bool MotorRelatorio::grava(Destino destino, Execucao& execucao, const QString& arquivo, QString* erro)
{
    // PDF goes through the presentation object; only RTF and CSV are written here.
    if (destino == Destino::Pdf)
        return m_apresentacao.gravaPdf(execucao, arquivo, erro);
    // QSaveFile writes to a temporary file and replaces arquivo only on commit. A failed RTF or
    // CSV write therefore leaves any earlier file untouched, and returning without commit discards
    // the temporary file.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("não foi possível criar %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    const bool ok = destino == Destino::Rtf ? SaidasArquivo::gravaRtf(execucao, &f, erro)
                                             : SaidasArquivo::gravaCsv(execucao, &f, erro);
    // The writer has already filled erro.
    if (!ok)
        return false;
    if (!f.commit()) {
        *erro = QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    return true;
}

bool EnviaPorEmail(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao, Execucao& execucao,
                   const PedidoEmail& pedido, QString* erro)
{
    ConfiguracaoEmail cfg;
    // The mail settings are read from the program folder; le fills erro when it fails.
    if (!ConfiguracaoEmail::le(ambiente.pastaPrograma(), &cfg, erro))
        return false;
    if (!cfg.configurada()) {
        *erro = QStringLiteral("O servidor de e-mail não está configurado.");
        return false;
    }
    // The temporary folder and the PDF inside it are removed when pasta goes out of scope; f is
    // declared after it, so the file is closed before the folder is deleted.
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        *erro = QStringLiteral("Não foi possível criar uma pasta temporária para o relatório.");
        return false;
    }
    // completeBaseName keeps everything before the last dot: "rp_det_extrat.rpt" gives
    // "rp_det_extrat.pdf", which is also the attachment's name.
    const QString nome = QFileInfo(execucao.definicao().arquivo).completeBaseName() + QStringLiteral(".pdf");
    const QString pdf = pasta.filePath(nome);
    if (!apresentacao.gravaPdf(execucao, pdf, erro))
        return false;
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível ler o relatório gerado: %1").arg(f.errorString());
        return false;
    }
    MensagemEmail m;
    m.para = EnvioEmail::enderecos(pedido.para);
    m.copia = EnvioEmail::enderecos(pedido.copia);
    m.assunto = pedido.assunto;
    m.texto = pedido.texto;
    // The whole PDF is read into memory as the attachment, so sending does not depend on the
    // temporary file.
    m.anexos.append({nome, QStringLiteral("application/pdf"), f.readAll()});
    return EnvioEmail(cfg).envia(m, erro, ambiente.relogio().agora());
}

} // namespace quelta::relatorios
