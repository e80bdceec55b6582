#pragma once

#include "capture/ConfPabx.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolBar;

namespace quelta {

class Ambiente;

// The call-record layout window: the four grids of field positions, the
// end-of-line codes, the fixed route, the alarm, the integration switch and
// the model list. Its logic (what is loaded, saved and what a model fills) is
// ConfPabx; this class binds the controls to it.
class confpabx : public QWidget
{
    Q_OBJECT
public:
    confpabx(Banco& banco, RelatorErros& erros, ConfigAtiva& config, const QString& pastaPrograma,
             QWidget* pai = nullptr);

    // The window of a program folder, or null when it cannot open (the user
    // was told why). For the main window's "&Pabx" entry.
    static confpabx* abre(Ambiente& ambiente, ConfigAtiva& config, QWidget* pai = nullptr);

    // False when the rows were missing: the user was told and the window must
    // not be shown (it also closes itself at the next turn of the event loop).
    bool carregou() const { return m_carregou; }

    // What the controls hold now.
    DadosConfPabx dados() const;

    // Toolbar "save" and the double-click on the background.
    void salva();

    // Grid rows, as the user sees them.
    enum LinhaBilhete
    {
        Ramal,
        Tronco,
        Fone,
        Hora,
        Minuto,
        AmPm,
        Dia,
        Mes,
        Ano,
        RamalTrf,
        IdEntrada,
        Senha
    };

signals:
    void salvo();

protected:
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void mostra(const DadosConfPabx& d);
    void mostraCaracter(int indice);
    void alternaDuracao(bool formatada);
    void escolheModelo(int indice);
    bool teclaGrade(QTableWidget* grade, int tecla, const QString& texto);

    ConfPabx m_logica;
    ConfigAtiva& m_config;
    DadosConfPabx m_base; // what was loaded; carries the settings the window does not show
    bool m_carregou = false;

    QToolBar* m_barra = nullptr;
    QLineEdit* m_fabricante = nullptr;
    QLineEdit* m_modelo = nullptr;
    QComboBox* m_modelos = nullptr;
    QTableWidget* m_bilhete = nullptr;
    QTableWidget* m_duracao1 = nullptr;
    QTableWidget* m_duracao2 = nullptr;
    QTableWidget* m_eliminado = nullptr;
    QComboBox* m_caracter[2] = {};
    QLabel* m_mostraCaracter[2] = {};
    QCheckBox* m_durForm = nullptr;
    QCheckBox* m_fimSem = nullptr;
    QCheckBox* m_integracao = nullptr;
    QCheckBox* m_saida = nullptr;
    QCheckBox* m_entrada = nullptr;
    QLineEdit* m_prestadora = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_minutos = nullptr;
    QLineEdit* m_textoEntrada = nullptr;
    QLineEdit* m_deslocamento = nullptr;
};

} // namespace quelta
