#pragma once

#include <functional>

#include "capture/Layout.h"
#include "data/Dbase.h"

#include <QList>
#include <QString>

#include <array>

namespace quelta {

// One row of a PABX configuration file: a model from the library or a dropped
// "CONFIG.DBF". Its first column is ARQNUM and its sixth POS_RAMAL.
struct PacotePabx
{
    int arquivo = 0;    // ARQNUM
    QString fonte;      // where the record format is documented
    QString observacao; // what the installer must set on the PABX or in the window
    // The fields the file carries (the config columns that name a package
    // column in ColunasConfig); the other settings keep their defaults.
    Layout layout;
};

enum class LeituraPacote
{
    Ok,
    Invalido,     // missing, not a dBase file, or not a PABX configuration
    SemLinhas,    // a PABX configuration without rows
    ColunaAusente // a column the reader needs is missing
};

// The columns of a PABX configuration file, in order.
QList<CampoDbase> ColunasPacotePabx();

// Reads the first row of `arquivo` in `pasta`. The layout window needs only the
// columns a model carries; a dropped package must also carry the incoming
// marker and account-code columns (`comEntradaESenha`). `detalhe` names what
// was wrong.
LeituraPacote LePacotePabx(const QString& pasta, const QString& arquivo, bool comEntradaESenha,
                           PacotePabx* saida, QString* detalhe = nullptr);

// Writes one model file with a single row.
ErroBanco EscrevePacotePabx(const QString& caminho, const PacotePabx& pacote);

// A package from its column values looked up by column name, whatever holds
// them (a dBase row, a model text file).
PacotePabx PacoteDeColunas(const std::function<int(const char*)>& numero,
                           const std::function<QString(const char*)>& texto);

} // namespace quelta

namespace quelta {

// What choosing a model changes in a layout being edited: manufacturer and
// model, the record fields from "Ramal" to "Ramal trf", the three h/m/s
// duration fields, the seconds field, the eliminated texts and the duration
// form; the six start/end-time fields become 0. The incoming marker, the
// account code and every other setting keep their values.
void AplicaModelo(const PacotePabx& modelo, Layout* layout);

} // namespace quelta
