/*
 * Declares the backup form: a tree listing the four file kinds, a stacked page of filters for each
 * kind, and a tab of preview grids, with the backup rules held in a backup::Backup member. Every
 * per-kind widget sits in a four-slot array indexed by size_t(tipo). The public accessors hand
 * those widgets out by kind, so callers can read and drive the form without knowing its layout.
 * pedido, backup and carregaPrevia are the entry points that act on the current choices.
 */
#pragma once

#include "utilities/Backup.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quelta {

class Ambiente;

// "Backup Arquivos": the tree of the four files with their filters and
// previews, bound to the backup logic.
class frmBackup : public QWidget
{
    Q_OBJECT
public:
    explicit frmBackup(Ambiente& ambiente, QWidget* pai = nullptr);

    QLineEdit* txtDiretorio() const { return m_diretorio; }
    QTreeWidget* trvArquivos() const { return m_arvore; }
    // Returns the tree row for one kind; unlike the array accessors around it, its body is not
    // inline.
    QTreeWidgetItem* entrada(backup::Tipo tipo) const;
    QComboBox* cmbInicio(backup::Tipo tipo) const { return m_inicio[size_t(tipo)]; }
    QComboBox* cmbFim(backup::Tipo tipo) const { return m_fim[size_t(tipo)]; }
    // "Deletar dados backup" / "Deletar dados anteriores".
    QCheckBox* chkArquivo(backup::Tipo tipo) const { return m_apagaArquivo[size_t(tipo)]; }
    // "Deletar dados produção" (calls only).
    QCheckBox* chkProducao(backup::Tipo tipo) const { return m_apagaProducao[size_t(tipo)]; }
    QTableWidget* grade(backup::Tipo tipo) const { return m_grades[size_t(tipo)]; }
    QTabWidget* abas() const { return m_abas; }
    QStackedWidget* filtros() const { return m_paginas; }
    // The key is the object name of one of the three toolbar actions listed in the trailing
    // comment.
    QAction* botao(const QString& chave) const; // "back", "backup", "diretorio"

    backup::Pedido pedido() const;
    void backup();
    void carregaPrevia(backup::Tipo tipo, bool mostraAba);

private:
    void carregaListas();
    void escolhePasta();
    void marcou(QTreeWidgetItem* item);

    Ambiente& m_ambiente;
    backup::Backup m_logica;
    QLineEdit* m_diretorio;
    QTreeWidget* m_arvore;
    QTreeWidgetItem* m_raiz;
    // The {} initializers leave every slot null until it is filled, so a kind whose widget is
    // never created reads back as nullptr.
    std::array<QTreeWidgetItem*, 4> m_entradas{};
    QStackedWidget* m_paginas;
    std::array<QComboBox*, 4> m_inicio{};
    std::array<QComboBox*, 4> m_fim{};
    std::array<QCheckBox*, 4> m_apagaArquivo{};
    std::array<QCheckBox*, 4> m_apagaProducao{};
    QTabWidget* m_abas;
    std::array<QTableWidget*, 4> m_grades{};
    QAction* m_voltar;
    QAction* m_backup;
    QAction* m_pasta;
    bool m_ajustando = false;
};

} // namespace quelta
