#pragma once

#include "data/Banco.h"
#include "data/Money.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace quelta::captura {

// The five lists of the call panel, in the order of their frames.
enum class ListaPainel
{
    Recebidas = 0, // incoming
    Atendidas = 1, // "Móvel": mobile calls; answered incoming calls on refresh
    Locais = 2,
    DDD = 3,
    DDI = 4
};
inline constexpr int NumeroListas = 5;

// Panel category of an outgoing call, from the number as printed: 1 local,
// 2 long-distance, 3 international, 5 mobile.
int categoriaPainel(const QString& numeroBruto);
ListaPainel listaDaCategoria(int categoria);
// The list a stored outgoing call goes to on refresh, by its stored number.
ListaPainel listaDoTelefone(const QString& telefone);

// The 19-character number text; a secret extension's number is shown
// without its first four digits.
QString textoNumeroPainel(const QString& numero, bool sigilo);
QString textoNomePainel(const QString& nome, bool sigilo);

// The detailed line: "0123  10:30 TRC:01 Tel: <19> Dur: 00060s $    1,35 NOME".
struct LinhaDetalhada
{
    QString ramal;
    QString hora; // HHMM
    QString tronco;
    QString numero; // already the 19-character text
    qint64 duracao = 0;
    Money custo;
    QString nome;
};
QString linhaDetalhada(const LinhaDetalhada& l);
// The summary line for a user without the viewing right.
QString linhaResumo(bool entrada, int categoria, const QDateTime& momento);

// A line of the panel in both its forms: the detailed one and the summary a
// user without the viewing right sees. A refreshed line has only the first.
struct LinhaPainel
{
    QString detalhada;
    QString resumo;

    bool isNull() const { return detalhada.isNull() && resumo.isNull(); }
};

// The lists' contents. The window shows them; the headless collector logs
// what would be added. Newest line last. Until a user with the viewing right
// is logged in, live lines show in their summary form; a change of user
// redraws what is already shown.
class PainelLigacoes : public QObject
{
    Q_OBJECT
public:
    explicit PainelLigacoes(QObject* pai = nullptr) : QObject(pai) {}

    // The lines as they are shown now.
    QStringList lista(ListaPainel l) const;
    void acrescenta(ListaPainel l, const LinhaPainel& linha);
    // A line that has one form only (a refreshed call).
    void acrescenta(ListaPainel l, const QString& linha) { acrescenta(l, LinhaPainel{linha, linha}); }
    void limpa();

    // The logged-in user's viewing right: detailed lines when true.
    void defineVisualiza(bool visualiza);
    bool visualiza() const { return m_visualiza; }
    const QString& texto(const LinhaPainel& l) const { return m_visualiza ? l.detalhada : l.resumo; }

    // Rebuilds the lists from the calls stored today, in full, whatever the
    // viewing right and secrecy. Database errors leave what was read so far.
    ErroBanco AtualizaPainel(const Banco& banco, const QDate& hoje);

    static QString tituloLista(ListaPainel l);

signals:
    void linhaAcrescentada(quelta::captura::ListaPainel lista, const QString& linha);
    void listasLimpas();
    // Every line changed form: the window shows lista() again.
    void listasRedesenhadas();

private:
    std::array<QList<LinhaPainel>, NumeroListas> m_listas;
    bool m_visualiza = false;
};

} // namespace quelta::captura
