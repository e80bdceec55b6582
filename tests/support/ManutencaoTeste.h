#pragma once

#include "data/Manutencao.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QDateTime>
#include <QSqlQuery>

#include <memory>
#include <utility>

namespace quelta::teste {

// A fresh database, recorded messages and one maintenance window's logic on
// it, driven as the window would drive it.
// Box name and typed text (a list: the item's text).
using Valores = QList<std::pair<QString, QString>>;

class ManutencaoTeste : public BancoTeste
{
protected:
    void abre(DescricaoManutencao d) { m = std::make_unique<Manutencao>(std::move(d), banco, erros); }

    // Types into boxes; a list gets the item with that text (or none for "").
    void preenche(const Valores& valores)
    {
        for (const auto& [nome, texto] : valores) {
            const CampoManutencao* c = m->campo(nome);
            ASSERT_NE(c, nullptr) << nome.toStdString();
            if (c->controle == CampoManutencao::Controle::Lista)
                m->defineItem(nome, int(c->itens.indexOf(texto)));
            else
                m->defineTexto(nome, texto);
        }
    }

    // What a box shows: its text, or a list's selected item ("" for none).
    QString mostra(const QString& nome) const
    {
        const CampoManutencao* c = m->campo(nome);
        if (c && c->controle == CampoManutencao::Controle::Lista) {
            const int i = m->item(nome);
            return i >= 0 ? c->itens.at(i) : QString();
        }
        return m->texto(nome);
    }

    // The shown texts of one grid column.
    QStringList coluna(int c) const
    {
        QStringList saida;
        for (int l = 0; l < m->registros().contagem(); ++l)
            saida << m->celula(l, c);
        return saida;
    }

    // Every row of a query, values as stored.
    QList<QVariantList> linhas(const QString& sql) const
    {
        Registros r;
        const ErroBanco e = banco.consulta(sql, {}, &r);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return r.linhas();
    }

    qint64 contagem(const QString& tabela) const
    {
        QVariant n;
        EXPECT_TRUE(banco.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela, {}, &n).ok());
        return n.toLongLong();
    }

    // The grid row whose first column shows `texto`, clicked.
    void clica(const QString& texto, int coluna = 0)
    {
        for (int l = 0; l < m->registros().contagem(); ++l)
            if (m->celula(l, coluna) == texto) {
                m->tomaLinha(l, true);
                return;
            }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }

    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 5), QTime(10, 30))};
    std::unique_ptr<Manutencao> m;
};

} // namespace quelta::teste
