/*
 * Provides the option readers shared by the verbs and the opening of the program folder. tiraOpcao
 * and tiraFlag remove what they recognise from the argument list, so a verb can report anything
 * still left as unexpected. Sessao::abre removes --home, builds the Ambiente on the chosen folder,
 * opens its connection and installs the default report definitions.
 */
#include "cli/Sessao.h"

#include "reports/DefinicoesPadrao.h"

namespace quelta::cli {

// Only the first occurrence is taken; a repeated option stays in `args` and is then reported by
// the verb as unexpected. The word after a bare name is taken whatever it is, so "--home --area"
// makes "--area" the value. "--nome=" with nothing after the sign returns false.
bool tiraOpcao(QStringList& args, const QString& nome, QString* valor)
{
    // Cleared first, so an absent option leaves an empty value and the true return below.
    valor->clear();
    const QString prefixo = nome + QLatin1Char('=');
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i).startsWith(prefixo)) {
            *valor = args.takeAt(i).mid(prefixo.size());
            return !valor->isEmpty();
        }
        if (args.at(i) == nome) {
            args.removeAt(i);
            // After the name is removed, index i points at the word that followed it; none there
            // means a missing value.
            if (i >= args.size())
                return false;
            *valor = args.takeAt(i);
            return true;
        }
    }
    return true;
}

bool tiraFlag(QStringList& args, const QString& nome)
{
    // removeAll drops every repeat of the flag, so "--x --x" is read as a single flag.
    return args.removeAll(nome) > 0;
}

bool Sessao::abre(QStringList& args)
{
    QString home;
    if (!tiraOpcao(args, QStringLiteral("--home"), &home)) {
        m_mensagens.mostra(QStringLiteral("--home exige uma pasta."), Mensagens::Icone::Erro);
        return false;
    }
    // An empty `home` is passed on as is, and escolhePasta picks the folder. m_ambiente stays set
    // even when the connection below fails.
    m_ambiente = std::make_unique<Ambiente>(Ambiente::escolhePasta(home), m_mensagens);
    if (!m_ambiente->AbriConexao())
        return false;
    // Folders made before a report existed get it now; an edited one stays.
    relatorios::DefinicoesPadrao::instala(m_ambiente->pastaDados());
    return true;
}

} // namespace quelta::cli
