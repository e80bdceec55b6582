/*
 * Builds one fixed-width text line for each stored outgoing call and appends it to the integration
 * file in the program folder. `ArquivoIntegracao::aoGravar` reads the field names from
 * ConfigIntegracao in `posicao` order and turns the call into a `ChamadaIntegracao` through
 * `valores`, which also looks up the destination's UF in tarnoml. `Integracao::linha` then joins
 * the text that `campo` gives for each name. The line is written only when it trims to exactly
 * `LarguraCampos` characters; it is padded to `LarguraLinha` and ends in CRLF. Write failures pass
 * through `falha`, which logs once until a later line is written.
 */
#include "utilities/Integracao.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace quelta {

namespace Integracao {

namespace {

// Trimmed and padded with blanks to `largura`; nothing when it does not fit.
std::optional<QString> alinha(const QString& texto, int largura, bool direita)
{
    // The text is trimmed before its width is checked, so outer blanks never make it too wide. A
    // value still too wide gives nullopt: a `ramal` of 12345 at width 4 gives no RAMAL text at
    // all, and the line's length then misses 105.
    const QString t = texto.trimmed();
    if (t.size() > largura)
        return std::nullopt;
    return direita ? t.rightJustified(largura) : t.leftJustified(largura);
}

// Only 0 to 99 are zero-padded to two digits, so 7 gives "07". Negative values and values of 100
// or more give empty text, and `seguido` turns that into an empty field.
QString doisDigitos(qint64 n)
{
    return n >= 0 && n <= 99 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString();
}

// Two characters of "HHMM" as a two-digit number; empty when they are not one.
QString parteHora(const QString& hora, int inicio)
{
    bool ok = false;
    // With "0930", start 0 reads "09" and gives "09", and start 2 reads "30". A short or
    // non-numeric `hora` fails `toInt`, so the hour or minute field is empty and the line is
    // dropped.
    const int n = hora.mid(inicio, 2).trimmed().toInt(&ok);
    return ok ? doisDigitos(n) : QString();
}

QString numeroGravado(const QVariant& v)
{
    // A null value gives empty text, which `alinha` pads to all blanks. A null `ramal` therefore
    // still fills its 8 characters.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString seguido(const QString& valor, int brancos)
{
    // An empty value also drops the trailing blanks, so the field adds nothing at all.
    return valor.isEmpty() ? QString() : valor + QString(brancos, QLatin1Char(' '));
}

} // namespace

// The type must be exactly one character. It is searched for in each entry's character set,
// case-sensitively, and the first match wins: "D" gives "DDD", "3" gives "LOC", and "d" or "DD"
// gives empty text.
QString codigoClasse(const QString& tipo)
{
    // Tested in this order: "3" belongs to the local class, as the receiving
    // systems have always been sent it.
    static const struct
    {
        const char* tipos;
        const char* codigo;
    } classes[] = {{"INAT", "DDI"}, {"1X43", "LOC"}, {"P", "ESP"},
                   {"DLR6", "DDD"}, {"5", "CEL"},    {"C", "DDC"}};
    if (tipo.size() != 1)
        return QString();
    for (const auto& c : classes)
        if (QLatin1String(c.tipos).contains(tipo.at(0)))
            return QString::fromLatin1(c.codigo);
    return QString();
}

QString campo(const QString& nome, const ChamadaIntegracao& c)
{
    const QString n = nome.trimmed();
    // The trailing blanks are added only when the value fit its width. A value that did not fit
    // gives empty text.
    auto junta = [](const std::optional<QString>& valor, int brancos) {
        return valor ? *valor + QString(brancos, QLatin1Char(' ')) : QString();
    };
    if (n == QLatin1String("RAMAL"))
        return junta(alinha(numeroGravado(c.ramal), 4, true), 4);
    if (n == QLatin1String("TRONCO"))
        return junta(alinha(numeroGravado(c.tronco).right(3), 3, true), 1);
    if (n == QLatin1String("DIA"))
        return c.data.isValid() ? seguido(doisDigitos(c.data.day()), 1) : QString();
    // The name as older databases spelled it, with the accent.
    if (n == QLatin1String("MES") || n == QStringLiteral("M\u00CAS"))
        return c.data.isValid() ? seguido(doisDigitos(c.data.month()), 1) : QString();
    // A year outside 1 to 9999 gives an empty field rather than a wider one.
    if (n == QLatin1String("ANO"))
        return c.data.isValid() && c.data.year() > 0 && c.data.year() <= 9999
                   ? QStringLiteral("%1 ").arg(c.data.year(), 4, 10, QLatin1Char('0'))
                   : QString();
    if (n == QLatin1String("HORA"))
        return seguido(parteHora(c.hora, 0), 1);
    if (n == QLatin1String("MINUTO"))
        return seguido(parteHora(c.hora, 2), 1);
    // Cutting to 17 before the width check means a long number is truncated rather than refused.
    if (n == QLatin1String("TELEFONE"))
        return junta(alinha(c.telefone.left(17), 17, true), 1);
    if (n == QLatin1String("DESTINO"))
        return junta(alinha(c.destino.left(16), 16, true), 0);
    if (n == QLatin1String("UF_DESTINO"))
        return c.uf.isNull() ? QStringLiteral("   ") : junta(alinha(c.uf.toString(), 2, false), 1);
    // With a duration of 3725 seconds, the hour is 3725 / 3600 = 1, giving "01 ". The minute is
    // 125 / 60 = 2, giving "02 ", and the second is 3725 % 60 = 5, giving "05  ". A call of 100
    // hours or more leaves the hour field empty.
    if (n == QLatin1String("HORA_DUR"))
        return seguido(doisDigitos(c.duracao / 3600), 1);
    if (n == QLatin1String("MINUTO_DUR"))
        return seguido(doisDigitos(c.duracao % 3600 / 60), 1);
    if (n == QLatin1String("SEGUN_DUR"))
        return seguido(doisDigitos(c.duracao % 60), 2);
    // CUSTO1 and CUSTO2 give the same text. A cost of zero or less becomes 13 blanks rather than a
    // figure.
    if (n == QLatin1String("CUSTO1") || n == QLatin1String("CUSTO2"))
        return c.custo > Money() ? junta(alinha(c.custo.toDisplay(2), 11, true), 2)
                                 : QString(13, QLatin1Char(' '));
    if (n == QLatin1String("TIPO"))
        return codigoClasse(c.tipo);
    return QString();
}

QString linha(const QStringList& campos, const ChamadaIntegracao& c)
{
    QString l;
    for (const QString& nome : campos)
        l += campo(nome, c);
    // The ends are trimmed before the check, so a field that begins or ends the line with blanks
    // counts against the 105.
    l = l.trimmed();
    if (l.size() != LarguraCampos)
        return QString();
    // Blanks are added to the right until the line is 146 characters.
    return l.leftJustified(LarguraLinha);
}

} // namespace Integracao

ArquivoIntegracao::ArquivoIntegracao(const Banco& banco, const ConfigAtiva& config, QString pastaPrograma,
                                     RelatorErros* erros)
    : m_banco(banco), m_config(config), m_pasta(std::move(pastaPrograma)), m_erros(erros)
{
}

QString ArquivoIntegracao::arquivo() const
{
    return QDir(m_pasta).filePath(QString::fromLatin1(Integracao::NomeArquivo));
}

ChamadaIntegracao ArquivoIntegracao::valores(const captura::ChamadaRegistrada& r) const
{
    // Blank or non-numeric text becomes a null variant, which `campo` writes as blanks of the
    // field's width.
    auto inteiro = [](const QString& texto) {
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    ChamadaIntegracao c;
    c.ramal = inteiro(r.chamada.ramal);
    c.tronco = inteiro(r.chamada.tronco);
    c.data = r.chamada.dataValor;
    c.hora = r.chamada.hora;
    c.telefone = r.chamada.telefone;
    c.destino = r.nome;
    c.duracao = r.chamada.duracao;
    c.custo = r.custoGravado;
    c.tipo = r.tipo;
    QVariant uf;
    Registros linhas;
    // `uf` stays null when the query fails or finds no row. A row whose UF is NULL becomes an
    // empty string instead.
    if (m_banco.consulta(QStringLiteral("SELECT UF FROM tarnoml WHERE NUML = ?"), {r.numl}, &linhas).ok() &&
        !linhas.vazio())
        c.uf = linhas.valor(0, 0).isNull() ? QVariant(QString()) : linhas.valor(0, 0);
    return c;
}

bool ArquivoIntegracao::aoGravar(const captura::ChamadaRegistrada& r)
{
    // Incoming calls and a switched-off flag append nothing and log nothing.
    if (!m_config.geraIntegracao || r.chamada.entrada())
        return false;
    Registros campos;
    if (const ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT CAMPO FROM ConfigIntegracao ORDER BY posicao"), {}, &campos)) {
        falha(QStringLiteral("leitura de ConfigIntegracao: ") + e.descricao);
        return false;
    }
    QStringList nomes;
    for (const QVariantList& l : campos.linhas())
        nomes << l.value(0).toString();
    const QString texto = Integracao::linha(nomes, valores(r));
    // A line rejected by `linha` is skipped without a log entry.
    if (texto.isEmpty())
        return false;
    // One byte per character, so the other system finds every field at its column.
    const QByteArray bytes = texto.toLatin1() + "\r\n";
    QFile f(arquivo());
    // Opening for append creates the file if it does not exist and keeps earlier lines.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        falha(f.errorString());
        return false;
    }
    // A short write or a failed flush counts as a failure, just as a failed open does.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        falha(f.errorString());
        return false;
    }
    f.close();
    // Clearing the flag after a success lets the next failure reach the log again.
    m_falhou = false;
    return true;
}

void ArquivoIntegracao::falha(const QString& texto)
{
    // After the first failure, later ones are silent until a line gets through.
    if (m_falhou)
        return;
    m_falhou = true;
    if (m_erros)
        m_erros->GravaLog(QStringLiteral("Arquivo de integração %1 não gravado: %2").arg(arquivo(), texto));
}

} // namespace quelta
