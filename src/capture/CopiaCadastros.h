#pragma once

#include "data/Banco.h"
#include "data/Money.h"
#include "tariff/TipoChamada.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace quelta::captura {

// What the recorder reads for every call, kept in memory: the company's
// origin, the home area code, the extensions and the departments' minimums.
// Each call first reads the change marks (VersaoReferencia), so a change by
// any connection or program is seen by the next call; only the copies whose
// tables moved are read again. Read on the main connection, as the engine
// reads, so one reading of the marks serves both (VersaoReferencia::LeituraUnica):
// the recorder's own connection holds nothing uncommitted between calls.
class CopiaCadastros
{
public:
    struct Ramal
    {
        int setor = 0;
        QString sigilo; // "0" when the row has none
    };
    // One category of a department's minimums (tarsetor).
    struct Minimo
    {
        bool habilitada = false;
        qint64 duracao = 0;
        Money valor;
        Money percentual;
    };

    explicit CopiaCadastros(Banco& banco) : m_banco(banco) {}

    // Reads what moved since the last call; on an error the copies are
    // empty (the defaults) and everything is read again at the next call.
    ErroBanco atualiza();

    int numlEmpresa() const { return m_numlEmpresa; }
    // Capital and region of the company's locality; false when neither is stored.
    bool origem(QString* capital, QString* regiao) const;
    // DDDLOCAL of the settings, trimmed; empty when none.
    const QString& dddLocal() const { return m_dddLocal; }
    const Ramal* ramal(qlonglong numero) const;
    // Null when the department has no row or the category has no minimums.
    const Minimo* minimo(int setor, CategoriaSetor categoria) const;

private:
    ErroBanco carrega(int grupo);
    void limpa();

    Banco& m_banco;
    QStringList m_marcas;
    QString m_textoMarcas;
    QString m_arquivo;

    int m_numlEmpresa = 0;
    bool m_temOrigem = false;
    QString m_capital;
    QString m_regiao;
    QString m_dddLocal;
    QHash<qlonglong, Ramal> m_ramais;
    QHash<int, std::array<Minimo, 4>> m_minimos;
};

} // namespace quelta::captura
