// The application's side of one of the device's media programs (picture browser, player,
// camera overlay, photo pad): it starts the program with a screen rectangle, finds its window
// by the program's window name (its window class), and sends it commands as window messages.
// The programs answer through one hidden window of this process, "MediaClientMsgWin", owned
// by the client thread; its events and copy data go to the callbacks that the apps manager
// installs, on that thread.
//
// Commands and starts come from the interface thread. A request (a command whose answer
// comes back as copy data) blocks the caller until the answer arrives or kRequestTimeoutMs
// passes.
#pragma once

#include "cvnHostWindows.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace cvnHost {
class Program;
}

// A program's screen rectangle, in the programs' terms (right and bottom are edges).
struct MediaAppRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Called on the client thread: every message from kFirstMediaEvent up (registered messages
// included), and every copy data that is not the answer to a waiting request. The result of a
// callback is not used by the programs.
using MediaEventCallback = int32_t (*)(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user);
using MediaCopyDataCallback = int32_t (*)(uint32_t id, uint32_t size, const void* data, void* user);

class CMediaAppClient {
public:
    static constexpr uint32_t kFirstMediaEvent = 1524;
    static constexpr uint32_t kCloseMessage = 0x0010;    // WM_CLOSE
    static constexpr uint32_t kCommandMessage = 0x0111;  // WM_COMMAND
    static constexpr int32_t kBadArgument = 87;
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);  // E_FAIL
    static constexpr uint32_t kRequestTimeoutMs = 5000;
    static constexpr char16_t kClientWindowName[] = u"MediaClientMsgWin";
    // Copy data that deletes a media point (the picture browser deleted the file) and that
    // renames a new video: heard only from a program a client started, for a file below one
    // of the media folders (IsInMediaFolders).
    static constexpr uint32_t kFileDeletedData = 1529;
    static constexpr uint32_t kNewVideoData = 2046;

    // The program path and window name are kept to 63 and 31 units.
    CMediaAppClient(const QString& programPath, const QString& windowName);
    ~CMediaAppClient();
    CMediaAppClient(const CMediaAppClient&) = delete;
    CMediaAppClient& operator=(const CMediaAppClient&) = delete;

    // True at once when running. Otherwise starts the client thread when needed, adopts a
    // program window that already exists, or starts the program with the command line
    // "kind,argument,left,top,right,bottom" and waits for its window (10 tries, 200 ms apart).
    bool Start(int kind, int argument, int left, int top, int right, int bottom);
    bool Start(int kind, int argument, const MediaAppRect& rect)
    {
        return Start(kind, argument, rect.left, rect.top, rect.right, rect.bottom);
    }
    // Closes the program (WM_CLOSE) when this client runs it; the last running client also ends
    // the client thread. True when there was a program window.
    bool Close();
    // False once the program's window has gone (the client is then idle again).
    bool IsRunning();

    // Posts the message to the window and waits for the copy data of the same id from that
    // window's process: 0 when it fitted into the buffer, the size needed when it is longer
    // than the capacity (nothing copied), kBadArgument for a null window, message, buffer or
    // capacity, kFailed when the post fails, no answer comes in time or the client thread is
    // not running. One request at a time in the process.
    static int32_t Request(cvnHost::WindowHandle window, uint32_t message, cvnHost::WParam wParam,
                           cvnHost::LParam lParam, uint32_t capacity, void* buffer);

    cvnHost::WindowHandle Window() const { return m_window; }
    QString WindowName() const { return QString::fromUtf16(m_windowName); }
    QString ProgramPath() const { return QString::fromUtf16(m_programPath); }
    MediaAppRect Rect() const { return m_rect; }

    // Process-wide state.
    static int RunningCount();
    // The hidden window, 0 while the client thread does not run.
    static cvnHost::WindowHandle ClientWindow();
    // Installed by the apps manager; null callbacks stop the delivery.
    static void SetCallbacks(MediaEventCallback event, MediaCopyDataCallback copyData, void* user);
    // Tests: other bounds for an answer (kRequestTimeoutMs) and for a started program's window
    // (kProgramWindowWaitMs).
    static constexpr uint32_t kProgramWindowWaitMs = 2000;
    static void SetTimeouts(uint32_t requestMs, uint32_t programWindowMs);

protected:
    // The commands: nothing is sent (0, false) without a program window.
    cvnHost::LResult Send(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) const;
    bool Post(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) const;
    cvnHost::LResult SendCommand(cvnHost::WParam command, cvnHost::LParam value) const
    {
        return Send(kCommandMessage, command, value);
    }
    bool PostCommand(cvnHost::WParam command, cvnHost::LParam value) const
    {
        return Post(kCommandMessage, command, value);
    }
    // A text as copy data: UTF-16 with its terminating zero.
    cvnHost::LResult SendText(uint32_t id, const QString& text) const;
    int32_t RequestFromProgram(uint32_t message, uint32_t capacity, void* buffer) const
    {
        return Request(m_window, message, 0, 0, capacity, buffer);
    }
    // False once the program window is gone.
    bool WindowAlive() const;
    void SetRect(int left, int top, int right, int bottom) { m_rect = {left, top, right, bottom}; }

private:
    // Read by commands that the owners send from the client thread too.
    std::atomic<cvnHost::WindowHandle> m_window {0};
    bool m_running = false;
    char16_t m_windowName[32] = {};
    char16_t m_programPath[64] = {};
    MediaAppRect m_rect;
    // The program this client started (not one it adopted); reaped when it closes.
    std::shared_ptr<cvnHost::Program> m_program;
};
