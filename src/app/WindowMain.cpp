// ortelan: the window. The page loader reads the proxy variables and the test hooks
// (ORTELAN_CONNECT_TO, ORTELAN_CA_BUNDLE) from this process's environment.

#include "plugins/ShopRegistry.h"
#include "ui/InterfaceLanguage.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ortelan"));
    // The desktop matches the window to its menu entry by this name.
    QApplication::setDesktopFileName(QStringLiteral(ORTELAN_APP_ID));
    // The icon theme's copy when installed (a theme may restyle it), else the one compiled in.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ORTELAN_APP_ID),
                                                 QIcon(QStringLiteral(":/icons/ortelan.svg"))));

    // Russian when the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) say so, English
    // otherwise; installed before the window takes its texts.
    const ortelan::TInterfaceTranslators translators(ortelan::SystemInterfaceLanguage());

    ortelan::TSearchSettings settings;
    settings.Loader.Environment = ortelan::ProcessEnvironment();
    ortelan::TMainWindow window(ortelan::CreateShopPlugins(), std::move(settings));
    window.show();
    return QApplication::exec();
}
