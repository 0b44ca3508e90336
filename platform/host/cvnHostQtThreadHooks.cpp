// ThreadSanitizer builds only (linked into every program there). Debian's Qt is not built with
// the sanitizer and guards its hand-overs between threads with its own futex locks, which the
// sanitizer cannot see: each such hand-over would look like a race. The program's own
// definitions come before Qt's (and GLib's) and tell the sanitizer of them.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QtCore/qnamespace.h>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

namespace {

// Every event posted to another thread's queue, then taken from it.
char g_postedEvents;

// Qt wakes the receiving thread's event loop right after it queued an event (a queued signal's
// call, a deferred delete); every event reaches its receiver through Qt's notify hook.
bool OnEventNotify(void** /*data*/)
{
    __tsan_acquire(&g_postedEvents);
    return false;  // delivered as usual
}

// At start-up, where the program has Qt; nothing otherwise.
const bool g_notifyHooked = [] {
    using Register = bool (*)(QInternal::Callback, qInternalCallback);
    const auto registerCallback = reinterpret_cast<Register>(
        ::dlsym(RTLD_DEFAULT, "_ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE"));
    return registerCallback != nullptr && registerCallback(QInternal::EventNotifyCallback, OnEventNotify);
}();

// Released again once a post is back, right after its append.
void QueuedToAThread()
{
    __tsan_release(&g_postedEvents);
}

}  // namespace

// What a thread did before it may queue to another thread comes before what any later poster
// does: posters to one queue append to it under its lock. Also called last in the run() of a
// thread whose finished() Qt queues by itself after run() (cvnThreadHandOver.h).
extern "C" void cvnTsanQueuingToAThread()
{
    __tsan_acquire(&g_postedEvents);
    __tsan_release(&g_postedEvents);
}

// A signal's emission, which queues its calls to receivers of other threads: what the emitting
// thread did before it comes before their calls. Two threads that queue to one receiving thread
// append to its one queue under its lock: what an earlier emitter queued comes before a later
// emitter's append.
void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int localSignalIndex, void** arguments)
{
    using Activate = void (*)(QObject*, const QMetaObject*, int, void**);
    static const auto next = reinterpret_cast<Activate>(::dlsym(RTLD_NEXT, "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv"));
    cvnTsanQueuingToAThread();
    next(sender, meta, localSignalIndex, arguments);
    QueuedToAThread();
}

// The program's own posts and queued calls, which reach the same queues without an emission.
void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    using Post = void (*)(QObject*, QEvent*, int);
    static const auto next = reinterpret_cast<Post>(::dlsym(RTLD_NEXT, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi"));
    cvnTsanQueuingToAThread();
    next(receiver, event, priority);
    QueuedToAThread();
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    using Invoke = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto next = reinterpret_cast<Invoke>(::dlsym(
        RTLD_NEXT, "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv"));
    cvnTsanQueuingToAThread();
    const bool invoked = next(object, slot, type, ret);
    QueuedToAThread();
    return invoked;
}

// The event queued (the signal's copied arguments with it): the receiver may take it before
// this, which the suppressions' queue entries cover.
extern "C" void g_main_context_wakeup(void* context)
{
    static const auto next = reinterpret_cast<void (*)(void*)>(::dlsym(RTLD_NEXT, "g_main_context_wakeup"));
    __tsan_release(&g_postedEvents);
    if (next != nullptr)
        next(context);
}

// A Qt thread's end: its last step deletes its event dispatcher, whose glib context goes with it,
// and then wakes the threads that wait for it, under its own lock. Every end counts for every
// wait that returns after it.
namespace {
char g_threadEnds;
}  // namespace

extern "C" void g_main_context_unref(void* context)
{
    static const auto next = reinterpret_cast<void (*)(void*)>(::dlsym(RTLD_NEXT, "g_main_context_unref"));
    __tsan_release(&g_threadEnds);
    if (next != nullptr)
        next(context);
}

// A wait that saw the thread end: what the thread did comes before what the caller does next
// (deleting the thread object and what its run touched).
bool QThread::wait(QDeadlineTimer deadline)
{
    using Wait = bool (*)(QThread*, QDeadlineTimer);
    static const auto next = reinterpret_cast<Wait>(::dlsym(RTLD_NEXT, "_ZN7QThread4waitE14QDeadlineTimer"));
    const bool ended = next(this, deadline);
    if (ended)
        __tsan_acquire(&g_threadEnds);
    return ended;
}

// Qt Gui splits image conversion and smooth scaling among the global thread pool's threads,
// whose queue it guards with such a lock. Before it splits the work it asks whether the caller
// is one of the pool's threads, and does the work on the caller's thread if so: under the
// sanitizer the answer is yes, so that the image work stays on the thread that asked for it.
bool QThreadPool::contains(const QThread* /*thread*/) const
{
    return true;
}
