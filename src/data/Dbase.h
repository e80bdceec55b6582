#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace quelta {

// A column of a dBase III file: 'C' text, 'N' number (decimais 0 = whole),
// 'L' logical, 'D' date.
struct CampoDbase
{
    QString nome;
    char tipo = 'C';
    int largura = 10;
    int decimais = 0;
};

// One dBase III table (a ".dbf" file): the packages, the PABX models and the
// backup files. Values are read by name without regard to case; text is
// Windows Latin-1. The file header is checked before the file is handed to the
// dBase library, so a file of any other kind is refused instead of misread.
class TabelaDbase
{
public:
    TabelaDbase();
    ~TabelaDbase();
    TabelaDbase(TabelaDbase&&) noexcept;
    TabelaDbase& operator=(TabelaDbase&&) noexcept;
    TabelaDbase(const TabelaDbase&) = delete;
    TabelaDbase& operator=(const TabelaDbase&) = delete;

    // The file of `tabela` in `pasta`, matched without regard to case, with
    // ".dbf" added when the name has no extension. Empty when there is none.
    static QString localiza(const QString& pasta, const QString& tabela);
    // Opens `tabela` of `pasta` (see localiza).
    static ErroBanco abre(const QString& pasta, const QString& tabela, TabelaDbase* saida,
                          bool escrita = false);
    static ErroBanco abreArquivo(const QString& caminho, TabelaDbase* saida, bool escrita = false);
    // Creates (replacing) a file with these columns and no rows.
    static ErroBanco cria(const QString& caminho, const QList<CampoDbase>& campos, TabelaDbase* saida);

    bool aberta() const;
    void fecha();
    const QString& caminho() const { return m_caminho; }

    int colunas() const { return int(m_campos.size()); }
    const QList<CampoDbase>& campos() const { return m_campos; }
    QStringList nomes() const;
    // Index of a column by name without regard to case, -1 when missing.
    int indice(const QString& nome) const;
    int linhas() const { return m_linhas; }

    // Null for an empty field; text as QString, whole numbers as qlonglong,
    // other numbers as double, logicals as bool, dates as QDate. A number field
    // holding something that is not a number reads as null.
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& nome) const;

    // Appends one row; `valores` in column order (missing ones stay empty).
    ErroBanco acrescenta(const QVariantList& valores);
    // The whole table as a snapshot.
    Registros registros() const;
    // Fixes the "last changed" date in the header, so generated files are reproducible.
    void defineDataAlteracao(int ano, int mes, int dia);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    QString m_caminho;
    QList<CampoDbase> m_campos;
    int m_linhas = 0;
};

} // namespace quelta
