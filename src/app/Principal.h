#pragma once

#include "data/ErroBanco.h"
#include "data/Twips.h"

#include <QString>

namespace quelta {

class Banco;

// Rules of the main window that need no screen.
namespace Principal {

// "Quelta - Bilvora de Chamadas / Versão - 1.4f"
QString titulo();

// Status bar panel widths in twips.
inline constexpr int LarguraPainel1 = 2500;
inline constexpr int LarguraPainel2 = 7850;
inline constexpr int LarguraPainel3 = 1500;

// What the "sair" button does: ask like "&Sair" for a collector whose port
// opened, otherwise close the capture log and end at once.
enum class Saida
{
    Confirmar,
    Imediata
};
Saida botaoSair(bool coletor, bool erroPorta);

// Our own web site and its contact page.
inline const QString EnderecoSite = QStringLiteral("https://www.quelta.com.br");
inline const QString EnderecoContato = QStringLiteral("https://www.quelta.com.br/contato");
// The help file of the program folder.
inline const QString ArquivoAjuda = QStringLiteral("indice.htm");

} // namespace Principal

// Company data read at start: the tariff engine's origin and national carrier.
struct DadosEmpresa
{
    bool existe = false;
    QString razao;
    int numl = 0;
    QString estado;
    QString prestadoraNacional = QStringLiteral("21");
};

ErroBanco LeEmpresa(const Banco& banco, DadosEmpresa* saida);

} // namespace quelta
