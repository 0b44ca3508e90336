#include "CMediaAppClient.h"

#include "MediaFolders.h"
#include "cvnHost.h"
#include "cvnHostPrograms.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::LResult;
using cvnHost::WindowHandle;
using cvnHost::WParam;

// The hidden window is waited for as long as 50 polls of 50 ms; a program window as long as
// 10 polls of 200 ms (kProgramWindowWaitMs), looked for more often.
constexpr uint32_t kClientWindowWaitMs = 2500;
constexpr uint32_t kPollMs = 20;
// How long a closing program and an ending client thread are waited for.
constexpr uint32_t kProgramEndWaitMs = 2000;
constexpr uint32_t kThreadEndWaitMs = 5000;

class ClientThread;

// Everything here is shared by the interface thread and the client thread: under mutex.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;  // the hidden window came or its thread failed; a reply came, a request ended
    ClientThread* thread = nullptr;   // the running client thread (owned)
    std::vector<ClientThread*> ending;  // threads asked to end that did not yet (owned)
    WindowHandle hidden = 0;
    bool threadFailed = false;
    int runningCount = 0;
    std::multiset<uint32_t> startedProcesses;
    MediaEventCallback event = nullptr;
    MediaCopyDataCallback copyData = nullptr;
    void* user = nullptr;
    uint32_t requestTimeoutMs = CMediaAppClient::kRequestTimeoutMs;
    uint32_t programWindowWaitMs = CMediaAppClient::kProgramWindowWaitMs;

    // The waiting request: the answer is copied under the mutex, so once the request is
    // cleared nothing writes into its buffer any more.
    bool pending = false;
    bool replied = false;
    uint32_t pendingMessage = 0;
    uint32_t pendingProcess = 0;
    void* pendingBuffer = nullptr;
    uint32_t pendingCapacity = 0;
    uint32_t received = 0;
};

// Never destroyed: a client thread may still hold it while the program ends.
Shared& State()
{
    static Shared* shared = new Shared;
    return *shared;
}

// A text of at most size / 2 units, up to its first zero.
QString CopyDataText(const void* data, uint32_t size)
{
    std::vector<char16_t> units(size / 2);
    if (units.empty())
        return {};
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const auto end = std::find(units.begin(), units.end(), u'\0');
    return QString::fromUtf16(units.data(), end - units.begin());
}

int32_t OnMediaCopyData(WParam sender, uint32_t id, uint32_t size, const void* data)
{
    if (sender == 0 || id == 0 || size == 0 || data == nullptr)
        return 0;
    const uint32_t process = cvnHost::MessageSenderProcessId();
    Shared& s = State();
    MediaCopyDataCallback callback = nullptr;
    void* user = nullptr;
    bool started = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.pending && !s.replied && id == s.pendingMessage && process == s.pendingProcess) {
            if (size <= s.pendingCapacity)
                std::memcpy(s.pendingBuffer, data, size);
            s.received = size;
            s.replied = true;
            s.changed.notify_all();
            return 1;
        }
        started = s.startedProcesses.count(process) != 0;
        callback = s.copyData;
        user = s.user;
    }
    if (id == CMediaAppClient::kFileDeletedData || id == CMediaAppClient::kNewVideoData) {
        // These delete media points and move files: only a program we started may ask, and
        // only for a file below the media folders.
        QString path = CopyDataText(data, size);
        // The programs may leave out the leading separator; the flow adds it before using
        // the path.
        if (!path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('\\'));
        if (!started || !IsInMediaFolders(path)) {
            qWarning() << "Media client: ignored copy data" << id << "from process" << process;
            return 0;
        }
    }
    if (callback != nullptr)
        callback(id, size, data, user);
    return 1;
}

LResult ClientWindowProc(WindowHandle, uint32_t message, WParam wParam, LParam lParam)
{
    if (message >= CMediaAppClient::kFirstMediaEvent) {
        Shared& s = State();
        MediaEventCallback callback = nullptr;
        void* user = nullptr;
        {
            std::lock_guard lock(s.mutex);
            callback = s.event;
            user = s.user;
        }
        if (callback != nullptr)
            callback(message, wParam, lParam, user);
        return 0;
    }
    if (message == cvnHost::kCopyDataMessage && lParam != 0) {
        const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
        return OnMediaCopyData(wParam, static_cast<uint32_t>(copy->kind), copy->size, copy->data);
    }
    // WM_CLOSE from another program does not end the thread: only the last Close does.
    return 0;
}

// Owns the hidden window for its life and pumps it from its event loop.
class ClientThread : public QThread {
protected:
    void run() override
    {
        std::unique_ptr<cvnHost::Window> window =
            cvnHost::Window::Create(CMediaAppClient::kClientWindowName, ClientWindowProc);
        Shared& s = State();
        if (!window) {
            qWarning() << "Media client: no window" << QString::fromUtf16(CMediaAppClient::kClientWindowName)
                       << "error" << cvnHost::LastError();
            std::lock_guard lock(s.mutex);
            if (s.thread == this)
                s.threadFailed = true;
            s.changed.notify_all();
            return;
        }
        const WindowHandle handle = window->Handle();
        QSocketNotifier notifier(window->Fd(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&window] { window->Dispatch(); });
        {
            std::lock_guard lock(s.mutex);
            // A thread asked to end before it got here publishes nothing.
            if (s.thread == this)
                s.hidden = handle;
            s.changed.notify_all();
        }
        exec();
        window.reset();
        std::lock_guard lock(s.mutex);
        // Only its own handle: a newer thread's window stays published.
        if (s.hidden == handle)
            s.hidden = 0;
        s.changed.notify_all();
    }
};

// Waits for the threads asked to end; false when one is still running after the bound.
bool JoinEndingThreads()
{
    Shared& s = State();
    std::vector<ClientThread*> ending;
    {
        std::lock_guard lock(s.mutex);
        ending.swap(s.ending);
    }
    std::vector<ClientThread*> left;
    for (ClientThread* thread : ending) {
        if (thread->wait(QDeadlineTimer(kThreadEndWaitMs)))
            delete thread;
        else
            left.push_back(thread);
    }
    if (left.empty())
        return true;
    std::lock_guard lock(s.mutex);
    s.ending.insert(s.ending.end(), left.begin(), left.end());
    return false;
}

// Asks the running client thread to end and waits for it (bounded); one that does not end in
// time is waited for again before the next start.
void StopClientThread()
{
    Shared& s = State();
    ClientThread* thread = nullptr;
    {
        std::lock_guard lock(s.mutex);
        thread = s.thread;
        s.thread = nullptr;
        s.hidden = 0;
        s.threadFailed = false;
        if (thread != nullptr)
            s.ending.push_back(thread);
    }
    if (thread == nullptr)
        return;
    thread->quit();
    // A callback on the client thread cannot wait for its own end.
    if (QThread::currentThread() != thread)
        JoinEndingThreads();
}

// Starts the client thread unless one runs; waits (bounded) for its window.
bool EnsureClientThread()
{
    if (!JoinEndingThreads()) {
        qWarning() << "Media client: the previous client thread did not end";
        return false;
    }
    Shared& s = State();
    std::unique_lock lock(s.mutex);
    if (s.thread != nullptr && s.threadFailed) {
        // Its window could not be made: it has ended or is about to; waited for next time.
        s.ending.push_back(s.thread);
        s.thread = nullptr;
    }
    if (s.thread == nullptr) {
        s.thread = new ClientThread;
        s.threadFailed = false;
        s.thread->start();
    }
    if (!s.changed.wait_for(lock, std::chrono::milliseconds(kClientWindowWaitMs),
                            [&] { return s.hidden != 0 || s.threadFailed; }))
        qWarning() << "Client window creater checkpoint timeout!";
    return true;
}

void ForgetProcess(uint32_t process)
{
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (auto it = s.startedProcesses.find(process); it != s.startedProcesses.end())
        s.startedProcesses.erase(it);
}

void CopyTruncated(char16_t* target, std::size_t units, const QString& text)
{
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(text.size()), units - 1);
    std::memcpy(target, text.utf16(), count * sizeof(char16_t));
    target[count] = u'\0';
}

}  // namespace

CMediaAppClient::CMediaAppClient(const QString& programPath, const QString& windowName)
{
    CopyTruncated(m_programPath, std::size(m_programPath), programPath);
    CopyTruncated(m_windowName, std::size(m_windowName), windowName);
}

CMediaAppClient::~CMediaAppClient()
{
    Close();
}

bool CMediaAppClient::Start(int kind, int argument, int left, int top, int right, int bottom)
{
    if (m_running)
        return true;
    if (!EnsureClientThread())
        return false;
    Shared& s = State();
    // A program of an earlier start whose window went is reaped now.
    if (m_program) {
        m_program->Wait(kProgramEndWaitMs);
        ForgetProcess(m_program->ProcessId());
        m_program.reset();
    }
    const std::u16string windowName(m_windowName);
    WindowHandle window = cvnHost::FindWindow(windowName);
    if (window == 0) {
        const QString commandLine = QStringLiteral("%1,%2,%3,%4,%5,%6")
                                        .arg(kind)
                                        .arg(argument)
                                        .arg(left)
                                        .arg(top)
                                        .arg(right)
                                        .arg(bottom)
                                        .left(63);
        std::shared_ptr<cvnHost::Program> program =
            cvnHost::StartProgram(std::u16string(m_programPath), commandLine.toStdU16String());
        if (!program) {
            qWarning() << "Media client: cannot start" << ProgramPath() << "error" << cvnHost::LastError();
            m_running = false;
            return false;
        }
        uint32_t waitMs = 0;
        {
            std::lock_guard lock(s.mutex);
            waitMs = s.programWindowWaitMs;
            // Counted before its window shows: its first messages may come at once.
            s.startedProcesses.insert(program->ProcessId());
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while ((window = cvnHost::FindWindow(windowName)) == 0 && program->Running() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (window == 0) {
            qWarning() << "Media client: no window" << WindowName() << "from" << ProgramPath();
            ForgetProcess(program->ProcessId());
            program.reset();  // ends it
            m_running = false;
            return false;
        }
        m_program = std::move(program);
    }
    m_window = window;
    m_running = true;
    std::lock_guard lock(s.mutex);
    ++s.runningCount;
    return true;
}

bool CMediaAppClient::Close()
{
    const WindowHandle window = m_window;
    const bool hadWindow = window != 0;
    Shared& s = State();
    if (window != 0 && m_running) {
        if (WindowAlive()) {
            cvnHost::SendMessage(window, kCloseMessage, 0, 0);
        }
        std::lock_guard lock(s.mutex);
        --s.runningCount;
    }
    m_window = 0;
    m_running = false;
    if (m_program) {
        m_program->Wait(kProgramEndWaitMs);
        ForgetProcess(m_program->ProcessId());
        m_program.reset();  // ends one that did not close
    }
    bool last = false;
    {
        std::lock_guard lock(s.mutex);
        last = s.thread != nullptr && s.runningCount < 1;
    }
    if (last)
        StopClientThread();
    return hadWindow;
}

bool CMediaAppClient::IsRunning()
{
    if (m_running && ClientWindow() != 0 && !WindowAlive()) {
        m_running = false;
        std::lock_guard lock(State().mutex);
        --State().runningCount;
    }
    return m_running;
}

bool CMediaAppClient::WindowAlive() const
{
    const WindowHandle window = m_window;
    return window != 0 && cvnHost::FindWindow(std::u16string(m_windowName)) == window;
}

int32_t CMediaAppClient::Request(WindowHandle window, uint32_t message, WParam wParam, LParam lParam,
                                 uint32_t capacity, void* buffer)
{
    if (window == 0 || message == 0 || buffer == nullptr || capacity == 0)
        return kBadArgument;
    Shared& s = State();
    {
        std::unique_lock lock(s.mutex);
        const auto timeout = std::chrono::milliseconds(s.requestTimeoutMs);
        // One request at a time, whatever the client.
        if (!s.changed.wait_for(lock, timeout, [&] { return !s.pending; }))
            return kFailed;
        if (s.hidden == 0)
            return kFailed;  // nobody could hear the answer
        // Recorded before the post, so that an answer that comes at once finds it.
        s.pending = true;
        s.replied = false;
        s.pendingMessage = message;
        s.pendingProcess = cvnHost::WindowProcessId(window);
        s.pendingBuffer = buffer;
        s.pendingCapacity = capacity;
        s.received = 0;
    }
    const bool posted = cvnHost::PostMessage(window, message, wParam, lParam);
    std::unique_lock lock(s.mutex);
    if (posted)
        s.changed.wait_for(lock, std::chrono::milliseconds(s.requestTimeoutMs), [&] { return s.replied; });
    const bool replied = s.replied;
    const uint32_t received = s.received;
    s.pending = false;
    s.replied = false;
    s.pendingBuffer = nullptr;
    s.pendingCapacity = 0;
    s.pendingMessage = 0;
    s.changed.notify_all();  // the next request may go
    if (!posted || !replied)
        return kFailed;
    return received > capacity ? static_cast<int32_t>(received) : 0;
}

int CMediaAppClient::RunningCount()
{
    std::lock_guard lock(State().mutex);
    return State().runningCount;
}

WindowHandle CMediaAppClient::ClientWindow()
{
    std::lock_guard lock(State().mutex);
    return State().hidden;
}

void CMediaAppClient::SetCallbacks(MediaEventCallback event, MediaCopyDataCallback copyData, void* user)
{
    std::lock_guard lock(State().mutex);
    State().event = event;
    State().copyData = copyData;
    State().user = user;
}

void CMediaAppClient::SetTimeouts(uint32_t requestMs, uint32_t programWindowMs)
{
    std::lock_guard lock(State().mutex);
    State().requestTimeoutMs = requestMs;
    State().programWindowWaitMs = programWindowMs;
}

LResult CMediaAppClient::Send(uint32_t message, WParam wParam, LParam lParam) const
{
    const WindowHandle window = m_window;
    if (window == 0)
        return 0;
    return cvnHost::SendMessage(window, message, wParam, lParam);
}

bool CMediaAppClient::Post(uint32_t message, WParam wParam, LParam lParam) const
{
    const WindowHandle window = m_window;
    return window != 0 && cvnHost::PostMessage(window, message, wParam, lParam);
}

LResult CMediaAppClient::SendText(uint32_t id, const QString& text) const
{
    const WindowHandle window = m_window;
    if (window == 0)
        return 0;
    const std::size_t bytes = (static_cast<std::size_t>(text.size()) + 1) * sizeof(char16_t);
    if (bytes > cvnHost::kMaxCopyDataBytes)
        return 0;
    cvnHost::CopyData copy {id, static_cast<uint32_t>(bytes), text.utf16()};
    LResult result = 0;
    cvnHost::SendMessageTimeout(window, cvnHost::kCopyDataMessage, window, reinterpret_cast<LParam>(&copy),
                                cvnHost::kDefaultSendTimeoutMs, &result);
    return result;
}
