#pragma once

#include "app/Direitos.h"

#include <QSet>
#include <QString>

#include <vector>

namespace quelta::MenuPrincipal {

enum class Tipo
{
    Menu,      // a menu (in the bar or inside another)
    Item,      // an entry that acts
    Marcavel,  // an entry with a check mark
    Acao,      // an entry that acts, straight in the menu bar
    Separador, // a line between entries
};

// One row of the main window's menu tree, in the order shown. `pai` is the
// menu it belongs to, empty for the menu bar. The names are the Entrada names.
struct Item
{
    QString nome;
    QString texto;
    QString pai;
    Tipo tipo;
};

// The whole tree.
const std::vector<Item>& arvore();

// The entries that ask for the logged-in user's password first.
const QSet<QString>& protegidas();

} // namespace quelta::MenuPrincipal
