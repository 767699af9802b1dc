#include "support/uLocalServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace ortelan::test {

namespace {

// A TLS server writing to a connection the client has closed raises SIGPIPE, which would end
// the whole test process; the test then sees the failed write instead.
void IgnoreBrokenPipes() {
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

class TSocket {
public:
    TSocket() : FHandle(socket(AF_INET, SOCK_STREAM, 0)) {}
    explicit TSocket(int handle) : FHandle(handle) {}
    ~TSocket() {
        if (FHandle >= 0) {
            close(FHandle);
        }
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    int Handle() const { return FHandle; }

private:
    int FHandle;
};

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Binds a socket to a free port of 127.0.0.1 and returns the port.
int BindLoopback(int socket) {
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("Cannot bind a port on 127.0.0.1");
    }
    return ntohs(address.sin_port);
}

bool WaitReadable(int socket, std::chrono::milliseconds timeout) {
    pollfd request{socket, POLLIN, 0};
    return poll(&request, 1, static_cast<int>(timeout.count())) == 1 &&
           (request.revents & POLLIN) != 0;
}

} // namespace

TLocalServer::TLocalServer() : FServer(std::make_unique<httplib::Server>()) {
    IgnoreBrokenPipes();
}

TLocalServer::TLocalServer(const TCertificateFiles& certificate)
    : FServer(std::make_unique<httplib::SSLServer>(certificate.Certificate.c_str(),
                                                   certificate.PrivateKey.c_str())),
      FIsHttps(true) {
    IgnoreBrokenPipes();
    if (!FServer->is_valid()) {
        throw std::runtime_error("Cannot load the certificate " + certificate.Certificate.string());
    }
}

TLocalServer::~TLocalServer() {
    if (FThread.joinable()) {
        FServer->stop();
        FThread.join();
    }
}

void TLocalServer::Start() {
    // Headers and body go out in separate writes; with Nagle's algorithm the body would wait for
    // the client's delayed acknowledgement (40 ms a page), which real shops do not add.
    FServer->set_tcp_nodelay(true);
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0) {
        throw std::runtime_error("Cannot bind a port on 127.0.0.1");
    }
    FThread = std::thread([server = FServer.get()] { server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!FServer->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("The local server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string TLocalServer::BaseURL() const {
    return (FIsHttps ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(FPort);
}

void TGate::Open() {
    {
        const std::lock_guard lock(FMutex);
        FIsOpen = true;
    }
    FOpened.notify_all();
}

bool TGate::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FMutex);
    return FOpened.wait_for(lock, timeout, [this] { return FIsOpen; });
}

int UnusedLoopbackPort() {
    const TSocket probe;
    return BindLoopback(probe.Handle());
}

TResettingServer::TResettingServer(std::string response)
    : FListener(socket(AF_INET, SOCK_STREAM, 0)) {
    IgnoreBrokenPipes();
    FPort = BindLoopback(FListener);
    if (listen(FListener, 1) != 0) {
        close(FListener);
        throw std::runtime_error("Cannot listen on 127.0.0.1");
    }
    FThread = std::thread([this, response = std::move(response)] { Serve(response); });
}

TResettingServer::~TResettingServer() {
    // Wakes an accept that still waits for a client.
    shutdown(FListener, SHUT_RDWR);
    FThread.join();
    close(FListener);
}

std::string TResettingServer::URL(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + std::string(path);
}

void TResettingServer::Serve(const std::string& response) const {
    constexpr auto Patience = std::chrono::seconds(10);
    if (!WaitReadable(FListener, Patience)) {
        return;
    }
    const TSocket connection(accept(FListener, nullptr, nullptr));
    if (connection.Handle() < 0) {
        return;
    }
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           WaitReadable(connection.Handle(), Patience)) {
        const ssize_t received = recv(connection.Handle(), buffer, sizeof(buffer), 0);
        if (received <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(received));
    }
    send(connection.Handle(), response.data(), response.size(), MSG_NOSIGNAL);
    // Let the client read what was sent before the connection breaks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const linger abort{1, 0};
    setsockopt(connection.Handle(), SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

} // namespace ortelan::test
