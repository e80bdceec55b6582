/*
 * Builds the descriptions of three maintenance windows: lines, users and the phone book. Each
 * function fills a DescricaoManutencao with the window and table names, the boxes with their
 * columns and typing rules, the grid columns and widths, the load query with its filters and
 * order, the key column and the warnings for empty boxes. The shared maintenance logic and window
 * do the work from that description. The users window also hooks into saving: verificaAntes
 * compares the two password boxes, and completa applies the level-0 rules and writes the hashed
 * password into the row being saved.
 */
#include "registry/ManutencaoCadastros.h"

#include "data/Banco.h"
#include "data/ConjuntoEditavel.h"

namespace quelta::ManutencaoCadastros {

using namespace Qt::Literals::StringLiterals;
using namespace Campos;
using C = CampoManutencao;
using Operacao = DescricaoManutencao::Operacao;
constexpr auto Maiusculas = C::Digitacao::Maiusculas;
constexpr auto Minusculas = C::Digitacao::Minusculas;
constexpr auto Numero = C::Digitacao::Numero;

DescricaoManutencao frmTARLINHA()
{
    DescricaoManutencao d;
    d.janela = u"frmTARLINHA"_s;
    d.titulo = u"Manutenção de Linhas"_s;
    d.moldura = u"Dados da Linha"_s;
    d.tabela = u"tarlinha"_s;
    // Each box's number matches its column's position in consulta's SELECT, e.g. ASSINANTE 0 and
    // NOME 1. Reordering the query means renumbering the boxes.
    d.campos = {texto(u"txtAssinante"_s, u"Assinante"_s, 40, u"ASSINANTE"_s, 0, Maiusculas),
                texto(u"txtLinha"_s, u"Linha"_s, 20, u"LINHA"_s, 1, Maiusculas),
                texto(u"txtIDC"_s, u"Número IDC"_s, 3, u"numidc"_s, 2, Numero),
                texto(u"txtPABX"_s, u"Número PABX"_s, 3, u"NUMPABX"_s, 3, Numero)};
    // Grid columns follow consulta's column order.
    d.grade = {{u"Assinante"_s, 3800}, {u"Linha"_s, 1500}, {u"IDC"_s, 700}, {u"PABX"_s, 700}};
    d.consulta = u"SELECT ASSINANTE, LINHA, numidc, NUMPABX FROM tarlinha"_s;
    d.filtros = {{u"txtAssinante"_s, u"ASSINANTE"_s}, {u"txtLinha"_s, u"LINHA"_s}};
    d.ordem = u" ORDER BY ASSINANTE"_s;
    // The key is given as a column name with its position in the load.
    d.chave = {{u"ASSINANTE"_s, 0}};
    d.avisos = {{u"txtAssinante"_s, u"Favor informar o Assinante."_s},
                {u"txtLinha"_s, u"Favor informar o Linha."_s},
                {u"txtIDC"_s, u"Favor informar o Número IDC."_s},
                {u"txtPABX"_s, u"Favor informar o Número do Pabx."_s}};
    return d;
}

DescricaoManutencao frmTARUSUA(const Sessao& sessao, Senha::Custo custo)
{
    DescricaoManutencao d;
    d.janela = u"frmTARUSUA"_s;
    d.titulo = u"Manutenção de Usuários"_s;
    d.moldura = u"Dados do Usuário"_s;
    d.tabela = u"tarusua"_s;
    d.colunasFormulario = 2;
    const QStringList simNao = {u"Sim"_s, u"Não"_s};
    // The lists show Sim/Não but store S/N, in that order.
    const QVariantList sn = {u"S"_s, u"N"_s};
    // Passwords are limited to what the login box accepts, so every one set here can be typed there.
    d.campos = {
        texto(u"txtNome"_s, u"Nome"_s, 15, u"NOME"_s, 0, Maiusculas),
        lista(u"cmbNivel"_s, u"Nível"_s, u"direitos"_s, 1, {u"0"_s, u"1"_s, u"2"_s, u"3"_s}, {0, 1, 2, 3}, 0),
        senha(u"txtSenha"_s, u"Senha"_s, 15),
        lista(u"cmbLogout"_s, u"Efetua Logout"_s, u"encerra_sistema"_s, 2, simNao, sn, 0, 1),
        senha(u"txtSenhaConf"_s, u"Confirma Senha"_s, 15),
        lista(u"cmbColeta"_s, u"Coleta Bilhete"_s, u"coletor"_s, 3, simNao, sn, 0, 1),
        lista(u"cmbVisualiza"_s, u"Visualiza Ligações"_s, u"visualiza"_s, 4, simNao, sn, C::Mantem, 1)};
    // The stored hashes are never read into the window.
    d.grade = {{u"Nome Usuário"_s, 3700},
               {u"Nível"_s, 700},
               {u"Efetua Logout"_s, 1100},
               {u"Coleta Bil."_s, 850},
               {u"Visualiza Ligações"_s, 1400}};
    // SENHA is not selected, so saving a password is left to completa.
    d.consulta = u"SELECT NOME, direitos, encerra_sistema, coletor, visualiza FROM tarusua"_s;
    d.filtros = {{u"txtNome"_s, u"NOME"_s}};
    d.ordem = u" ORDER BY NOME"_s;
    d.chave = {{u"NOME"_s, 0}};
    d.avisos = {{u"txtNome"_s, u"Favor informar o Nome do usuário."_s},
                {u"txtSenha"_s, u"Favor informar a senha."_s, true},
                {u"cmbNivel"_s, u"Favor selecionar um nível."_s},
                {u"cmbLogout"_s, u"Favor informar se usuário pode efetuar logout no sistema."_s},
                {u"cmbColeta"_s, u"Favor informar se usuário coleta bilhete."_s},
                {u"cmbVisualiza"_s, u"Favor informar se usuário visualiza ligações."_s}};
    // Two empty boxes compare equal and pass, which lets an update keep the stored password, as
    // completa then writes no SENHA.
    d.verificaAntes = [](const Manutencao& m, Operacao) {
        if (m.texto(u"txtSenha"_s) != m.texto(u"txtSenhaConf"_s))
            return Recusa{u"Senha não confere. Verifique !"_s, Mensagens::Icone::Erro, u"txtSenha"_s};
        return Recusa();
    };
    // sessao is captured by reference, so it must outlive the description and any window built
    // from it. Its level is read at every save, not when the description is made.
    d.completa = [&sessao, custo](const Manutencao& m, Operacao op, ConjuntoEditavel& conjunto, int linha) {
        // The stored level of the row being saved; null for a new row.
        const QVariant antes = conjunto.valor(linha, u"direitos"_s);
        // eraZero means an update or delete of a row already at level 0; seraZero means an insert
        // or update choosing level 0. Example: a level-1 session moving a level-0 user to level 2
        // has eraZero true and is refused just below.
        const bool eraZero = op != DescricaoManutencao::Inclui && !antes.isNull() && antes.toInt() == 0;
        const bool seraZero = op != DescricaoManutencao::Exclui && m.item(u"cmbNivel"_s) == 0;
        if ((eraZero || seraZero) && sessao.nivel != 0)
            return Recusa{SoNivelZero, Mensagens::Icone::Aviso, u"cmbNivel"_s};
        // Only a level-0 user leaving level 0, or being deleted, needs the count. The count
        // includes that row, so 1 means it is the last one.
        if (eraZero && !seraZero) {
            // Without a level-0 user nobody could run the users window again.
            QVariant n;
            // A failed count stops the save with the database's description.
            if (const ErroBanco e =
                    m.banco().escalar(u"SELECT COUNT(*) FROM tarusua WHERE direitos = 0"_s, {}, &n))
                return Recusa{e.descricao, Mensagens::Icone::Erro};
            if (n.toLongLong() <= 1)
                return Recusa{UltimoNivelZero, Mensagens::Icone::Aviso, u"cmbNivel"_s};
        }
        // Both boxes empty on an update keep the stored password.
        if (op != DescricaoManutencao::Exclui && !m.texto(u"txtSenha"_s).isEmpty())
            conjunto.define(linha, u"SENHA"_s, Senha::cifra(m.texto(u"txtSenha"_s), custo));
        return Recusa();
    };
    return d;
}

DescricaoManutencao frmAGENDA()
{
    DescricaoManutencao d;
    d.janela = u"frmAGENDA"_s;
    d.titulo = u"Agenda"_s;
    d.moldura = u"Dados Pessoais"_s;
    d.tabela = u"agenda"_s;
    d.colunasFormulario = 2;
    // Positions start at 1 because CODIGO, column 0 of the load, has no box. Entry 5 is cmbEstado,
    // which the next line turns into an editable list by index, so inserting boxes before it
    // shifts that index.
    d.campos = {texto(u"txtNome"_s, u"Nome"_s, 40, u"NOME"_s, 1, Maiusculas),
                texto(u"txtEndereco"_s, u"Endereço"_s, 35, u"endereco"_s, 2, Maiusculas),
                texto(u"txtCidade"_s, u"Cidade"_s, 20, u"cidade"_s, 3, Maiusculas),
                texto(u"txtCep"_s, u"CEP"_s, 9, u"CEP"_s, 4, Maiusculas),
                texto(u"txtBairro"_s, u"Bairro"_s, 15, u"bairro"_s, 5, Maiusculas),
                texto(u"cmbEstado"_s, u"Estado"_s, 0, u"ESTADO"_s, 6),
                texto(u"txtFone"_s, u"Fone"_s, 20, u"FONE"_s, 7, Maiusculas),
                texto(u"txtFax"_s, u"Fax"_s, 20, u"fax"_s, 8),
                texto(u"txtempresa"_s, u"Empresa"_s, 30, u"EMPRESA"_s, 9, Maiusculas),
                texto(u"txtEmail"_s, u"E-mail"_s, 40, u"email"_s, 10, Minusculas),
                texto(u"txtSite"_s, u"Site"_s, 40, u"site"_s, 11, Minusculas),
                texto(u"txtFoneCome"_s, u"Fone Comercial"_s, 20, u"fonecom"_s, 12),
                texto(u"txtFaxcome"_s, u"Fax Comercial"_s, 20, u"faxcom"_s, 13),
                texto(u"txtCelular"_s, u"Celular"_s, 20, u"CELULAR"_s, 14, Maiusculas)};
    // A state list without items: whatever is typed is stored.
    d.campos[5].controle = C::Controle::ListaEditavel;
    // Fifteen grid columns for fourteen boxes. The first one, CODIGO, gets width 0.
    d.grade = {{u"codigo"_s, 0},
               {u"Nome"_s, 2500},
               {u"Endereço"_s, 2500},
               {u"Cidade"_s, 1500},
               {u"CEP"_s, 900},
               {u"Bairro"_s, 1100},
               {u"UF"_s, 800},
               {u"Fone"_s, 1500},
               {u"Fax"_s, 1500},
               {u"Empresa"_s, 3000},
               {u"Email"_s, 2500},
               {u"Site"_s, 2500},
               {u"Fone Comercial"_s, 1500},
               {u"Fax Comercial"_s, 1500},
               {u"Celular"_s, 1500}};
    d.consulta =
        u"SELECT CODIGO, NOME, endereco, cidade, CEP, bairro, ESTADO, FONE, fax, EMPRESA, email, site, "
        "fonecom, faxcom, CELULAR FROM agenda"_s;
    d.filtros = {{u"txtNome"_s, u"NOME"_s}};
    d.ordem = u" ORDER BY NOME"_s;
    // Rows are identified by CODIGO, not by name.
    d.chave = {{u"CODIGO"_s, 0}};
    d.avisos = {{u"txtNome"_s, u"Favor informar o Nome."_s}, {u"txtFone"_s, u"Favor informar o Telefone."_s}};
    d.notaProgresso = u"Carregando Dados selecionados..."_s;
    d.perguntaExclusao = u"Deseja excluir %1 ?"_s;
    d.campoPergunta = u"txtNome"_s;
    d.tomaAposOrdenar = true;
    d.cursorAposExcluir = true;
    d.campoBloqueiaPesquisa = u"txtNome"_s;
    d.rotuloGravacao = u"fraAgenda - execManutencao"_s;
    return d;
}

} // namespace quelta::ManutencaoCadastros
