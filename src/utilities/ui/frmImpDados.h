#pragma once

#include "utilities/ImportaDados.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableWidget;

namespace quelta {

class Ambiente;

// "Importa Base de Dados Versão anterior": the four file lists with their
// checks, date lists and previews, bound to the import logic.
class frmImpDados : public QWidget
{
    Q_OBJECT
public:
    explicit frmImpDados(Ambiente& ambiente, QWidget* pai = nullptr);

    QLineEdit* txtDiretorio() const { return m_diretorio; }
    QListWidget* lista(backup::Tipo tipo) const { return m_listas[size_t(tipo)]; }
    QComboBox* cmbInicio(backup::Tipo tipo) const { return m_inicio[size_t(tipo)]; }
    QComboBox* cmbFim(backup::Tipo tipo) const { return m_fim[size_t(tipo)]; }
    QCheckBox* chkApaga(backup::Tipo tipo) const { return m_apaga[size_t(tipo)]; }
    QTableWidget* grade(backup::Tipo tipo) const { return m_grades[size_t(tipo)]; }
    QTabWidget* abas() const { return m_abas; }
    QAction* botao(const QString& chave) const; // "back", "importa", "diretorio"

    // Leaving the folder box: the lists are filled with the folder's files.
    void defineDiretorio(const QString& pasta);
    void escolheArquivo(backup::Tipo tipo);
    void carregaPrevia(backup::Tipo tipo);
    backup::PedidoImportacao pedido() const;
    void importa();

private:
    void escolhePasta();
    void limpa(backup::Tipo tipo);

    Ambiente& m_ambiente;
    backup::ImportaDados m_logica;
    QString m_pasta;
    QLineEdit* m_diretorio;
    std::array<QListWidget*, 4> m_listas{};
    std::array<QComboBox*, 4> m_inicio{};
    std::array<QComboBox*, 4> m_fim{};
    std::array<QCheckBox*, 4> m_apaga{};
    QTabWidget* m_abas;
    std::array<QTableWidget*, 4> m_grades{};
    QAction* m_voltar;
    QAction* m_importa;
    QAction* m_botaoPasta;
};

} // namespace quelta
