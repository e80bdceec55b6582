#pragma once

#include "data/Banco.h"
#include "data/Mensagens.h"
#include "data/TrataErro.h"

#include <QString>

namespace quelta::captura {

// The three caller-ID settings of config, as their boxes show them.
struct ValoresIdc
{
    QString mintmp; // minimum call time, seconds
    QString dddlocal;
    QString nlidc; // lines of the unit, at most 2 digits
};

// The caller-ID settings window's logic ("Configuração Idc").
class ParametrosIdc
{
public:
    enum class Campo
    {
        Nenhum,
        Tempo,
        Ddd,
        Linhas
    };

    ParametrosIdc(Banco& banco, Mensagens& mensagens, RelatorErros& erros)
        : m_banco(banco), m_mensagens(mensagens), m_erros(erros)
    {
    }

    // The stored values; empty texts for nulls or a missing row.
    ValoresIdc carrega();
    // Checks in box order, then writes the three values. Returns the box
    // that needs the focus (Nenhum when saved or after a database message);
    // `gravado` tells whether the row was written.
    Campo salva(const ValoresIdc& valores, bool* gravado = nullptr);

    static constexpr int MaximoLinhas = 2;

private:
    Banco& m_banco;
    Mensagens& m_mensagens;
    RelatorErros& m_erros;
};

} // namespace quelta::captura
