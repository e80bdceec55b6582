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

// The lists' contents. The window shows them; the headless collector logs
// what would be added. Newest line last.
class PainelLigacoes : public QObject
{
    Q_OBJECT
public:
    explicit PainelLigacoes(QObject* pai = nullptr) : QObject(pai) {}

    const QStringList& lista(ListaPainel l) const { return m_listas.at(size_t(l)); }
    void acrescenta(ListaPainel l, const QString& linha);
    void limpa();

    // Rebuilds the lists from the calls stored today, in full, whatever the
    // viewing right and secrecy. Database errors leave what was read so far.
    ErroBanco AtualizaPainel(const Banco& banco, const QDate& hoje);

    static QString tituloLista(ListaPainel l);

signals:
    void linhaAcrescentada(quelta::captura::ListaPainel lista, const QString& linha);
    void listasLimpas();

private:
    std::array<QStringList, NumeroListas> m_listas;
};

} // namespace quelta::captura
