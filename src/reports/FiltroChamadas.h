#pragma once

#include "data/ErroBanco.h"
#include "data/Mensagens.h"

#include <QString>
#include <QStringList>

namespace quelta {
class Banco;
}

namespace quelta::relatorios {

// The filters of the detailed (impdet) and summary (IMPRESUM) call report
// windows, as their boxes hold them.
struct CamposChamadas
{
    enum class Agrupamento
    {
        Ramal,
        Setor,
        Tronco
    };

    bool saida = true;
    QString dtIni;
    QString dtFim;
    QString horaIni = QStringLiteral("0000");
    QString horaFim = QStringLiteral("2359");
    QString ramalIni = QStringLiteral("0");
    QString ramalFim = QStringLiteral("99999");
    QString setorIni = QStringLiteral("0");
    QString setorFim = QStringLiteral("99999");
    QString foneIni = QStringLiteral("0");
    QString foneFim = QStringLiteral("999999999999999");
    QString duracaoIni = QStringLiteral("0");
    QString duracaoFim = QStringLiteral("9999");
    QString custoIni = QStringLiteral("0");
    QString custoFim = QStringLiteral("999,99");
    QString troncoIni = QStringLiteral("0");
    QString troncoFim = QStringLiteral("99999");
    QString tipo = QStringLiteral("TODOS");
    int prestadora = 0;
    QString descPrestadora = QStringLiteral("TODAS");
    bool porMes = false;  // "Agrupado por Mês " (detailed)
    bool sigilo = false;  // "Ramais sigilosos" (detailed)
    Agrupamento agrupamento = Agrupamento::Ramal; // "Tipo" (summary)
};

// Which box a refusal sends the focus to.
enum class CampoFiltro
{
    Nenhum,
    DataInicial,
    DataFinal
};

struct RespostaFiltro
{
    bool ok = true;
    QString mensagem;
    Mensagens::Icone icone = Mensagens::Icone::Nenhum;
    CampoFiltro foco = CampoFiltro::Nenhum;
    ErroBanco erro;
};

namespace FiltroChamadas {

inline constexpr int SlotsDetalhado = 22;
inline constexpr int SlotsResumido = 21;

// Entries of the "Tipo" list; "Não Identificada" only for incoming calls.
QStringList tipos(bool saida);
// The code list sent for an entry of the "Tipo" list ("Local" -> "1,X,4,3").
QString codigos(const QString& tipo);

// First and last call date of the chosen table as "dd/mm/yyyy"; false (and
// nothing changed) when the table has no call.
ErroBanco periodo(const Banco& banco, bool saida, QString* inicio, QString* fim, bool* achou);

// The checks of "Imprimir" before anything is counted: the end date before
// the start, then (summary only) an empty date.
RespostaFiltro confereDatas(const CamposChamadas& c, bool resumido);
// "Não há registros para imprimir." when the chosen table is empty.
RespostaFiltro confereRegistros(const Banco& banco, bool saida);

QString arquivoDetalhado(const CamposChamadas& c);
QString arquivoResumido(const CamposChamadas& c);

// Formula slots 1.. of each window, as the engine receives them.
QStringList formulasDetalhado(const CamposChamadas& c, const QString& razao);
QStringList formulasResumido(const CamposChamadas& c, const QString& razao);

} // namespace FiltroChamadas
} // namespace quelta::relatorios
