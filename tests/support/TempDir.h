#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes.

#include <filesystem>

namespace ortelan::test {

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

} // namespace ortelan::test
