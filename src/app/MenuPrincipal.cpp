/*
 * Describes the main window's menu bar as a flat list in display order, with each row naming its
 * parent menu. It also lists the entries that ask for the logged-in user's password before acting.
 * Both are built once, on first call, into function-local statics and returned by reference, so
 * callers share one copy for the life of the program. The names come from Entrada, the same
 * constants the rights table uses, so building the menus and enabling them refer to the same
 * actions.
 */
#include "app/MenuPrincipal.h"

namespace quelta::MenuPrincipal {

using namespace Entrada;

// Every parent appears before its children, so a builder walking the list in order always finds
// the parent menu already made. Rows under one parent keep the relative order shown.
const std::vector<Item>& arvore()
{
    // Separators have an empty name, so a lookup by name cannot reach them. Graficos is the only
    // Acao row, an action placed straight in the bar with an empty parent. Janelas is a menu with
    // no rows under it.
    static const std::vector<Item> itens = {
        {Arquivo, QStringLiteral("&Arquivo"), QString(), Tipo::Menu},
        {AbrirColeta, QStringLiteral("&Abrir Arquivo de Coleta..."), Arquivo, Tipo::Item},
        {FecharColeta, QStringLiteral("&Fechar Arquivo de Coleta"), Arquivo, Tipo::Item},
        {ReproduzirColeta, QStringLiteral("&Reproduzir Arquivo de Coleta..."), Arquivo, Tipo::Marcavel},
        {QString(), QString(), Arquivo, Tipo::Separador},
        {Impressora, QStringLiteral("&Configurar Impressora"), Arquivo, Tipo::Item},
        {QString(), QString(), Arquivo, Tipo::Separador},
        {Sair, QStringLiteral("&Sair"), Arquivo, Tipo::Item},

        {Comunicacao, QStringLiteral("Co&municação"), QString(), Tipo::Menu},
        {AbrirPorta, QStringLiteral("&Abrir Porta Serial"), Comunicacao, Tipo::Marcavel},
        {ConfigurarPorta, QStringLiteral("&Configurar Porta Serial"), Comunicacao, Tipo::Item},

        {Cadastros, QStringLiteral("&Cadastros"), QString(), Tipo::Menu},
        {Internos, QStringLiteral("&Internos"), Cadastros, Tipo::Menu},
        {Agenda, QStringLiteral("&Agenda"), Internos, Tipo::Item},
        {Setores, QStringLiteral("&Setores/Ramais"), Internos, Tipo::Item},
        {Linhas, QStringLiteral("&Linhas"), Internos, Tipo::Item},
        {Usuarios, QStringLiteral("&Usuários"), Internos, Tipo::Item},
        {Externos, QStringLiteral("&Externos"), Cadastros, Tipo::Menu},
        {Cidades, QStringLiteral("&Cidades"), Externos, Tipo::Item},
        {Chamadas, QStringLiteral("C&hamadas"), Externos, Tipo::Item},
        {Feriados, QStringLiteral("&Feriados"), Externos, Tipo::Item},
        {Prefixos, QStringLiteral("&Prefixos"), Externos, Tipo::Menu},
        {PrefLocais, QStringLiteral("&Locais"), Prefixos, Tipo::Item},
        {PrefNacionais, QStringLiteral("&Nacionais"), Prefixos, Tipo::Item},
        {PrefInternacionais, QStringLiteral("&Internacionais"), Prefixos, Tipo::Item},
        {PrefEspeciais, QStringLiteral("&Especiais"), Prefixos, Tipo::Item},
        {Tarifas, QStringLiteral("&Tarifas"), Externos, Tipo::Menu},
        {Prestadora, QStringLiteral("&Prestadora"), Tarifas, Tipo::Item},
        {Taxas, QStringLiteral("&Taxas"), Tarifas, Tipo::Item},

        {Relatorios, QStringLiteral("&Relatórios"), QString(), Tipo::Menu},
        {RelCadastros, QStringLiteral("&Cadastros"), Relatorios, Tipo::Item},
        {RelChamadas, QStringLiteral("C&hamadas"), Relatorios, Tipo::Menu},
        {RelDetalhado, QStringLiteral("&Detalhado"), RelChamadas, Tipo::Item},
        {RelResumido, QStringLiteral("&Resumido"), RelChamadas, Tipo::Item},
        {RelAcessos, QStringLiteral("&Telefones mais acessados"), RelChamadas, Tipo::Item},

        {Graficos, QStringLiteral("&Gráficos"), QString(), Tipo::Acao},

        {Monitores, QStringLiteral("&Monitores"), QString(), Tipo::Menu},
        {MonSerial, QStringLiteral("&Serial"), Monitores, Tipo::Marcavel},
        {MonVisor, QStringLiteral("&Visor"), Monitores, Tipo::Marcavel},

        {Janelas, QStringLiteral("&Janelas"), QString(), Tipo::Menu},

        {Utilitarios, QStringLiteral("&Utilitários"), QString(), Tipo::Menu},
        {BancoDados, QStringLiteral("&Banco de Dados"), Utilitarios, Tipo::Menu},
        {Reparar, QStringLiteral("&Reparar Banco de Dados"), BancoDados, Tipo::Item},
        {Importar, QStringLiteral("&Importar Dados"), BancoDados, Tipo::Item},
        {Backup, QStringLiteral("&Backup de Arquivos"), BancoDados, Tipo::Item},
        {Recalcular, QStringLiteral("R&ecalcular Chamadas"), BancoDados, Tipo::Item},
        {GerarArea, QStringLiteral("&Gerar Nova Área"), BancoDados, Tipo::Item},
        {Configuracoes, QStringLiteral("Con&figurações"), Utilitarios, Tipo::Menu},
        {ConfPabx, QStringLiteral("&Pabx"), Configuracoes, Tipo::Item},
        {ConfIdentificador, QStringLiteral("&Identificador"), Configuracoes, Tipo::Item},
        {ConfIntegracao, QStringLiteral("&Layout arquivo Integração"), Configuracoes, Tipo::Item},
        {Equipamento, QStringLiteral("&Equipamento"), Configuracoes, Tipo::Menu},
        {EquipPabx, QStringLiteral("&Pabx"), Equipamento, Tipo::Marcavel},
        {EquipIdentificador, QStringLiteral("&Identificador"), Equipamento, Tipo::Marcavel},

        {Ajuda, QStringLiteral("A&juda"), QString(), Tipo::Menu},
        {AjudaQuelta, QStringLiteral("&Ajuda do Quelta"), Ajuda, Tipo::Item},
        {Sobre, QStringLiteral("&Sobre o Quelta"), Ajuda, Tipo::Item},
    };
    // Built on the first call; C++ makes that initialisation thread-safe, and later calls return
    // the same vector.
    return itens;
}

// Each of the six names here also has a rule in the Direitos table. No uncontrolled entry, such as
// Sair, is protected.
const QSet<QString>& protegidas()
{
    static const QSet<QString> p = {FecharColeta, ConfigurarPorta, ConfPabx, Reparar, EquipPabx, EquipIdentificador};
    return p;
}

} // namespace quelta::MenuPrincipal
