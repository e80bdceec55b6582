#pragma once

#include "data/Registros.h"
#include "tariff/MotorTeste.h"

#include <QVariantList>

namespace quelta::teste {

// The tariff fixture with stored calls: `saida` adds one to chamsai as the
// recorder would have stored it.
class ChamadasTeste : public MotorTeste
{
protected:
    struct Chamada
    {
        QVariant ramal = 2001;
        QVariant telefone;
        QVariant data = QStringLiteral("2024-12-16"); // a Monday
        QVariant hora = QStringLiteral("1000");
        QVariant duracao = 60;
        QVariant custo = 9.99;
        QVariant tipo;
        QVariant operadora = 15;
        QVariant numl = 100;
        QVariant nome = QStringLiteral("DESTINO");
        QVariant setor = 10;
        QVariant tronco = 1;
    };

    void saida(const Chamada& c)
    {
        sql(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME,"
                           " NUML, TIPO, CD_OPERADORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.ramal, c.telefone, c.data, c.hora, c.duracao, c.custo, c.setor, c.tronco, c.nome, c.numl, c.tipo,
             c.operadora});
    }

    // One column of chamsai for the calls of a number, in stored order.
    QVariantList coluna(const QString& coluna, const QString& telefone) const
    {
        Registros r;
        const ErroBanco e = banco.consulta(
            QStringLiteral("SELECT %1 FROM chamsai WHERE TELEFONE = ? ORDER BY DATA, HORA").arg(coluna), {telefone},
            &r);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        QVariantList v;
        for (const QVariantList& l : r.linhas())
            v << l.at(0);
        return v;
    }

    // The stored price of the only call of a number, four places.
    QString custo(const QString& telefone) const
    {
        const QVariantList v = coluna(QStringLiteral("CUSTO"), telefone);
        EXPECT_EQ(v.size(), 1) << telefone.toStdString();
        return v.isEmpty() ? QString() : Money::fromVariant(v.first()).toString(4);
    }
};

} // namespace quelta::teste
