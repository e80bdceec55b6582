/*
 * Decodes a PNG file into a flat byte array of unfiltered pixels. The constructor walks the
 * chunks, taking size and format from IHDR and joining every IDAT body. It accepts only 8-bit,
 * non-interlaced RGB or RGBA images with a positive size. It inflates the joined data into
 * scanlines that each start with a filter byte, then undoes each filter row by row into m_pixels.
 * Every other member reads m_pixels, so it only means something once valido() is true.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>

#include <cstdlib>

#include <zlib.h>

namespace quelta::teste {

// Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what Qt writes) with zlib,
// so core tests can look at a picture without linking a GUI library.
class LeitorPng
{
public:
    explicit LeitorPng(const QString& arquivo)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray d = f.readAll();
        if (!d.startsWith("\x89PNG\r\n\x1a\n"))
            return;
        QByteArray idat;
        int bits = 0, cor = -1, entrelacado = 0;
        // Each chunk is a big-endian length, a four-byte type, the body and a four-byte CRC, so
        // the next chunk starts 12 + n bytes on. The CRC is skipped over; the loop starts after
        // the 8-byte signature.
        for (qsizetype p = 8; p + 12 <= d.size();) {
            const quint32 n = u32(d, p);
            const QByteArray tipo = d.mid(p + 4, 4);
            const QByteArray corpo = d.mid(p + 8, qsizetype(n));
            if (tipo == "IHDR") {
                m_largura = int(u32(corpo, 0));
                m_altura = int(u32(corpo, 4));
                bits = uchar(corpo[8]);
                cor = uchar(corpo[9]);
                entrelacado = uchar(corpo[12]);
            } else if (tipo == "IDAT") {
                // An image may split its compressed stream over several IDAT chunks, and only
                // their concatenation inflates.
                idat += corpo;
            }
            p += 12 + qsizetype(n);
        }
        if (bits != 8 || (cor != 2 && cor != 6) || entrelacado != 0 || m_largura <= 0 || m_altura <= 0)
            return;
        m_canais = cor == 6 ? 4 : 3;
        const qsizetype linha = qsizetype(m_largura) * m_canais;
        // Each row is a filter byte plus width × channels bytes. For example, a 3-pixel-wide RGBA
        // image with 2 rows needs 2 × (12 + 1) = 26 bytes. The inflated size must match this
        // exactly.
        QByteArray bruto(qsizetype(m_altura) * (linha + 1), '\0');
        uLongf tamanho = uLongf(bruto.size());
        if (uncompress(reinterpret_cast<Bytef*>(bruto.data()), &tamanho,
                       reinterpret_cast<const Bytef*>(idat.constData()), uLong(idat.size())) != Z_OK ||
            tamanho != uLongf(bruto.size()))
            return;
        m_pixels = QByteArray(qsizetype(m_altura) * linha, '\0');
        for (int y = 0; y < m_altura; ++y) {
            const uchar filtro = uchar(bruto[y * (linha + 1)]);
            for (qsizetype x = 0; x < linha; ++x) {
                // a, b and c are the same channel in the pixel to the left, above and above-left,
                // or 0 off the edge. Rows and bytes are filled in order, so px() always reads
                // values that are already unfiltered.
                const int a = x >= m_canais ? px(y, x - m_canais) : 0;
                const int b = y > 0 ? px(y - 1, x) : 0;
                const int c = x >= m_canais && y > 0 ? px(y - 1, x - m_canais) : 0;
                int v = uchar(bruto[y * (linha + 1) + 1 + x]);
                switch (filtro) {
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    // This is an integer average that rounds down: a = 5 and b = 8 add 6.
                    v += (a + b) / 2;
                    break;
                case 4: {
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    // Paeth adds whichever of a, b, c is nearest to a + b − c, with ties going to
                    // a and then b.
                    v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    break;
                }
                // The sum wraps modulo 256: 200 + 100 stores 44.
                m_pixels[y * linha + x] = char(v & 0xff);
            }
        }
        m_valido = true;
    }

    bool valido() const { return m_valido; }
    int largura() const { return m_largura; }
    int altura() const { return m_altura; }
    // 0xRRGGBB
    quint32 pixel(int x, int y) const
    {
        // The pixel's first byte is at (y × width + x) × channels. For example, x = 1 and y = 2 in
        // a 3-wide RGBA image gives 28. Alpha, when present, is not read, and coordinates are not
        // checked.
        const qsizetype i = (qsizetype(y) * m_largura + x) * m_canais;
        return quint32(uchar(m_pixels[i])) << 16 | quint32(uchar(m_pixels[i + 1])) << 8 |
               uchar(m_pixels[i + 2]);
    }
    // This is the set of distinct colours. Because pixel() drops alpha, pixels that differ only in
    // alpha count once.
    QSet<quint32> cores() const
    {
        QSet<quint32> r;
        for (int y = 0; y < m_altura; ++y)
            for (int x = 0; x < m_largura; ++x)
                r.insert(pixel(x, y));
        return r;
    }

private:
    static quint32 u32(const QByteArray& d, qsizetype p)
    {
        return quint32(uchar(d[p])) << 24 | quint32(uchar(d[p + 1])) << 16 | quint32(uchar(d[p + 2])) << 8 |
               uchar(d[p + 3]);
    }
    int px(int y, qsizetype x) const { return uchar(m_pixels[qsizetype(y) * m_largura * m_canais + x]); }

    QByteArray m_pixels;
    int m_largura = 0, m_altura = 0, m_canais = 0;
    bool m_valido = false;
};

} // namespace quelta::teste
