// Window messages between programs: the little of the device's window system that the
// programs use to talk to each other (the health server, the shell). A window is an endpoint
// of a window class; other programs find it by its class, send it messages and wait for the
// answer (always with a time limit), post messages to it, broadcast to every window, and hand
// it a block of bytes with the copy-data message.
//
// Each window is a Unix domain socket in the runtime folder (see WindowRuntimeFolder). Its
// messages are delivered on the thread that pumps it: the window exposes a descriptor that
// becomes readable when something waits, and Dispatch() hands everything waiting to the
// window procedure, so a Qt program hooks the descriptor to a QSocketNotifier and a plain
// program polls it.
//
// Class names and registered message names compare case-insensitively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cvnHost {

// A window handle names one window system-wide: the same value in every process; a later
// window of the same class gets another. 0 is no window.
using WindowHandle = uintptr_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// As a target: every window.
constexpr WindowHandle kBroadcastWindow = 0xFFFF;

// The copy-data message: lParam points to a CopyData. The receiver's procedure sees its own
// copy of the bytes, valid while it runs. It can only be sent, not posted.
constexpr uint32_t kCopyDataMessage = 0x004A;
struct CopyData {
    uintptr_t kind;    // the sender's data-kind word, passed on unchanged
    uint32_t size;     // bytes at data; at most kMaxCopyDataBytes
    const void* data;
};
constexpr std::size_t kMaxCopyDataBytes = 64 * 1024;

// The class of the navigation application's window: other programs and the key source find
// it by this name.
constexpr char16_t kApplicationWindowClass[] = u"KESTRA2_APPLICATION";

// Key messages as the device's keyboard driver sends them: wParam the virtual key, lParam the
// repeat count in bits 0-15, bit 30 the key's previous state (set on a repeated key-down and
// on every key-up), bit 31 set on key-up. The system forms come for Alt and keys held with it.
constexpr uint32_t kKeyDownMessage = 0x0100;
constexpr uint32_t kKeyUpMessage = 0x0101;
constexpr uint32_t kSysKeyDownMessage = 0x0104;
constexpr uint32_t kSysKeyUpMessage = 0x0105;
constexpr LParam kKeyPreviousStateBit = LParam{1} << 30;
constexpr LParam kKeyTransitionBit = LParam{1} << 31;

// Registered messages lie in this range.
constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

// Time a plain SendMessage waits for the answer.
constexpr uint32_t kDefaultSendTimeoutMs = 5000;

constexpr uint32_t kErrorMessageSyncOnly = 1159;      // copy-data posted
constexpr uint32_t kErrorInvalidWindowHandle = 1400;  // no such window (any more)
constexpr uint32_t kErrorClassAlreadyExists = 1410;   // a live window of the class exists
constexpr uint32_t kErrorTimeout = 1460;              // no answer in time
constexpr uint32_t kErrorNotEnoughQuota = 1816;       // the receiver's queue is full

// The message number of a name, in kFirstRegisteredMessage..kLastRegisteredMessage. Every
// process gets the same number for a name (it is derived from the name); should two names
// of one process meet on a number, the later one takes the next free number, and because
// registered messages travel with their name, every receiver still sees its own number for
// the right name. 0 (kErrorInvalidParameter) for an empty name or one of more than 255
// characters.
uint32_t RegisterWindowMessage(std::u16string_view name);

// The window procedure: the answer is what a sender's SendMessage returns; posted messages
// are answered to nobody.
using WindowProc = std::function<LResult(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)>;

class Window {
public:
    // Creates the window of a class; the creating thread is the one that pumps it. Null and
    // the last error on failure: kErrorClassAlreadyExists when a live window of the class
    // exists (one that ended without destroying its window does not count),
    // kErrorInvalidParameter for an empty class name or no procedure, kErrorFilenameTooLong
    // for a class name of more than 64 bytes once spelled for the file system.
    static std::unique_ptr<Window> Create(std::u16string_view className, WindowProc proc);
    // Destroys the window: later messages to its handle fail.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowHandle Handle() const;
    // Readable while messages wait for Dispatch.
    int Fd() const;
    // Delivers what waits now to the procedure, without blocking, and answers the senders.
    // Returns the number of messages delivered. Malformed or oversized messages are dropped
    // with a line on the debug output. A call from inside the procedure returns 0, and the
    // procedure must not destroy its own window. Not all of a flood is delivered in one
    // call: the descriptor then stays readable.
    std::size_t Dispatch();

    struct State;

private:
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The live window of the class, or 0.
WindowHandle FindWindow(std::u16string_view className);

struct WindowInfo {
    WindowHandle handle;
    std::u16string className;  // folded to lower case
    uint32_t processId;
};
// Every live window, in no particular order.
std::vector<WindowInfo> EnumWindows();
// The process that owns (or owned) the window; 0 for 0 and for the broadcast handle.
uint32_t WindowProcessId(WindowHandle window);
// Inside a window procedure: the process that sent or posted the message being handled, as
// the system knows it from the connection (a message's own words can claim anything); 0
// outside a procedure.
uint32_t MessageSenderProcessId();

// Sends the message and waits up to timeoutMs for the procedure's answer. False and the last
// error (kErrorInvalidWindowHandle, kErrorTimeout, kErrorInvalidParameter) when there is no
// answer; result is then 0. A window of the calling thread is called directly; the thread's
// other windows are not pumped while it waits (the time limit bounds any cycle). To
// kBroadcastWindow: sent to each window in turn, each with the time limit; true when every
// one answered, result 0.
bool SendMessageTimeout(WindowHandle window, uint32_t message, WParam wParam, LParam lParam, uint32_t timeoutMs,
                        LResult* result);
// SendMessageTimeout with kDefaultSendTimeoutMs; the answer, or 0 when there is none.
LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
// Queues the message for the window (or every window) and returns at once. Messages posted by
// one thread to one window arrive in order. False and the last error when the window does not
// exist, its queue is full (kErrorNotEnoughQuota) or the message is copy-data
// (kErrorMessageSyncOnly); a broadcast is still posted to every other window.
bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// Bringing another program's window to the front. The host keeps no stacking of its own, so
// the window's owner does it: SetForegroundWindow posts kActivateMessage with wParam
// kActivateActive to the window, and its procedure raises its program's shown windows and
// activates the top one. MessageSenderProcessId names the caller; a request whose sender the
// system cannot name is to be ignored.
constexpr uint32_t kActivateMessage = 0x0006;
constexpr WParam kActivateActive = 1;
// Returns once the request is queued for the window's owner. False and the last error:
// kErrorInvalidWindowHandle for 0, the broadcast handle or a window that does not exist,
// kErrorNotEnoughQuota when the window's queue is full.
bool SetForegroundWindow(WindowHandle window);

// The key source: delivers one key message (one of the four above) for the virtual key to the
// application's window and waits for it to be handled, as the keyboard driver does; repeat
// marks a key-down sent while the key is held. A window of the calling thread is called
// directly. False and the last error when the message is not a key message
// (kErrorInvalidParameter) or no application window answers.
bool SendKeyMessage(uint32_t message, uint32_t virtualKey, bool repeat);

// Hot keys: a window takes a virtual key (without modifier keys) under an id of its own. While
// the window lives, the key source hands a press of that key to it as kHotKeyMessage, posted
// with wParam the id and lParam (virtual key << 16) | modifiers, in place of the key messages
// to the application's window; the key's release goes nowhere. Registrations are shared by
// every program of a device root, and one whose window ended counts as free.
constexpr uint32_t kHotKeyMessage = 0x0312;
constexpr uint32_t kErrorHotKeyAlreadyRegistered = 1409;
constexpr uint32_t kErrorHotKeyNotRegistered = 1419;
// False and the last error: kErrorHotKeyAlreadyRegistered when another live window holds the
// key, kErrorInvalidParameter for window 0, the broadcast handle, a key outside 1..254 or a
// modifier, else the error of the runtime folder. The same window and id may take it again.
bool RegisterHotKey(WindowHandle window, int id, uint32_t modifiers, uint32_t virtualKey);
// Frees the key the window holds under the id; false (kErrorHotKeyNotRegistered) when none.
bool UnregisterHotKey(WindowHandle window, int id);

// The folder that holds the windows: one for each device root (DeviceRoot), below
// $XDG_RUNTIME_DIR, else /tmp, named "cvn-<user id>-<hash of the device root>", mode 0700.
// Programs with the same device root see each other's windows; a test with its own root sees
// only its own. Empty and the last error when it cannot be made safely (it exists with other
// owner or mode, or is not a folder).
std::string WindowRuntimeFolder();

}  // namespace cvnHost
