#include "ui/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace ortelan {

namespace {

// Where the build puts the window's compiled translations among the program's resources.
const QString OwnTranslationsFolder = QStringLiteral(":/i18n");

} // namespace

TInterfaceLanguage ChooseInterfaceLanguage(const QStringList& AUiLanguages) {
    for (const QString& name : AUiLanguages) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Russian) {
            return TInterfaceLanguage::Russian;
        }
        if (language == QLocale::English) {
            return TInterfaceLanguage::English;
        }
    }
    return TInterfaceLanguage::English;
}

TInterfaceLanguage SystemInterfaceLanguage() {
    return ChooseInterfaceLanguage(QLocale::system().uiLanguages());
}

TInterfaceTranslators::TInterfaceTranslators(TInterfaceLanguage ALanguage) {
    switch (ALanguage) {
    case TInterfaceLanguage::Russian:
        // The window's own texts are Russian; Qt's (dialog buttons, an edit's menu) are not.
        Install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        break;
    case TInterfaceLanguage::English:
        // Qt's own texts are English already.
        Install(QStringLiteral("ortelan_en"), OwnTranslationsFolder);
        break;
    }
}

TInterfaceTranslators::~TInterfaceTranslators() {
    for (const std::unique_ptr<QTranslator>& translator : FTranslators) {
        QCoreApplication::removeTranslator(translator.get());
    }
}

void TInterfaceTranslators::Install(const QString& AName, const QString& AFolder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(AName, AFolder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        FComplete = false;
        return;
    }
    FTranslators.push_back(std::move(translator));
}

} // namespace ortelan
