#include "core/MainThreadDispatcher.h"

#include <exception>
#include <thread>

namespace ortelan {

struct TQueueDispatcher::TCall {
    std::function<void()> Task;
    bool Waited = false; // a Synchronize call: its caller waits for Done
    bool Done = false;
    std::exception_ptr Error;
    std::condition_variable Finished;
};

TQueueDispatcher::TQueueDispatcher() : FMainThread(std::this_thread::get_id()) {}

TQueueDispatcher::~TQueueDispatcher() {
    // Queued posts own what they hold; dropping them releases it.
    const std::lock_guard lock(FMutex);
    FCalls.clear();
}

void TQueueDispatcher::Synchronize(const std::function<void()>& ATask) {
    if (std::this_thread::get_id() == FMainThread) {
        ATask();
        return;
    }
    auto call = std::make_shared<TCall>();
    call->Task = ATask;
    call->Waited = true;
    std::unique_lock lock(FMutex);
    FCalls.push_back(call);
    FArrived.notify_all();
    call->Finished.wait(lock, [&call] { return call->Done; });
    if (call->Error) {
        std::rethrow_exception(call->Error);
    }
}

void TQueueDispatcher::Post(std::function<void()> ATask) {
    auto call = std::make_shared<TCall>();
    call->Task = std::move(ATask);
    const std::lock_guard lock(FMutex);
    FCalls.push_back(std::move(call));
    FArrived.notify_all();
}

void TQueueDispatcher::ProcessPending() {
    std::deque<std::shared_ptr<TCall>> calls;
    {
        const std::lock_guard lock(FMutex);
        calls.swap(FCalls);
    }
    // Every waiting worker is released, even when a posted task fails; that failure is thrown
    // once all calls have run.
    std::exception_ptr postedError;
    for (const std::shared_ptr<TCall>& call : calls) {
        std::exception_ptr error;
        try {
            call->Task();
        } catch (...) {
            error = std::current_exception();
        }
        call->Task = nullptr; // a posted task's captures go now, on the main thread
        if (!call->Waited) {
            if (error && !postedError) {
                postedError = error;
            }
            continue;
        }
        const std::lock_guard lock(FMutex);
        call->Error = error;
        call->Done = true;
        call->Finished.notify_all();
    }
    if (postedError) {
        std::rethrow_exception(postedError);
    }
}

std::size_t TQueueDispatcher::Pending() const {
    const std::lock_guard lock(FMutex);
    return FCalls.size();
}

void TQueueDispatcher::WaitAndProcess(std::chrono::milliseconds ATimeout) {
    {
        std::unique_lock lock(FMutex);
        FArrived.wait_for(lock, ATimeout, [this] { return !FCalls.empty(); });
    }
    ProcessPending();
}

} // namespace ortelan
