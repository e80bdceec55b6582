#pragma once

#include <QString>

class QWidget;

namespace quelta {

class Mensagens;

// What Qt reports about this machine, one "name: value" per line; empty when
// nothing could be learnt.
QString TextoInfoSistema();
// The "&System inf..." window of the About box.
void MostraInfoSistema(Mensagens& mensagens, QWidget* pai);

} // namespace quelta
