#pragma once
// An in-process HTTP or HTTPS server on 127.0.0.1 (cpp-httplib) for tests: the test registers
// its handlers, starts it, and the server runs on a background thread until the object goes.

#include "support/TestCertificates.h"

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace ortelan::test {

class TLocalServer {
public:
    // Plain HTTP.
    TLocalServer();
    // HTTPS with the given certificate.
    explicit TLocalServer(const TCertificateFiles& certificate);
    // Stops serving and waits for the server thread, so handlers must return in bounded time.
    ~TLocalServer();
    TLocalServer(const TLocalServer&) = delete;
    TLocalServer& operator=(const TLocalServer&) = delete;

    // Handlers and options are set here, before Start.
    httplib::Server& Server() { return *FServer; }

    // Listens on a free port of 127.0.0.1; returns once connections are being accepted.
    void Start();

    int Port() const { return FPort; }
    // "http://127.0.0.1:PORT", or "https://localhost:PORT" so that the name matches the
    // certificate.
    std::string BaseURL() const;
    std::string URL(std::string_view path) const { return BaseURL() + std::string(path); }

private:
    std::unique_ptr<httplib::Server> FServer;
    bool FIsHttps = false;
    int FPort = 0;
    std::thread FThread;
};

// Answers one connection on 127.0.0.1 with the given bytes and then resets it (TCP RST), for
// clients facing a connection that breaks in the middle of a response. Gives up after ten
// seconds without a client.
class TResettingServer {
public:
    explicit TResettingServer(std::string response);
    ~TResettingServer();
    TResettingServer(const TResettingServer&) = delete;
    TResettingServer& operator=(const TResettingServer&) = delete;

    int Port() const { return FPort; }
    std::string URL(std::string_view path) const;

private:
    void Serve(const std::string& response) const;

    int FListener = -1;
    int FPort = 0;
    std::thread FThread;
};

// A SOCKS5 proxy on 127.0.0.1 for one client, without authentication: whatever address the
// client asks for, it connects to 127.0.0.1:targetPort and relays both ways until a side
// closes. Gives up after ten seconds without a client or without traffic.
class TSocks5Proxy {
public:
    explicit TSocks5Proxy(int targetPort);
    ~TSocks5Proxy();
    TSocks5Proxy(const TSocks5Proxy&) = delete;
    TSocks5Proxy& operator=(const TSocks5Proxy&) = delete;

    int Port() const { return FPort; }
    // "HOST:PORT" as the client asked for it, HOST a name or an address; empty before that.
    std::string RequestedAddress() const;

private:
    void Serve();

    int FListener = -1;
    int FPort = 0;
    int FTargetPort = 0;
    mutable std::mutex FMutex;
    std::string FRequestedAddress;
    std::thread FThread;
};

// Lets a handler hold back its answer until the test opens the gate, for stalled servers.
class TGate {
public:
    void Open();
    // True when the gate was opened, false when timeout passed first.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex FMutex;
    std::condition_variable FOpened;
    bool FIsOpen = false;
};

// A port on 127.0.0.1 that nothing listens on: bound to find it, then released.
int UnusedLoopbackPort();

} // namespace ortelan::test
