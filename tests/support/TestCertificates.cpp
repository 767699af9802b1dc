#include "support/TestCertificates.h"

#include "support/TestProcess.h"

#include <fstream>
#include <stdexcept>

namespace ortelan::test {

namespace {

const std::vector<std::string> NewEcKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                        "-nodes"};

void RunOpenSsl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "openssl");
    const TProcessResult result = RunProcess(arguments);
    if (result.ExitStatus != 0) {
        throw std::runtime_error("openssl " + arguments[1] + " failed: " + result.Err);
    }
}

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TCertificateFiles MakeAuthority(const std::filesystem::path& directory, const std::string& name) {
    TCertificateFiles files{directory / (name + ".pem"), directory / (name + ".key")};
    RunOpenSsl(Joined({"req", "-x509", "-new", "-days", "2", "-subj", "/CN=Ortelan " + name,
                       "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign", "-keyout",
                       files.PrivateKey.string(), "-out", files.Certificate.string()},
                      NewEcKey));
    return files;
}

std::string SubjectAltNames(const std::vector<std::string>& hostNames) {
    std::string names = "subjectAltName=IP:127.0.0.1";
    for (const std::string& host : hostNames) {
        names += ",DNS:" + host;
    }
    return names;
}

TCertificateFiles MakeServer(const std::filesystem::path& directory, const std::string& name,
                             const TCertificateFiles& authority,
                             const std::vector<std::string>& hostNames) {
    TCertificateFiles files{directory / (name + ".pem"), directory / (name + ".key")};
    const std::filesystem::path request = directory / (name + ".csr");
    const std::filesystem::path extensions = directory / (name + ".ext");
    std::ofstream(extensions) << "basicConstraints=CA:FALSE\n"
                              << "keyUsage=critical,digitalSignature\n"
                              << "extendedKeyUsage=serverAuth\n"
                              << SubjectAltNames(hostNames) << '\n';
    const std::string commonName = hostNames.empty() ? "localhost" : hostNames.front();
    RunOpenSsl(Joined({"req", "-new", "-subj", "/CN=" + commonName, "-keyout",
                       files.PrivateKey.string(), "-out", request.string()},
                      NewEcKey));
    RunOpenSsl({"x509", "-req", "-in", request.string(), "-CA", authority.Certificate.string(),
                "-CAkey", authority.PrivateKey.string(), "-CAcreateserial", "-days", "2",
                "-extfile", extensions.string(), "-out", files.Certificate.string()});
    return files;
}

} // namespace

TTestCertificates::TTestCertificates(const std::vector<std::string>& hostNames)
    : FAuthority(MakeAuthority(FDirectory.Path(), "authority")),
      FUntrustedAuthority(MakeAuthority(FDirectory.Path(), "untrusted-authority")),
      FServer(MakeServer(FDirectory.Path(), "server", FAuthority, hostNames)),
      FUntrustedServer(
          MakeServer(FDirectory.Path(), "untrusted-server", FUntrustedAuthority, hostNames)) {}

} // namespace ortelan::test
