#pragma once

#include "data/Dbase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quelta::backup {

// The four kinds of file the backup writes and the import reads.
enum class Tipo
{
    Saida,   // outgoing calls, chamsai
    Entrada, // incoming calls, chament
    Setores, // tarsetor
    Ramais   // tarrams
};

inline constexpr Tipo Tipos[] = {Tipo::Saida, Tipo::Entrada, Tipo::Setores, Tipo::Ramais};

// One column of a backup file and the table column it holds.
struct Campo
{
    CampoDbase dbase;
    QString coluna;
    // One of the five class flags of a department: logical in the file, 0/1 in the table.
    bool classe = false;
};

struct Arquivo
{
    Tipo tipo;
    const char* nome;   // "BKSAIDA.DBF"
    const char* tabela; // "chamsai"
    const char* pacote; // kind name of the older product's files (VerificaPacote)
    QList<Campo> campos;
};

const Arquivo& arquivo(Tipo tipo);
bool ehChamada(Tipo tipo);

// The empty templates in `pasta`: missing ones are written, existing ones left alone.
ErroBanco instalaModelos(const QString& pasta);
QString caminhoModelo(const QString& pasta, Tipo tipo);

// A department class flag, the same both ways: a true logical in the file is 1
// in the table and 1 is true. Older files may hold it as a number or a letter.
int classeDoDbase(const QVariant& valor);
bool classeParaDbase(const QVariant& valor);

// True when `t` has the template's columns in its order (files this program wrote).
bool mesmaEstrutura(const TabelaDbase& t, Tipo tipo);

} // namespace quelta::backup
