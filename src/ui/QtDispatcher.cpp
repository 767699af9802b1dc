/*
 * Runs tasks on the thread that owns an internal QObject by queueing lambdas to it. Synchronize
 * runs inline on that thread; elsewhere it blocks until the queued lambda has run and carries its
 * exception back. Post queues without waiting and only logs failures.
 */
#include "ui/QtDispatcher.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace ortelan {

// A QObject belongs to the thread that creates it, which is the thread the calls will run on.
TQtDispatcher::TQtDispatcher() : FContext(std::make_unique<QObject>()) {}

TQtDispatcher::~TQtDispatcher() {
    if (OnMainThread()) {
        // Only the owning thread may deliver this object's posted events.
        QCoreApplication::sendPostedEvents(FContext.get());
    }
}

bool TQtDispatcher::OnMainThread() const {
    return QThread::currentThread() == FContext->thread();
}

void TQtDispatcher::Synchronize(const std::function<void()>& ATask) {
    if (OnMainThread()) {
        ATask();
        return;
    }
    std::exception_ptr error;
    // The caller blocks until the lambda returns, so capturing ATask and error by reference holds;
    // on the owning thread this connection would deadlock, hence the inline branch.
    QMetaObject::invokeMethod(
        FContext.get(),
        [&ATask, &error] {
            try {
                ATask();
            } catch (...) {
                // An exception must not unwind through the event loop; the worker gets it.
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error) {
        std::rethrow_exception(error);
    }
}

void TQtDispatcher::Post(std::function<void()> ATask) {
    QMetaObject::invokeMethod(
        FContext.get(),
        [task = std::move(ATask)] {
            try {
                task();
            } catch (const std::exception& e) {
                // Nobody waits for a posted call; its failure can only be reported.
                qWarning("Ortelan: a queued call failed: %s", e.what());
            } catch (...) {
                qWarning("Ortelan: a queued call failed");
            }
        },
        Qt::QueuedConnection);
}

void TQtDispatcher::ProcessPending() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace ortelan
