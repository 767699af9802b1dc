#pragma once
// The main-thread dispatcher of the window: calls from a search thread travel through the Qt
// event loop of the thread that created the dispatcher.

#include "core/MainThreadDispatcher.h"

#include <QObject>
#include <memory>

namespace ortelan {

class TQtDispatcher : public IMainThreadDispatcher {
public:
    // Create on the main thread; calls run on the thread that created it.
    TQtDispatcher();
    // Runs what is still queued, so a posted release of an ended search thread is not lost.
    ~TQtDispatcher() override;
    TQtDispatcher(const TQtDispatcher&) = delete;
    TQtDispatcher& operator=(const TQtDispatcher&) = delete;

    // Inline on the main thread; from a worker a blocking queued call. An exception of ATask is
    // thrown again on the caller's thread.
    void Synchronize(const std::function<void()>& ATask) override;
    void Post(std::function<void()> ATask) override;
    // Posted events (our calls among them) and pending window messages.
    void ProcessPending() override;

private:
    bool OnMainThread() const;

    std::unique_ptr<QObject> FContext; // the receiver whose thread runs the calls
};

} // namespace ortelan
