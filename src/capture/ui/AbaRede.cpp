/*
 * Builds the network-source tab of the port settings: a form with the source, address, TCP port,
 * idle limit and accepted origin, filled from the given preferences. habilita enables the fields
 * that suit the chosen source, and preferencias reads everything back. The combo index is cast to
 * and from TipoFonte, so the order of its items must match that enum.
 */
#include "capture/ui/AbaRede.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace quelta::captura {

AbaRede::AbaRede(const PreferenciasRede& atual, QWidget* pai) : QWidget(pai)
{
    auto* form = new QFormLayout(this);
    m_fonte = new QComboBox(this);
    // The object names give each widget a fixed name to find it by.
    m_fonte->setObjectName(QStringLiteral("cboFonte"));
    m_fonte->addItems({QStringLiteral("Porta serial"), QStringLiteral("Rede: conectar na central"),
                       QStringLiteral("Rede: aguardar conexão da central")});
    m_endereco = new QLineEdit(this);
    m_endereco->setObjectName(QStringLiteral("txtEndereco"));
    m_porta = new QSpinBox(this);
    m_porta->setObjectName(QStringLiteral("spnPortaTcp"));
    m_porta->setRange(0, 65535);
    // The value 0 shows as "-", meaning no port set.
    m_porta->setSpecialValueText(QStringLiteral("-"));
    m_ocioso = new QSpinBox(this);
    m_ocioso->setObjectName(QStringLiteral("spnOcioso"));
    m_ocioso->setRange(0, 86400);
    m_ocioso->setSuffix(QStringLiteral(" s"));
    // 0 seconds shows as "sem limite", meaning the connection is never dropped for being idle.
    m_ocioso->setSpecialValueText(QStringLiteral("sem limite"));
    m_origem = new QLineEdit(this);
    m_origem->setObjectName(QStringLiteral("txtOrigem"));
    m_origem->setPlaceholderText(QStringLiteral("qualquer endereço"));
    // Numbers keep the width of their longest value; the text boxes take the rest.
    for (QSpinBox* numero : {m_porta, m_ocioso})
        numero->setSizePolicy(QSizePolicy::Fixed, numero->sizePolicy().verticalPolicy());
    form->addRow(QStringLiteral("Bilhetes pela:"), m_fonte);
    form->addRow(QStringLiteral("Endereço:"), m_endereco);
    form->addRow(QStringLiteral("Porta TCP:"), m_porta);
    form->addRow(QStringLiteral("Desconectar sem dados após:"), m_ocioso);
    form->addRow(QStringLiteral("Aceitar só de:"), m_origem);

    // This relies on the item order serial, connect, listen matching the values of TipoFonte.
    m_fonte->setCurrentIndex(int(atual.tipo));
    m_endereco->setText(atual.endereco);
    m_porta->setValue(atual.porta);
    m_ocioso->setValue(atual.ociosidade);
    m_origem->setText(atual.origem);
    // Connected after the values are set, so habilita is called once directly to match the
    // starting source.
    connect(m_fonte, &QComboBox::currentIndexChanged, this, [this] { habilita(); });
    habilita();
}

void AbaRede::habilita()
{
    const auto tipo = TipoFonte(m_fonte->currentIndex());
    const bool rede = tipo != TipoFonte::Serial;
    const bool escuta = tipo == TipoFonte::TcpEscuta;
    m_endereco->setEnabled(rede);
    // When listening, an empty address means every local address; when connecting, it is the
    // address to reach.
    m_endereco->setPlaceholderText(escuta ? QStringLiteral("todos os endereços locais")
                                          : QStringLiteral("endereço da central"));
    m_porta->setEnabled(rede);
    // The idle limit and the origin filter apply only when waiting for the exchange to connect.
    m_ocioso->setEnabled(escuta);
    m_origem->setEnabled(escuta);
}

PreferenciasRede AbaRede::preferencias() const
{
    PreferenciasRede p;
    p.tipo = TipoFonte(m_fonte->currentIndex());
    // Disabled fields are read as well, so values kept for an unused source are returned as they
    // stand.
    p.endereco = m_endereco->text().trimmed();
    // The spin box range 0-65535 keeps the cast to quint16 in range.
    p.porta = quint16(m_porta->value());
    p.ociosidade = m_ocioso->value();
    p.origem = m_origem->text().trimmed();
    return p;
}

} // namespace quelta::captura
