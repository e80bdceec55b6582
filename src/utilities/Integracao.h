#pragma once

#include "capture/ChamadaRegistrada.h"
#include "capture/ConfigAtiva.h"
#include "data/Banco.h"
#include "data/Money.h"
#include "data/TrataErro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quelta {

// The values of one stored outgoing call that the integration line is made
// of, as the row holds them (extension and trunk are whole numbers there).
struct ChamadaIntegracao
{
    QVariant ramal;  // null when the record had none
    QVariant tronco; // null when the layout has no trunk
    QDate data;
    QString hora; // "HHMM"
    QString telefone;
    QString destino;
    QVariant uf; // of the destination's locality; null when tarnoml has no such row
    qint64 duracao = 0;
    Money custo;
    QString tipo;
};

// The fixed-width line another system (billing, front office) picks up from
// "integra.txt": fields in the order of ConfigIntegracao, each of a fixed width.
namespace Integracao {

inline constexpr int LarguraCampos = 105; // all sixteen fields once, blanks at the ends trimmed
inline constexpr int LarguraLinha = 146;
inline constexpr const char* NomeArquivo = "integra.txt";

// "DDI", "LOC", "ESP", "DDD", "CEL", "DDC"; empty for any other type.
QString codigoClasse(const QString& tipo);
// The text one field adds: empty for an unknown name or a value wider than its field.
QString campo(const QString& nome, const ChamadaIntegracao& c);
// The 146-character line, or empty when the fields do not make exactly 105
// characters once trimmed (a field missing, repeated or left blank at an end).
QString linha(const QStringList& campos, const ChamadaIntegracao& c);

} // namespace Integracao

// Appends the line of each stored outgoing call to "integra.txt" in the
// program folder while the running integration flag is on. The field order is
// read for every call, so a saved order takes effect with the next one. A
// file that cannot be written never costs the call: the failure goes to the
// program log once, and again only after a line got through.
class ArquivoIntegracao
{
public:
    ArquivoIntegracao(const Banco& banco, const ConfigAtiva& config, QString pastaPrograma,
                      RelatorErros* erros = nullptr);

    // True when a line was appended.
    bool aoGravar(const captura::ChamadaRegistrada& r);
    QString arquivo() const;

    // The row's values as stored (the state read from tarnoml).
    ChamadaIntegracao valores(const captura::ChamadaRegistrada& r) const;

private:
    void falha(const QString& texto);

    const Banco& m_banco;
    const ConfigAtiva& m_config;
    QString m_pasta;
    RelatorErros* m_erros;
    bool m_falhou = false;
};

} // namespace quelta
