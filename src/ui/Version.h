#pragma once
// The program version shown in the window title, compiled in from the project version.

#include <string>
#include <string_view>

namespace ortelan {

// The value of AKey in the program's version information ("FileVersion", "ProductName"), or an
// empty text when there is none.
std::u16string GetVersionInfoValue(std::u16string_view AKey);
std::u16string GetFileVersion();

} // namespace ortelan
