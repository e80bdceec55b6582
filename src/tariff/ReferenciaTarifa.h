#pragma once

#include "data/ErroBanco.h"
#include "data/Money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <climits>
#include <vector>

namespace quelta {

class Banco;

namespace tarifa {

// One carrier row: the carrier parameters with their column meaning.
struct Prestadora
{
    int codigo = 0;
    QString nome;
    QString tipo; // P_PRESTIPO: "C" conventional, anything else differentiated
    QString servicos;
    Money primp, cel, vc2, vc3, vc1esp, vc2n, vc3n, vc2r, vc3r;
    Money estadon, oestadon, estador, oestador;
    Money degrdc, degr01, degr02, degr03, degr04, degric, degrrd, degrmr;
    int horarioI = 0, horarioF = 0; // normal hours, minutes since midnight
};

// Band limits are minutes since midnight, both inclusive; a limit that is not
// a number leaves the band matching no call.
struct FaixaLocal
{
    int tipoDia = 0;
    int inicio = INT_MAX, fim = -1;
    qint64 pulso = 0;
    Taxa desconto;  // percent
    QString tarifa; // class "1", "2", "3", "5" ...

    bool cobre(int minutos) const { return inicio <= minutos && minutos <= fim; }
};

struct FaixaHoraria
{
    int prestadora = 0;
    int tipoDia = 0;
    int inicio = INT_MAX, fim = -1;
    QString taxa;

    bool cobre(int minutos) const { return inicio <= minutos && minutos <= fim; }
};

struct Fator
{
    Taxa mesmoEstado, outroEstado;
};

struct TarifaDdi
{
    int prestadora = 0;
    int grupo = 0;
    int inicioDesconto = 0, fimDesconto = 0; // discount window, minutes since midnight
    Taxa npmin, nadc, rpmin, radc;
};

struct PaisDdi
{
    QString pais, area, chave;
    int grupo = 0, grupo2 = 0, ddiNum = 0;
};

struct PrefixoNacional
{
    QString chave;
    int degrau = 0, numl = 0;
};

struct PrefixoLocal
{
    int numl = 0;
    QString tipo;
    qint64 dddE = 0;
};

struct NumeroEspecial
{
    QString telefone, descricao, cobranca;
    QString inicio; // TELEFONE trimmed, for the search by the start of the number
    Taxa valor;
    int numl = 0;
};

struct Cidade
{
    QString nome, uf, capital, regiao;
};

// In-memory copies of the reference tables, each refreshed when its change
// mark in `tarversao` moves. "First row" everywhere means the first in the
// order a plain scan of the table returns, as the lookups always meant.
class ReferenciaTarifa
{
public:
    // The tareslr row of the longest start (4 to 1 digits) of a local number;
    // null when none, or when the start is not all digits.
    const PrefixoLocal* prefixoLocal(const QString& numero) const;
    // The tarcddi row whose CHAVE is the longest start (6 characters down to
    // none) of the digits after "00"; null when none.
    const PaisDdi* paisDoInicio(const QString& digitos) const;
    // The tarlocs row whose whole CHAVE is the longest start (5 to 1 digits);
    // null when none.
    const PrefixoNacional* chaveNacional(const QString& digitos) const;

    // Compares the change marks and reloads the tables that changed (all of
    // them on the first call, or on every call when the marks cannot be read).
    ErroBanco atualiza(Banco& banco);

    // tarprest
    std::vector<Prestadora> prestadoras;
    QHash<int, int> prestadoraPorCodigo; // first row of each code
    int prestadoraLocal = -1;            // first row offering LOCAL, -1 when none
    // tarlocal, tarhora, tartaxas, tarddi in table order / by key
    std::vector<FaixaLocal> faixasLocais;
    std::vector<FaixaHoraria> faixasHorarias;
    QHash<QString, QHash<int, Fator>> fatores; // rate name -> step -> first row
    std::vector<TarifaDdi> tarifasDdi;
    // tarcddi
    std::vector<PaisDdi> paises;
    QHash<QString, int> paisPorChave; // exact CHAVE, first row
    QHash<int, int> paisPorNumero;    // DDI_NUM, first row
    // tarlocs
    std::vector<PrefixoNacional> prefixosNacionais;
    QHash<QString, int> nacionalPorChave;                 // whole CHAVE, first row
    std::array<QHash<QString, int>, 7> nacionalPorInicio; // [n]: first n characters of CHAVE, first row
    // tareslr
    QHash<qint64, PrefixoLocal> prefixosLocais; // ESTACAO, first row
    // tarespc
    std::vector<NumeroEspecial> especiais;
    QHash<QString, int> especialExato;   // BUSCA 1, TELEFONE, first row
    std::vector<int> especiaisPorInicio; // BUSCA 2 rows in table order
    // tarnoml, tarfer, empresa
    QHash<int, Cidade> cidades;
    QSet<int> feriados; // mes * 100 + dia
    int numlEmpresa = 0;
    QString estadoEmpresa;
    // agenda: FONE -> NOME trimmed, first row
    QHash<QString, QString> contatos;

private:
    ErroBanco carrega(Banco& banco, int tabela);

    QStringList m_marcas;  // change marks of the loaded copies
    QString m_textoMarcas; // the same as read, in one text
    QString m_arquivo;     // database file they were read from
};

} // namespace tarifa
} // namespace quelta
