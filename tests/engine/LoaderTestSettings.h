#pragma once
// Loader settings that read a test's own environment table instead of the process
// environment, so the machine's proxy variables never reach a test.

#include "engine/web/PageLoader.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <string>

namespace ortelan {

inline TPageLoaderSettings SettingsWith(test::TEnvironmentTable environment = {}) {
    TPageLoaderSettings settings;
    settings.Environment = test::EnvironmentOf(std::move(environment));
    return settings;
}

// The message of the load's failure, or "" (and a test failure) when it loaded.
inline std::string LoadError(TPageLoader& loader, std::u16string_view url, TStringList& lines,
                             bool keepAlive) {
    try {
        loader.Execute(url, lines, keepAlive);
    } catch (const EPageLoadError& error) {
        return error.what();
    }
    ADD_FAILURE() << "the page loaded";
    return "";
}

} // namespace ortelan
