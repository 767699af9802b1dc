#include "core/MainThreadDispatcher.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace ortelan {
namespace {

using namespace std::chrono_literals;

// However slow the machine, no step of these tests takes this long unless the dispatcher is at
// fault; every wait ends by then.
constexpr auto Patience = 10s;

// Waits, without pumping, until ACondition holds or Patience has run out.
bool WaitFor(const std::function<bool()>& ACondition) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The test body is the main thread, pumping the dispatcher; one worker calls into it.
class QueueDispatcher : public testing::Test {
protected:
    ~QueueDispatcher() override {
        if (!FWorker.joinable()) {
            return;
        }
        if (FWorkerDone) {
            FWorker.join();
            return;
        }
        // A worker the dispatcher never released (the test has failed): leave it waiting, and
        // leave it the dispatcher it waits on, rather than hang the suite.
        FWorker.detach();
        static_cast<void>(FDispatcher.release());
    }

    TQueueDispatcher& Dispatcher() { return *FDispatcher; }

    void StartWorker(const std::function<void()>& AWork) {
        FWorker = std::thread([this, AWork] {
            AWork();
            FWorkerDone = true;
        });
    }

    bool WorkerDone() const { return FWorkerDone; }

    // Pumps as the main thread does until the worker is done or Patience has run out.
    bool PumpUntilWorkerDone() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!FWorkerDone) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            Dispatcher().WaitAndProcess(10ms);
        }
        return true;
    }

private:
    std::unique_ptr<TQueueDispatcher> FDispatcher = std::make_unique<TQueueDispatcher>();
    std::thread FWorker;
    std::atomic<bool> FWorkerDone{false};
};

TEST_F(QueueDispatcher, SynchronizeRunsOnTheMainThreadAndWaits) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> returned{false};
    StartWorker([&] {
        Dispatcher().Synchronize([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    ASSERT_TRUE(PumpUntilWorkerDone());
    EXPECT_TRUE(returned);
    EXPECT_EQ(ranOn, mainThread);
}

// The worker knows the error by its type: reading its message there would look to
// ThreadSanitizer like a race with the main thread freeing it, since the exception's reference
// count is kept inside the (uninstrumented) C++ runtime.
class TViewFailed : public std::runtime_error {
public:
    TViewFailed() : std::runtime_error("view failed") {}
};

TEST_F(QueueDispatcher, ErrorsOfASynchronizedCallReachTheWorker) {
    std::atomic<bool> caught{false};
    StartWorker([&] {
        try {
            Dispatcher().Synchronize([] { throw TViewFailed(); });
        } catch (const TViewFailed&) {
            caught = true;
        }
    });
    ASSERT_TRUE(PumpUntilWorkerDone());
    EXPECT_TRUE(caught);
}

TEST_F(QueueDispatcher, AFailingPostStillReleasesWaitingWorkers) {
    Dispatcher().Post([] { throw std::runtime_error("posted"); });
    int calls = 0;
    StartWorker([&] { Dispatcher().Synchronize([&] { ++calls; }); });
    // The worker's call queued behind the failing post, so one pump runs both.
    ASSERT_TRUE(WaitFor([&] { return Dispatcher().Pending() == 2; }));

    int errors = 0;
    try {
        Dispatcher().ProcessPending();
    } catch (const std::runtime_error& e) {
        ++errors;
        EXPECT_STREQ(e.what(), "posted");
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(calls, 1);
    // Released by that pump: the worker returns with no other pump.
    EXPECT_TRUE(WaitFor([&] { return WorkerDone(); }));
    // The error was the pump's once, not again on the next.
    EXPECT_NO_THROW(Dispatcher().ProcessPending());
    EXPECT_EQ(calls, 1);
}

TEST_F(QueueDispatcher, PostedTasksRunLaterAndDroppedOnesReleaseTheirCaptures) {
    auto held = std::make_shared<int>(1);
    {
        TQueueDispatcher dispatcher;
        int runs = 0;
        dispatcher.Post([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
        dispatcher.ProcessPending();
        EXPECT_EQ(runs, 1);
        dispatcher.Post([held] {});
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace ortelan
