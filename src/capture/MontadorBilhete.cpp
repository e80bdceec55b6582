/*
 * Turns the PABX byte stream into lines and hands each usable line to the CortadorBilhete, then to
 * the destination. RecebeCaracter is a two-state machine. Between lines, end-of-line codes are
 * skipped and the first other code starts a line. Inside a line, codes accumulate up to
 * limiteLinha until an end code closes the line. A closed line is dropped if it was overlong (with
 * one warning per run) or has 29 characters or fewer. Otherwise processaLinha checks the
 * eliminated texts and the header flag before cutting the call.
 */
#include "capture/MontadorBilhete.h"

#include "capture/TextoBilhete.h"

#include <algorithm>

namespace quelta {

namespace {
// A line must be longer than this to be a call record.
constexpr int TamanhoMinimoExcluido = 29;
} // namespace

MontadorBilhete::MontadorBilhete(const ConfigAtiva& config, const Banco* banco, DestinoChamada& destino,
                                 const Relogio& relogio)
    : m_config(config), m_cortador(config, banco, relogio), m_destino(destino)
{
}

// 160 (the Latin-1 no-break space) becomes a blank before the range test. Control codes and codes
// 125 to 255 are refused unless they are one of the two configured end codes.
bool MontadorBilhete::CaracterValido(unsigned char& codigo, int final1, int final2)
{
    if (codigo == 160)
        codigo = ' ';
    return (codigo >= 32 && codigo <= 124) || codigo == final1 || codigo == final2;
}

void MontadorBilhete::reinicia()
{
    m_estado = Estado::EntreLinhas;
    m_cabecalho = false;
    m_linha.clear();
    m_longa = false;
}

int MontadorBilhete::limiteLinha() const
{
    return std::max(TamanhoMinimoLimite, alcanceLayout(m_config.layout));
}

void MontadorBilhete::RecebeCaracter(char caracter)
{
    unsigned char codigo = static_cast<unsigned char>(caracter);
    if (!CaracterValido(codigo, m_config.caracterFinal1, m_config.caracterFinal2))
        return;
    const bool fim = m_config.ehFimDeLinha(codigo);
    if (m_estado == Estado::EntreLinhas) {
        if (fim)
            return;
        m_linha = QByteArray(1, char(codigo));
        m_longa = false;
        m_estado = Estado::DentroDaLinha;
        return;
    }
    if (!fim) {
        // Past the limit, bytes are dropped and the line is only marked long. With a limit of
        // 1024, byte 1025 sets m_longa.
        if (m_linha.size() < TamanhoMinimoLimite || m_linha.size() < limiteLinha())
            m_linha.append(char(codigo));
        else
            m_longa = true;
        return;
    }
    m_estado = Estado::EntreLinhas;
    if (m_longa) {
        m_descarte = Descarte::LinhaLonga;
        if (!m_avisou && aviso)
            aviso(QStringLiteral("Linha do PABX com mais de %1 caracteres descartada; confira os caracteres de "
                                 "final de linha da configuração do Pabx. Início: %2")
                      .arg(limiteLinha())
                      .arg(QString::fromLatin1(m_linha.left(60))));
        m_avisou = true;
        return;
    }
    // A line of normal length ends the run of long lines, so the next overlong line warns again.
    m_avisou = false;
    // For example, a 30-character line is cut, while a 29-character one is counted as short.
    if (m_linha.size() > TamanhoMinimoExcluido)
        processaLinha();
    else
        m_descarte = Descarte::LinhaCurta;
}

void MontadorBilhete::processaLinha()
{
    const QString linha = QString::fromLatin1(m_linha);
    // The flag is raised by this line itself and stays up for every later line.
    if (LinhaEliminada(linha, m_config.layout.eliminados))
        m_cabecalho = true;
    // Until a caller puts the flag down, nothing is processed.
    if (m_cabecalho) {
        m_descarte = Descarte::Cabecalho;
        return;
    }
    ChamadaEmCurso chamada;
    // On a discard, m_chamada keeps the last call that was handed on.
    m_descarte = m_cortador.corta(linha, &chamada);
    if (m_descarte != Descarte::Nenhum)
        return;
    m_chamada = std::move(chamada);
    m_destino.chamadaCompleta(m_chamada);
}

} // namespace quelta
