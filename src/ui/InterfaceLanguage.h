#pragma once
// The window's language. Its texts are written in Russian and translated to English; Qt's own
// dialogs and menus follow the same language. Shop names, offers and prices are never
// translated, and the command-line tool does not use this.

#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace ortelan {

enum class TInterfaceLanguage { Russian, English };

// The first of the user's languages (most wanted first, as QLocale::uiLanguages lists them from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG) that the window speaks; English when it speaks none.
TInterfaceLanguage ChooseInterfaceLanguage(const QStringList& AUiLanguages);
// The same for the languages of this process's environment.
TInterfaceLanguage SystemInterfaceLanguage();

// The translations of one language, installed in the application for the object's lifetime:
// the window's English (compiled into the program), or Qt's own Russian texts from Qt's
// translations folder. Create it after the application and before the window.
class TInterfaceTranslators {
public:
    explicit TInterfaceTranslators(TInterfaceLanguage ALanguage);
    ~TInterfaceTranslators();
    TInterfaceTranslators(const TInterfaceTranslators&) = delete;
    TInterfaceTranslators& operator=(const TInterfaceTranslators&) = delete;

    // Whether every translation the language needs was found.
    bool Complete() const { return FComplete; }

private:
    void Install(const QString& AName, const QString& AFolder);

    std::vector<std::unique_ptr<QTranslator>> FTranslators;
    bool FComplete = true;
};

} // namespace ortelan
