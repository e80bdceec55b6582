#pragma once

#include "reports/Execucao.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <memory>

namespace quelta {
class Ambiente;
}

namespace quelta::relatorios {

// What the front end does for the engine: the preview window, the save
// dialog and the PDF painter (which needs the GUI library).
class ApresentacaoRelatorio
{
public:
    virtual ~ApresentacaoRelatorio() = default;
    // Shows the preview of the run, which it takes over.
    virtual void visualiza(std::unique_ptr<Execucao> execucao) = 0;
    // The save dialog; an empty name when the user cancelled.
    virtual QString escolheArquivo(const QString& titulo, const QString& filtro, const QString& extensao) = 0;
    virtual bool gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro) = 0;
    // Whether the user may change the program folder's mail server.
    virtual bool podeConfigurarEmail() const { return true; }
};

// What an e-mailed report carries besides its PDF: address lists as typed
// (separated by ';' or ','), subject and message.
struct PedidoEmail
{
    QString para;
    QString copia;
    QString assunto;
    QString texto;
};

// Sends a prepared run as a PDF attachment through the program folder's
// SMTP settings; false with the reason in `erro`.
bool EnviaPorEmail(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao, Execucao& execucao,
                   const PedidoEmail& pedido, QString* erro);

// The report engine as the windows use it: numbered formula slots holding
// "Nome='texto'" or "Nome=número", a report file in the data folder, and a
// destination. Every value reaches the query as a bound parameter.
class MotorRelatorio
{
public:
    enum class Destino
    {
        Janela,
        Rtf,
        Pdf,
        Csv,
        Email
    };

    MotorRelatorio(Ambiente& ambiente, ApresentacaoRelatorio& apresentacao);

    static const QString TextoInexistente; // "O relatório não exite. Avise responsavel pelo sistema."

    // Empties slots 1 to `ate`, so nothing of an earlier run remains.
    void LimpaFormulas(int ate);
    // The report file: data folder + "/" + name ("rp_det_extrat.rpt"; a leading "\" is dropped).
    void DefineArquivo(const QString& nome);
    void DefineFormula(int slot, const QString& texto);
    QString formula(int slot) const { return m_formulas.value(slot); }
    const QString& arquivo() const { return m_arquivo; }
    // The named values the slots hold, apostrophes taken off.
    QHash<QString, QString> valores() const;

    static QString formulaTexto(const QString& nome, const QString& valor);
    static QString formulaNumero(const QString& nome, const QString& valor);
    // "Nome='valor'" -> ("Nome", "valor"); false when the text has no "=".
    static bool leFormula(const QString& texto, QString* nome, QString* valor);

    // Runs the report. Files are asked for with the save dialog unless
    // `arquivoSaida` is given; the e-mail destination needs `email`. False
    // when it did not run (the user was told, or cancelled the dialog).
    bool executa(Destino destino, const QString& arquivoSaida = QString(), const PedidoEmail* email = nullptr);

    // A run prepared without a destination (the preview's own exports, tests).
    std::unique_ptr<Execucao> prepara(QString* erro);

private:
    bool grava(Destino destino, Execucao& execucao, const QString& arquivo, QString* erro);

    Ambiente& m_ambiente;
    ApresentacaoRelatorio& m_apresentacao;
    QString m_arquivo;
    QMap<int, QString> m_formulas;
};

} // namespace quelta::relatorios
