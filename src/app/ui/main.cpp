// The desktop program: opens the program folder, shows the main window and
// asks for a user.
#include "app/Principal.h"
#include "app/ui/mdiPrincipal.h"
#include "app/ui/MensagensGui.h"
#include "capture/ui/CapturaDesktop.h"
#include "data/Ambiente.h"
#include "reports/DefinicoesPadrao.h"
#include "reports/ui/RelatoriosDesktop.h"
#include "registry/ui/JanelasCadastro.h"
#include "reports/ui/frmGrfPeriodo.h"
#include "tariff/ui/JanelasReferencia.h"
#include "tariff/ui/frmGerArea.h"
#include "tools/ui/JanelasFerramentas.h"
#include "utilities/ui/AlarmeDesktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quelta"));
    QCoreApplication::setApplicationName(QStringLiteral("Quelta"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(QUELTA_VERSION_MAJOR)
                                                .arg(QUELTA_VERSION_MINOR)
                                                .arg(QUELTA_VERSION_PATCH));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icones/logo")));
    // The program closes through its own exit rules, never because a box closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Quelta - Bilvora de Chamadas"));
    opcoes.addHelpOption();
    opcoes.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Pasta do programa."),
                                  QStringLiteral("pasta"));
    opcoes.addOption(home);
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Reproduz o arquivo de coleta DEMO.BIL como ligações de hoje."));
    opcoes.addOption(demo);
    opcoes.addPositionalArgument(QStringLiteral("SOBRE|AMBOS"),
                                 QStringLiteral("Caixa de entrada sem a figura."));
    opcoes.process(app);
    bool semFigura = false;
    for (const QString& argumento : opcoes.positionalArguments()) {
        const QString a = argumento.toUpper();
        if (a == QStringLiteral("SOBRE") || a == QStringLiteral("AMBOS"))
            semFigura = true;
    }

    quelta::MensagensGui mensagens;
    const QString pasta = quelta::Ambiente::escolhePasta(opcoes.value(home));
    quelta::Ambiente ambiente(pasta, mensagens);
    if (!ambiente.AbriConexao())
        return 1;
    // Folders made before a report existed get it now; an edited one stays.
    quelta::relatorios::DefinicoesPadrao::instala(ambiente.pastaDados());

    quelta::DadosEmpresa empresa;
    if (const quelta::ErroBanco e = quelta::LeEmpresa(ambiente.banco(), &empresa)) {
        ambiente.TrataErro(QStringLiteral("modPublic - Main"), e);
        return 1;
    }

    // A new installation builds its area's prefixes before anything prices a call.
    if (!quelta::GeraAreaNoInicio(ambiente, &empresa))
        return 0;

    quelta::mdiPrincipal principal(ambiente);
    principal.defineEmpresa(empresa);
    quelta::registraJanelasReferencia(principal);
    quelta::registraJanelasCadastro(principal);
    quelta::frmGrfPeriodo::registra(principal);
    quelta::registraJanelasFerramentas(principal);
    QObject::connect(&principal, &quelta::mdiPrincipal::encerrar, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Sized to the screen first, so it fills it even where no window manager maximises.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    // The call panel loads (and opens the port) before anyone logs in.
    quelta::captura::CapturaDesktop captura(principal);
    quelta::RegistraLayoutIntegr(principal);
    quelta::AlarmeDesktop alarme(principal, captura.sessao());
    quelta::relatorios::RelatoriosDesktop relatorios(principal);
    quelta::RegistraGerArea(principal, [&] {
        quelta::DadosEmpresa dados;
        if (quelta::LeEmpresa(ambiente.banco(), &dados).ok())
            principal.defineEmpresa(dados);
        captura.sessao().recarregaLayout();
    });
    captura.carrega();
    if (!principal.login(semFigura)) {
        captura.encerra();
        return 0;
    }
    if (opcoes.isSet(demo))
        captura.iniciaDemonstracao();
    const int codigo = app.exec();
    // No call received is given up without a word.
    captura.encerra();
    return codigo;
}
