#pragma once

#include "reports/ConsultasRelatorio.h"
#include "reports/ui/Comum.h"

#include <QHash>
#include <QWidget>

class QComboBox;

namespace quelta::relatorios {

// "Relatórios de Cadastro": one register report chosen from a list, with the
// filters that report uses enabled.
class frmRelCadastros : public QWidget
{
    Q_OBJECT
public:
    explicit frmRelCadastros(ContextoJanela contexto, QWidget* pai = nullptr);

    void escolhe(int indice);
    bool imprime();
    bool salva();
    void inicia();
    const ui::Faixa& faixa(Cadastros::Filtro f) const { return m_faixas[int(f)]; }

protected:

private:
    bool roda(MotorRelatorio::Destino destino);
    const Cadastros::Relatorio* escolhido() const;

    ContextoJanela m_c;
    QComboBox* m_lista;
    ui::Faixa m_faixas[6];
};

} // namespace quelta::relatorios
