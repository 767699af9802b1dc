#pragma once
// How a search thread reaches the main thread. The window implements it over its event loop; the
// command-line tool and the tests use TQueueDispatcher, which the main thread pumps.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ortelan {

class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    // From a worker: runs ATask on the main thread and waits until it has run. An exception
    // ATask throws is thrown again here, on the worker.
    virtual void Synchronize(const std::function<void()>& ATask) = 0;
    // Queues ATask to run on the main thread later and returns at once.
    virtual void Post(std::function<void()> ATask) = 0;
    // On the main thread: runs the calls that are waiting (and, in a window, pending messages).
    virtual void ProcessPending() = 0;
};

// A queue of calls for the main thread, run when the main thread pumps it.
class TQueueDispatcher : public IMainThreadDispatcher {
public:
    TQueueDispatcher();
    ~TQueueDispatcher() override;

    void Synchronize(const std::function<void()>& ATask) override;
    void Post(std::function<void()> ATask) override;
    void ProcessPending() override;

    // Waits up to ATimeout for a call to arrive, then runs what is waiting.
    void WaitAndProcess(std::chrono::milliseconds ATimeout);
    // How many calls wait for the main thread; lets a test have several calls run in one pump.
    std::size_t Pending() const;

private:
    struct TCall;
    mutable std::mutex FMutex;
    std::condition_variable FArrived;
    std::deque<std::shared_ptr<TCall>> FCalls;
    std::thread::id FMainThread;
};

} // namespace ortelan
