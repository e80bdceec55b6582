/*
 * Opens an .xlsx through LeitorZip and reads only three kinds of parts: the shared strings, the
 * first worksheet and every chart. The shared string list is built first, because sheet cells of
 * type "s" hold only an index into it. If a part is missing, the zip returns empty bytes, so its
 * reader ends at once and adds nothing.
 */
#pragma once

#include "support/LeitorZip.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace quelta::teste {

// The first sheet of an .xlsx as cells ("A1" -> text of the value, shared
// strings resolved; numbers as written) and its chart parts as XML text.
class LeitorXlsx
{
public:
    struct Celula
    {
        QString valor;
        bool numero = false;
    };

    explicit LeitorXlsx(const QString& arquivo) : m_zip(arquivo)
    {
        if (!m_zip.valido())
            return;
        QStringList compartilhados;
        QXmlStreamReader ss(m_zip.membro(QStringLiteral("xl/sharedStrings.xml")));
        QString atual;
        // Each si item joins all of its t runs, so text with several formatted runs becomes one
        // string.
        while (!ss.atEnd()) {
            ss.readNext();
            if (ss.isStartElement() && ss.name() == QLatin1String("si"))
                atual.clear();
            else if (ss.isStartElement() && ss.name() == QLatin1String("t"))
                atual += ss.readElementText();
            else if (ss.isEndElement() && ss.name() == QLatin1String("si"))
                compartilhados << atual;
        }
        QXmlStreamReader f(m_zip.membro(QStringLiteral("xl/worksheets/sheet1.xml")));
        QString ref, tipo;
        while (!f.atEnd()) {
            f.readNext();
            if (f.isStartElement() && f.name() == QLatin1String("c")) {
                ref = f.attributes().value(QLatin1String("r")).toString();
                // The type of the latest c stays in effect for the v that follows. A c without a v
                // never enters the map.
                tipo = f.attributes().value(QLatin1String("t")).toString();
            } else if (f.isStartElement() && f.name() == QLatin1String("v")) {
                const QString v = f.readElementText();
                // An index outside the list yields an empty text. Any type other than "s" is kept
                // as written and marked as a number.
                if (tipo == QLatin1String("s"))
                    m_celulas.insert(ref, {compartilhados.value(v.toInt()), false});
                else
                    m_celulas.insert(ref, {v, true});
            }
        }
        // nomes() comes sorted from a QMap, so chart10 comes before chart2.
        for (const QString& nome : m_zip.nomes())
            if (nome.startsWith(QLatin1String("xl/charts/chart")))
                m_graficos << QString::fromUtf8(m_zip.membro(nome));
        // The sheet counts as readable only if at least one cell had a value.
        m_valido = !m_celulas.isEmpty();
    }

    bool valido() const { return m_valido; }
    const QMap<QString, Celula>& celulas() const { return m_celulas; }
    // For a missing cell, texto() gives an empty text, numero() gives false and valor() gives 0.
    QString texto(const QString& ref) const { return m_celulas.value(ref).valor; }
    bool numero(const QString& ref) const { return m_celulas.value(ref).numero; }
    double valor(const QString& ref) const { return m_celulas.value(ref).valor.toDouble(); }
    const QStringList& graficos() const { return m_graficos; }

    // The formulas (<c:f>) of a chart part, in order.
    static QStringList formulas(const QString& grafico)
    {
        QStringList r;
        static const QRegularExpression re(QStringLiteral("<c:f>([^<]*)</c:f>"));
        for (auto it = re.globalMatch(grafico); it.hasNext();)
            r << it.next().captured(1).replace(QLatin1String("&apos;"), QLatin1String("'"));
        return r;
    }

private:
    LeitorZip m_zip;
    QMap<QString, Celula> m_celulas;
    QStringList m_graficos;
    bool m_valido = false;
};

} // namespace quelta::teste
