/*
 * Loads a whole zip file into memory and indexes its members by name from the central directory.
 * leDiretorio() finds the end record, then reads one directory entry per member, keeping the
 * method, both sizes and the local header offset. membro() later goes to that local header, skips
 * its own name and extra fields, and returns the stored bytes or inflates the deflated ones. All
 * fields are little-endian.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <zlib.h>

namespace quelta::teste {

// Reads the members of a zip file (an .xlsx is one) through its central
// directory: stored and deflated members, no encryption, no zip64.
class LeitorZip
{
public:
    explicit LeitorZip(const QString& arquivo)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return;
        m_dados = f.readAll();
        m_valido = leDiretorio();
    }

    bool valido() const { return m_valido; }
    QStringList nomes() const { return m_membros.keys(); }
    bool contem(const QString& nome) const { return m_membros.contains(nome); }

    // The member's bytes, or an empty array when it is missing or broken.
    QByteArray membro(const QString& nome) const
    {
        const auto it = m_membros.constFind(nome);
        if (it == m_membros.constEnd())
            return {};
        const Membro& m = *it;
        // The local header has 30 fixed bytes. Its name and extra lengths, at offsets 26 and 28,
        // can differ from the directory's, so they are read here.
        if (m.local + 30 > quint64(m_dados.size()) || u32(m.local) != 0x04034b50)
            return {};
        const quint64 inicio = m.local + 30 + u16(m.local + 26) + u16(m.local + 28);
        if (inicio + m.comprimido > quint64(m_dados.size()))
            return {};
        const QByteArray bruto = m_dados.mid(qsizetype(inicio), qsizetype(m.comprimido));
        if (m.metodo == 0)
            return bruto;
        if (m.metodo != 8)
            return {};
        QByteArray saida(qsizetype(m.tamanho), '\0');
        z_stream z = {};
        // A negative window size makes zlib expect raw deflate data with no zlib header, which is
        // how zip stores members.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return {};
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bruto.constData()));
        z.avail_in = uInt(bruto.size());
        z.next_out = reinterpret_cast<Bytef*>(saida.data());
        z.avail_out = uInt(saida.size());
        // There is a single call, into a buffer of the declared uncompressed size. Anything short
        // of Z_STREAM_END, such as data larger than tamanho, gives an empty array.
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return r == Z_STREAM_END ? saida : QByteArray();
    }

private:
    struct Membro
    {
        quint16 metodo = 0;
        quint64 comprimido = 0;
        quint64 tamanho = 0;
        quint64 local = 0;
    };

    quint16 u16(quint64 p) const
    {
        // Little-endian: bytes 0x34, 0x12 read as 0x1234.
        return quint16(uchar(m_dados[qsizetype(p)]) | uchar(m_dados[qsizetype(p + 1)]) << 8);
    }
    quint32 u32(quint64 p) const { return quint32(u16(p)) | quint32(u16(p + 2)) << 16; }

    bool leDiretorio()
    {
        // The end record alone takes 22 bytes.
        if (m_dados.size() < 22)
            return false;
        qsizetype fim = -1;
        // The end record can be followed by a comment of up to 65535 bytes, so the scan covers
        // that window. It scans backwards so that the last match is found first.
        for (qsizetype p = m_dados.size() - 22; p >= 0 && p >= m_dados.size() - 22 - 65535; --p)
            if (u32(quint64(p)) == 0x06054b50) {
                fim = p;
                break;
            }
        if (fim < 0)
            return false;
        // The entry count is at offset 10 of the end record, and the directory's start offset is
        // at offset 16.
        const quint16 total = u16(quint64(fim) + 10);
        quint64 p = u32(quint64(fim) + 16);
        for (int i = 0; i < total; ++i) {
            if (p + 46 > quint64(m_dados.size()) || u32(p) != 0x02014b50)
                return false;
            Membro m;
            m.metodo = u16(p + 10);
            m.comprimido = u32(p + 20);
            m.tamanho = u32(p + 24);
            const quint16 nome = u16(p + 28), extra = u16(p + 30), comentario = u16(p + 32);
            m.local = u32(p + 42);
            // A repeated name replaces the earlier entry, so the last one wins.
            m_membros.insert(QString::fromUtf8(m_dados.mid(qsizetype(p + 46), nome)), m);
            // An entry is 46 fixed bytes followed by its name, extra field and comment.
            p += 46 + nome + extra + comentario;
        }
        return true;
    }

    QByteArray m_dados;
    QMap<QString, Membro> m_membros;
    bool m_valido = false;
};

} // namespace quelta::teste
