/*
 * Declares the object names of the main window's menu actions and tool bar buttons as shared
 * constants. It also declares the two functions that decide, from a user's level, which of them
 * are enabled. The same constants key the menu tree, the protected set and the rights table, so
 * renaming one here renames it in all three. Menu names carry a "mnu_" prefix and tool bar keys do
 * not, which keeps the two kinds apart inside one QSet.
 */
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace quelta {

// Names of the main window's menu entries and tool bar keys. The menu names
// are the object names of the actions; the tool bar keys are the button keys.
namespace Entrada {
// Top-level menus such as this one, Comunicacao and Cadastros have no rule in the rights table, so
// a login leaves them as they are.
inline const QString Arquivo = QStringLiteral("mnu_arquivo");
inline const QString Comunicacao = QStringLiteral("mnu_comunicacao");
inline const QString Cadastros = QStringLiteral("mnu_cadastros");
inline const QString AbrirColeta = QStringLiteral("mnu_abrir_coleta");
inline const QString FecharColeta = QStringLiteral("mnu_fechar_coleta");
inline const QString ReproduzirColeta = QStringLiteral("mnu_reproduzir_coleta");
inline const QString Impressora = QStringLiteral("mnu_impressora");
// Sair has no rule, so a login never disables it.
inline const QString Sair = QStringLiteral("mnu_sair");
inline const QString AbrirPorta = QStringLiteral("mnu_abrir_porta");
inline const QString ConfigurarPorta = QStringLiteral("mnu_configurar_porta");
inline const QString Internos = QStringLiteral("mnu_internos");
inline const QString Agenda = QStringLiteral("mnu_agenda");
inline const QString Setores = QStringLiteral("mnu_setores");
inline const QString Linhas = QStringLiteral("mnu_linhas");
inline const QString Usuarios = QStringLiteral("mnu_usuarios");
inline const QString Externos = QStringLiteral("mnu_externos");
// Cidades, Chamadas and Feriados sit under Externos, which is controlled, but have no rule of
// their own.
inline const QString Cidades = QStringLiteral("mnu_cidades");
inline const QString Chamadas = QStringLiteral("mnu_chamadas");
inline const QString Feriados = QStringLiteral("mnu_feriados");
// Prefixos is a sub-menu with a rule; its four children below have none, so only the sub-menu
// itself is switched by rights.
inline const QString Prefixos = QStringLiteral("mnu_prefixos");
inline const QString PrefLocais = QStringLiteral("mnu_pref_locais");
inline const QString PrefNacionais = QStringLiteral("mnu_pref_nacionais");
inline const QString PrefInternacionais = QStringLiteral("mnu_pref_internacionais");
inline const QString PrefEspeciais = QStringLiteral("mnu_pref_especiais");
// Tarifas has no rule, while its children Prestadora and Taxas do.
inline const QString Tarifas = QStringLiteral("mnu_tarifas");
inline const QString Prestadora = QStringLiteral("mnu_prestadora");
inline const QString Taxas = QStringLiteral("mnu_taxas");
inline const QString Relatorios = QStringLiteral("mnu_relatorios");
inline const QString RelCadastros = QStringLiteral("mnu_rel_cadastros");
inline const QString RelChamadas = QStringLiteral("mnu_rel_chamadas");
inline const QString RelDetalhado = QStringLiteral("mnu_rel_detalhado");
inline const QString RelResumido = QStringLiteral("mnu_rel_resumido");
// A different string from RelAcessosFone below: one is a menu action, the other a drop-down key,
// and each has its own rule.
inline const QString RelAcessos = QStringLiteral("mnu_rel_acessos");
inline const QString Graficos = QStringLiteral("mnu_graficos");
inline const QString Monitores = QStringLiteral("mnu_monitores");
// The two monitor entries have no rule; only their parent Monitores does.
inline const QString MonSerial = QStringLiteral("mnu_mon_serial");
inline const QString MonVisor = QStringLiteral("mnu_mon_visor");
inline const QString Janelas = QStringLiteral("mnu_janelas");
inline const QString Utilitarios = QStringLiteral("mnu_utilitarios");
inline const QString BancoDados = QStringLiteral("mnu_banco_dados");
inline const QString Reparar = QStringLiteral("mnu_reparar");
inline const QString Importar = QStringLiteral("mnu_importar");
inline const QString Backup = QStringLiteral("mnu_backup");
inline const QString Recalcular = QStringLiteral("mnu_recalcular");
inline const QString GerarArea = QStringLiteral("mnu_gerar_area");
inline const QString Configuracoes = QStringLiteral("mnu_configuracoes");
inline const QString ConfPabx = QStringLiteral("mnu_conf_pabx");
inline const QString ConfIdentificador = QStringLiteral("mnu_conf_identificador");
inline const QString ConfIntegracao = QStringLiteral("mnu_conf_integracao");
inline const QString Equipamento = QStringLiteral("mnu_equipamento");
inline const QString EquipPabx = QStringLiteral("mnu_equip_pabx");
inline const QString EquipIdentificador = QStringLiteral("mnu_equip_identificador");
// Ajuda and its two entries have no rule.
inline const QString Ajuda = QStringLiteral("mnu_ajuda");
inline const QString AjudaQuelta = QStringLiteral("mnu_ajuda_quelta");
inline const QString Sobre = QStringLiteral("mnu_sobre");

// Tool bar keys.
inline const QString BtnSair = QStringLiteral("sair");
// Capitalised, unlike the other keys. QSet lookups compare case-sensitively, so the exact text
// matters.
inline const QString BtnProperties = QStringLiteral("Properties");
inline const QString BtnAgenda = QStringLiteral("agenda");
inline const QString BtnRelatorio = QStringLiteral("relatorio");
inline const QString BtnGrafico = QStringLiteral("grafico");
// calcula, email, help and sair have no rule and stay untouched by a login.
inline const QString BtnCalcula = QStringLiteral("calcula");
inline const QString BtnCadUsuario = QStringLiteral("cadusuario");
inline const QString BtnCadChamadas = QStringLiteral("cadchamadas");
inline const QString BtnCadSetor = QStringLiteral("cadsetor");
inline const QString BtnExtrato = QStringLiteral("extrato");
inline const QString BtnEmail = QStringLiteral("email");
inline const QString BtnRefresh = QStringLiteral("refresh");
inline const QString BtnHelp = QStringLiteral("help");
// Drop-down of the "relatorio" button.
inline const QString RelCadastro = QStringLiteral("rel_cadastro");
inline const QString RelChaDet = QStringLiteral("rel_chadet");
inline const QString RelChaRed = QStringLiteral("rel_chared");
inline const QString RelAcessosFone = QStringLiteral("rel_acessos");
} // namespace Entrada

namespace Direitos {

// The entries and keys a login first disables; all others are never touched
// by the rights.
QStringList controladas();

// Of those, the ones enabled for a user of `nivel` (tarusua.direitos) with the
// viewer flag. Levels outside 0-3 get none of them.
QSet<QString> habilitadas(int nivel, bool visualiza);

} // namespace Direitos

} // namespace quelta
