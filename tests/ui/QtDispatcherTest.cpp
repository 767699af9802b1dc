// The window's dispatcher: calls from a worker run on the main thread, through the event loop,
// and an exception of such a call reaches the worker.

#include "ui/QtDispatcher.h"

#include "ui/UiTestSupport.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace ortelan::test {
namespace {

// The worker's first call records whether it ran on the main thread, and its second call throws.
// The main thread must keep pumping events while the worker waits, because the calls run through
// the event loop, and the ten-second limit stops a hang from blocking the run. The join comes
// before the asserts so that a failed ASSERT_TRUE cannot return while the std::thread is still
// joinable.
TEST(QtDispatcher, SynchronizeRunsOnTheMainThreadAndRethrowsOnTheWorker) {
    TQtDispatcher dispatcher;
    const QThread* mainThread = QThread::currentThread();
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> rethrown{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        dispatcher.Synchronize([&] { ranOnMain = QThread::currentThread() == mainThread; });
        try {
            dispatcher.Synchronize([] { throw std::runtime_error("page failed"); });
        } catch (const std::runtime_error& e) {
            rethrown = std::string(e.what()) == "page failed";
        }
        finished = true;
    });
    const bool done = PumpUntil([&] { return finished.load(); }, std::chrono::seconds(10));
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(rethrown);
}

// Here the caller is already the main thread, so the call has to run inside Synchronize itself,
// with no events pumped.
TEST(QtDispatcher, SynchronizeOnTheMainThreadRunsAtOnce) {
    TQtDispatcher dispatcher;
    bool ran = false;
    dispatcher.Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// Both calls wait in the queue until ProcessPending runs them in the order they were posted.
// posted ends at 1, which shows the second call still ran after the first one threw.
TEST(QtDispatcher, PostRunsLaterAndAFailureStaysInside) {
    TQtDispatcher dispatcher;
    int order = 0;
    int posted = 0;
    dispatcher.Post([] { throw std::runtime_error("ignored"); });
    dispatcher.Post([&] { posted = ++order; });
    EXPECT_EQ(posted, 0);
    dispatcher.ProcessPending();
    EXPECT_EQ(posted, 1);
}

// No events are processed here, so the only chance for the posted call to run is the dispatcher's
// destructor.
TEST(QtDispatcher, QueuedCallsRunWhenTheDispatcherGoes) {
    bool ran = false;
    {
        TQtDispatcher dispatcher;
        dispatcher.Post([&] { ran = true; });
    }
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace ortelan::test
