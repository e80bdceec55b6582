#pragma once

#include "reports/MotorRelatorio.h"
#include "reports/Pagina.h"

#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace quelta::relatorios {

class Documento;

// Draws laid-out pages with QPainter: on the preview's images, on a PDF file,
// on a printer. Needs a QGuiApplication (the command line runs one offscreen).
namespace Pintor {

// Paints `pagina` with its top left corner at the painter's origin; the
// painter's device must report its real resolution, so fonts keep their size.
void pinta(QPainter& pintor, const Pagina& pagina);
// The page as an image of `dpi` dots per inch.
QImage imagem(const Pagina& pagina, double dpi);
// Every page of `documento` on a paged device (PDF writer, printer), pages
// `de` to `ate` (0 for the last).
bool imprime(Documento& documento, QPagedPaintDevice& dispositivo, QString* erro, int de = 1, int ate = 0);
// The whole report to a PDF file, written beside it and moved in place at the end.
bool gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro);

} // namespace Pintor

// The engine's front end where there is no screen: files only.
class ApresentacaoArquivos : public ApresentacaoRelatorio
{
public:
    void visualiza(std::unique_ptr<Execucao>) override {}
    QString escolheArquivo(const QString&, const QString&, const QString&) override { return QString(); }
    bool gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro) override
    {
        return Pintor::gravaPdf(execucao, arquivo, erro);
    }
};

} // namespace quelta::relatorios
