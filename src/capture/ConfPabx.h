#pragma once

#include "capture/ConfigAtiva.h"
#include "capture/DadosConfPabx.h"
#include "capture/EscolhaModelo.h"

#include <QString>
#include <QStringList>

namespace quelta {

class Banco;
class RelatorErros;

// The logic of the layout window: loading the config and company rows and
// saving them in steps with the window's messages; the models it offers come
// from EscolhaModelo. The window only binds its controls to a DadosConfPabx.
class ConfPabx
{
public:
    // `config` is the running capture settings, refreshed after a save.
    ConfPabx(Banco& banco, RelatorErros& erros, ConfigAtiva& config, QString pastaPrograma);

    // Window load. False when the window must close (the user was told why).
    bool carrega(DadosConfPabx* saida);
    // Save (toolbar "save" or a double-click on the background). True when
    // every step was written; the running layout is reloaded in any case.
    bool grava(const DadosConfPabx& dados);
    // The model files (*.dbf) of the program folder, in directory order.
    QStringList modelos() const;

    using Escolha = EscolhaModelo;
    // Fills `dados` from the model's first row (nothing is written).
    Escolha escolheModelo(const QString& arquivo, DadosConfPabx* dados);

    static const QString Rotulo; // "confpabx - execmanutencao"

private:
    bool gravaPassos(const DadosConfPabx& dados, bool* escreveu);

    Banco& m_banco;
    RelatorErros& m_erros;
    ConfigAtiva& m_config;
    QString m_pasta;
};

} // namespace quelta
