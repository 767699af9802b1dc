/*
 * Provides loopback servers for tests: a cpp-httplib HTTP or HTTPS server run on a background
 * thread, a raw-socket server that answers one connection and then resets it, and a one-client
 * SOCKS5 proxy that relays to a fixed local port. The raw servers share small helpers. TSocket
 * closes a descriptor when it leaves scope, BindLoopback picks a free port, and ReadExactly and
 * SendAll move whole byte runs, while WaitReadable bounds each wait by Patience. Each server
 * constructor binds and starts its thread; the destructor stops or wakes that thread and joins it
 * before the listening socket is closed. TGate and UnusedLoopbackPort stand apart from the
 * servers.
 */
#include "support/LocalServer.h"

#include <arpa/inet.h>
#include <array>
#include <csignal>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace ortelan::test {

namespace {

// A TLS server writing to a connection the client has closed raises SIGPIPE, which would end
// the whole test process; the test then sees the failed write instead.
void IgnoreBrokenPipes() {
    // The lambda runs once, on the first call from any server, because a function-local static is
    // initialised only once, even across threads.
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

class TSocket {
public:
    // Opens an IPv4 TCP socket; on failure the handle is negative and later calls on it fail.
    TSocket() : FHandle(socket(AF_INET, SOCK_STREAM, 0)) {}
    explicit TSocket(int handle) : FHandle(handle) {}
    // Closes only a valid descriptor; copying is deleted so each descriptor is closed exactly
    // once.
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
    // Port 0 makes the kernel choose, and getsockname reads back the chosen port, so a successful
    // call never returns 0. A negative socket from a failed socket() call takes the same error
    // path.
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("Cannot bind a port on 127.0.0.1");
    }
    return ntohs(address.sin_port);
}

// True only when poll reports the one descriptor ready with POLLIN; a timeout, a poll error or a
// hang-up without data all give false.
bool WaitReadable(int socket, std::chrono::milliseconds timeout) {
    pollfd request{socket, POLLIN, 0};
    return poll(&request, 1, static_cast<int>(timeout.count())) == 1 &&
           (request.revents & POLLIN) != 0;
}

// Bounds every wait of the raw servers, so a silent client or peer frees the server thread after
// ten seconds.
constexpr auto Patience = std::chrono::seconds(10);

// Reads exactly count bytes, or nothing when the peer closes or stays silent.
std::optional<std::string> ReadExactly(int socket, std::size_t count) {
    // The buffer is filled in place; a count of 0 skips the loop and yields an empty string.
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count && WaitReadable(socket, Patience)) {
        const ssize_t received = recv(socket, bytes.data() + done, count - done, 0);
        // Zero means the peer closed and a negative value means an error; either way the partial
        // read is dropped.
        if (received <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(received);
    }
    // Done falls short of count here only when WaitReadable timed out.
    return done == count ? std::optional(bytes) : std::nullopt;
}

bool SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        // Send may take fewer bytes than offered, so the loop drops what went and retries the
        // rest.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The destination of a SOCKS5 CONNECT request after its first four bytes, as "HOST:PORT".
std::optional<std::string> ReadSocksDestination(int socket, unsigned char addressType) {
    std::string host;
    // Type 1 is four IPv4 bytes and type 4 is sixteen IPv6 bytes, both turned into text by
    // inet_ntop. An IPv6 host is not bracketed, so ::1 on port 443 gives "::1:443".
    if (addressType == 1 || addressType == 4) {
        const bool v4 = addressType == 1;
        const std::optional<std::string> raw = ReadExactly(socket, v4 ? 4 : 16);
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (!raw ||
            inet_ntop(v4 ? AF_INET : AF_INET6, raw->data(), text.data(), text.size()) == nullptr) {
            return std::nullopt;
        }
        host = text.data();
    } else if (addressType == 3) {
        // Type 3 is a name with a one-byte length prefix, so it has at most 255 bytes; a length of
        // 0 gives an empty host.
        const std::optional<std::string> length = ReadExactly(socket, 1);
        const std::optional<std::string> name =
            length ? ReadExactly(socket, static_cast<unsigned char>((*length)[0])) : std::nullopt;
        if (!name) {
            return std::nullopt;
        }
        host = *name;
    } else {
        return std::nullopt;
    }
    const std::optional<std::string> port = ReadExactly(socket, 2);
    if (!port) {
        return std::nullopt;
    }
    // The port arrives big-endian: bytes 0x1F 0x90 give 31 * 256 + 144 = 8080.
    const int number =
        static_cast<unsigned char>((*port)[0]) * 256 + static_cast<unsigned char>((*port)[1]);
    return host + ":" + std::to_string(number);
}

// Copies what either side sends to the other until one closes or both stay silent.
void Relay(int first, int second) {
    // Both sockets are polled together so traffic in either direction is copied as it comes. Poll
    // returning 0 after Patience of silence on both, or failing, ends the loop.
    std::array<pollfd, 2> sockets{{{first, POLLIN, 0}, {second, POLLIN, 0}}};
    std::array<char, 16384> buffer{};
    while (poll(sockets.data(), sockets.size(),
                static_cast<int>(std::chrono::milliseconds(Patience).count())) > 0) {
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            // Revents may also hold POLLHUP or POLLERR; recv then returns 0 or fails, and the
            // relay stops.
            if (sockets[i].revents == 0) {
                continue;
            }
            const ssize_t received = recv(sockets[i].fd, buffer.data(), buffer.size(), 0);
            // A close or error on either side, or a failed forward, ends the whole relay rather
            // than one direction.
            if (received <= 0 ||
                !SendAll(sockets[1 - i].fd,
                         std::string_view(buffer.data(), static_cast<std::size_t>(received)))) {
                return;
            }
        }
    }
}

} // namespace

// Start must still be called before this server accepts connections.
TLocalServer::TLocalServer() : FServer(std::make_unique<httplib::Server>()) {
    IgnoreBrokenPipes();
}

TLocalServer::TLocalServer(const TCertificateFiles& certificate)
    : FServer(std::make_unique<httplib::SSLServer>(certificate.Certificate.c_str(),
                                                   certificate.PrivateKey.c_str())),
      FIsHttps(true) {
    IgnoreBrokenPipes();
    // Is_valid is false when the certificate or key cannot be loaded, so a bad fixture fails here
    // rather than at the first request.
    if (!FServer->is_valid()) {
        throw std::runtime_error("Cannot load the certificate " + certificate.Certificate.string());
    }
}

TLocalServer::~TLocalServer() {
    // The thread is joinable only after Start; stop makes listen_after_bind return, so join does
    // not block.
    if (FThread.joinable()) {
        FServer->stop();
        FThread.join();
    }
}

void TLocalServer::Start() {
    // Headers and body go out in separate writes; with Nagle's algorithm the body would wait for
    // the client's delayed acknowledgement (40 ms a page), which real shops do not add.
    FServer->set_tcp_nodelay(true);
    // Bind_to_any_port returns the chosen port, or a negative value when binding fails.
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0) {
        throw std::runtime_error("Cannot bind a port on 127.0.0.1");
    }
    // The thread keeps a raw pointer; FServer outlives it because the destructor joins before the
    // unique_ptr frees the server.
    FThread = std::thread([server = FServer.get()] { server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Start returns only after is_running reports the accept loop on the new thread, checked every
    // millisecond for up to ten seconds.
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
        // The flag is set under the mutex so a waiter checking it cannot miss the change;
        // notifying after the lock is released avoids waking waiters into a held mutex.
        const std::lock_guard lock(FMutex);
        FIsOpen = true;
    }
    FOpened.notify_all();
}

bool TGate::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FMutex);
    // The predicate makes a gate opened before the wait return true at once, and it covers
    // spurious wake-ups; the result is the predicate's value when the wait ends.
    return FOpened.wait_for(lock, timeout, [this] { return FIsOpen; });
}

int UnusedLoopbackPort() {
    // The probe socket is closed when the function returns, after its port was read, so nothing
    // listens there.
    const TSocket probe;
    return BindLoopback(probe.Handle());
}

TResettingServer::TResettingServer(std::string response)
    : FListener(socket(AF_INET, SOCK_STREAM, 0)) {
    IgnoreBrokenPipes();
    FPort = BindLoopback(FListener);
    // A backlog of 1 is enough because Serve accepts a single connection.
    if (listen(FListener, 1) != 0) {
        close(FListener);
        throw std::runtime_error("Cannot listen on 127.0.0.1");
    }
    // The thread starts last, once FListener and FPort are set; the response is moved into the
    // lambda so it lives as long as the thread.
    FThread = std::thread([this, response = std::move(response)] { Serve(response); });
}

TResettingServer::~TResettingServer() {
    // Wakes an accept that still waits for a client.
    shutdown(FListener, SHUT_RDWR);
    // The join comes before close so the thread never uses a descriptor number that has been
    // released.
    FThread.join();
    close(FListener);
}

std::string TResettingServer::URL(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + std::string(path);
}

void TResettingServer::Serve(const std::string& response) const {
    // If no client arrives within Patience, the thread ends without serving anyone.
    if (!WaitReadable(FListener, Patience)) {
        return;
    }
    const TSocket connection(accept(FListener, nullptr, nullptr));
    if (connection.Handle() < 0) {
        return;
    }
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers, until 64 KiB, or until Patience of
    // silence; any request body is left unread.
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
    // SO_LINGER on with a zero timeout makes the close in TSocket's destructor send a TCP RST
    // instead of a normal FIN; it must be set before that close, which happens as connection
    // leaves scope.
    const linger abort{1, 0};
    setsockopt(connection.Handle(), SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

TSocks5Proxy::TSocks5Proxy(int targetPort)
    : FListener(socket(AF_INET, SOCK_STREAM, 0)), FTargetPort(targetPort) {
    IgnoreBrokenPipes();
    FPort = BindLoopback(FListener);
    if (listen(FListener, 1) != 0) {
        close(FListener);
        throw std::runtime_error("Cannot listen on 127.0.0.1");
    }
    // The proxy thread starts once the listener is bound and listening.
    FThread = std::thread([this] { Serve(); });
}

TSocks5Proxy::~TSocks5Proxy() {
    // Wakes an accept that still waits for a client.
    shutdown(FListener, SHUT_RDWR);
    FThread.join();
    close(FListener);
}

std::string TSocks5Proxy::RequestedAddress() const {
    // Serve writes this value on its own thread, so both sides take FMutex.
    const std::lock_guard lock(FMutex);
    return FRequestedAddress;
}

void TSocks5Proxy::Serve() {
    if (!WaitReadable(FListener, Patience)) {
        return;
    }
    const TSocket client(accept(FListener, nullptr, nullptr));
    if (client.Handle() < 0) {
        return;
    }
    // Greeting: version 5 and the authentication methods offered; "no authentication" is 0.
    const std::optional<std::string> greeting = ReadExactly(client.Handle(), 2);
    // The first byte must be version 5; the second is the number of method bytes that follow.
    if (!greeting || (*greeting)[0] != 5) {
        return;
    }
    const std::optional<std::string> methods =
        ReadExactly(client.Handle(), static_cast<unsigned char>((*greeting)[1]));
    // If no byte 0 is among the methods, no-authentication was not offered; the reply 5, 0xFF
    // refuses and the connection closes.
    if (!methods || methods->find('\0') == std::string::npos) {
        SendAll(client.Handle(), std::string_view("\x05\xff", 2));
        return;
    }
    SendAll(client.Handle(), std::string_view("\x05\x00", 2));
    // Request: version, CONNECT (1), reserved, address type; then address and port.
    const std::optional<std::string> request = ReadExactly(client.Handle(), 4);
    // Only version 5 with command 1, CONNECT, is accepted; the reserved byte is ignored and byte 3
    // selects the address form.
    if (!request || (*request)[0] != 5 || (*request)[1] != 1) {
        return;
    }
    const std::optional<std::string> destination =
        ReadSocksDestination(client.Handle(), static_cast<unsigned char>((*request)[3]));
    if (!destination) {
        return;
    }
    {
        // The address is recorded before connecting, so a test sees it even when the target
        // refuses.
        const std::lock_guard lock(FMutex);
        FRequestedAddress = *destination;
    }
    const TSocket target;
    const sockaddr_in address = LoopbackAddress(FTargetPort);
    if (connect(target.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
        0) {
        // Ten bytes: version, reply code 5, reserved, address type 1, then four zero address bytes
        // and a zero port.
        SendAll(client.Handle(), std::string_view("\x05\x05\x00\x01\0\0\0\0\0\0", 10));
        return;
    }
    // Succeeded; the bound address is of no use to the client.
    SendAll(client.Handle(), std::string_view("\x05\x00\x00\x01\0\0\0\0\0\0", 10));
    // The relay runs on this thread until a side closes or both stay silent for Patience; then
    // target and client close in the reverse order of their declaration.
    Relay(client.Handle(), target.Handle());
}

} // namespace ortelan::test
