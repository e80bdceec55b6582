// The record assembler and cutter: the first bytes choose a layout (field
// positions and lengths, duration form, fixed route, end-of-line codes), the
// rest is the serial stream, fed one character at a time.
#include "capture/MontadorBilhete.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace quelta;

namespace {

// Receives each completed call and folds its fields into total so they are read.
struct Destino : DestinoChamada
{
    qint64 total = 0;
    void chamadaCompleta(const ChamadaEmCurso& c) override
    {
        // Everything the recorder reads of a call.
        total += c.duracao + c.telefone.size() + c.ramal.size() + c.hora.size() + c.horario.minutos +
                 (c.dataValor.isValid() ? 1 : 0);
    }
};

// Reads layout bytes from the front of the input; past the end, byte() gives 0, so a short input
// still yields a full layout and an empty stream.
class Leitor
{
public:
    Leitor(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    int byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    // Braced initialisation evaluates left to right, so the position (0 to 89) is read before the
    // length (0 to 23).
    CampoBilhete campo() { return {byte() % 90, byte() % 24}; }
    const uint8_t* resto() const { return m_d + m_i; }
    size_t restantes() const { return m_i < m_n ? m_n - m_i : 0; }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // Fixed clock, made once, so dates fill the same way for every input.
    static RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
    Leitor l(dados, tamanho);
    ConfigAtiva config;
    Layout& y = config.layout;
    y.ramal = l.campo();
    y.tronco = l.campo();
    y.fone = l.campo();
    y.hora = l.campo();
    y.minuto = l.campo();
    y.ampm = l.campo();
    y.dia = l.campo();
    y.mes = l.campo();
    y.ano = l.campo();
    y.idEntrada = l.campo();
    y.senha = l.campo();
    y.deslocamentoFone = l.byte() % 8;
    y.duracaoFormatada = l.byte() & 1;
    y.dfHora = l.campo();
    y.dfMinuto = l.campo();
    y.dfSegundo = l.campo();
    y.horaIni = l.campo();
    y.horaFim = l.campo();
    y.dsSegundos = l.campo();
    y.horaNoFim = l.byte() & 1;
    y.rotaFixa = QLatin1Char("NSEA"[l.byte() % 4]);
    y.dddLocal = l.byte() % 100;
    y.idEntradaTexto = QStringLiteral("E");
    y.eliminados = {QStringLiteral("CABEC"), QString(), QStringLiteral(" "), QString(), QString()};
    // End-of-line codes 1 to 250, never 0.
    config.caracterFinal1 = 1 + l.byte() % 250;
    config.caracterFinal2 = 1 + l.byte() % 250;
    Destino destino;
    MontadorBilhete montador(config, nullptr, destino, relogio);
    montador.aviso = [](const QString&) {};
    // The layout takes 41 bytes (17 fields of two bytes and 7 single bytes); everything after them
    // is the stream.
    const uint8_t* p = l.resto();
    for (size_t i = 0; i < l.restantes(); ++i) {
        montador.RecebeCaracter(char(p[i]));
        // A flagged header is cleared at once, after the character that raised it.
        if (montador.cabecalho())
            montador.limpaCabecalho();
    }
    return 0;
}
