// ortelan: the window. The page loader reads the proxy variables and the test hooks
// (ORTELAN_CONNECT_TO, ORTELAN_CA_BUNDLE) from this process's environment.

#include "plugins/uShopRegistry.h"
#include "ui/ufmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ortelan"));

    ortelan::TSearchSettings settings;
    settings.Loader.Environment = ortelan::ProcessEnvironment();
    ortelan::TfmMain window(ortelan::CreateShopPlugins(), std::move(settings));
    window.show();
    return QApplication::exec();
}
