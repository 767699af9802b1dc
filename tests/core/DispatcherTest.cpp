#include "core/MainThreadDispatcher.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace ortelan {
namespace {

using namespace std::chrono_literals;

TEST(QueueDispatcher, SynchronizeRunsOnTheMainThreadAndWaits) {
    TQueueDispatcher dispatcher;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        dispatcher.Synchronize([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    for (int i = 0; i < 200 && !returned; ++i) {
        dispatcher.WaitAndProcess(10ms);
    }
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(QueueDispatcher, ErrorsOfASynchronizedCallReachTheWorker) {
    TQueueDispatcher dispatcher;
    std::atomic<bool> caught{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            dispatcher.Synchronize([] { throw std::runtime_error("view failed"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        done = true;
    });
    for (int i = 0; i < 200 && !done; ++i) {
        dispatcher.WaitAndProcess(10ms);
    }
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(QueueDispatcher, AFailingPostStillReleasesWaitingWorkers) {
    TQueueDispatcher dispatcher;
    dispatcher.Post([] { throw std::runtime_error("posted"); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        dispatcher.Synchronize([] {});
        done = true;
    });
    while (!done) {
        try {
            dispatcher.WaitAndProcess(10ms);
        } catch (const std::runtime_error&) {
        }
    }
    worker.join();
    SUCCEED();
}

TEST(QueueDispatcher, PostedTasksRunLaterAndDroppedOnesReleaseTheirCaptures) {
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
