#pragma once
// Certificates for local HTTPS stand-ins, made at test time with the openssl command in a
// temporary directory: a test authority with a server certificate signed by it, and a second,
// untrusted authority with a server certificate for the same names.

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ortelan::test {

// PEM files.
struct TCertificateFiles {
    std::filesystem::path Certificate;
    std::filesystem::path PrivateKey;
};

class TTestCertificates {
public:
    // The server certificates hold hostNames (such as "localhost" and "www.shop.example") and
    // the address 127.0.0.1. Throws std::runtime_error when openssl fails.
    explicit TTestCertificates(const std::vector<std::string>& hostNames);

    // The authority to trust (ORTELAN_CA_BUNDLE) and the one nobody trusts.
    const std::filesystem::path& AuthorityFile() const { return FAuthority.Certificate; }
    const std::filesystem::path& UntrustedAuthorityFile() const {
        return FUntrustedAuthority.Certificate;
    }

    const TCertificateFiles& Server() const { return FServer; }
    const TCertificateFiles& UntrustedServer() const { return FUntrustedServer; }

private:
    TTempDir FDirectory;
    TCertificateFiles FAuthority;
    TCertificateFiles FUntrustedAuthority;
    TCertificateFiles FServer;
    TCertificateFiles FUntrustedServer;
};

} // namespace ortelan::test
