// A native message of the application's window, as the message filter sees it, and the
// interface of the handler that the filter passes key messages to.
#pragma once

#include "cvnHostWindows.h"

#include <cstdint>

class QObject;

struct NativeMessage {
    cvnHost::WindowHandle window = 0;
    uint32_t message = 0;
    cvnHost::WParam wParam = 0;
    cvnHost::LParam lParam = 0;
};

inline bool IsKeyMessage(uint32_t message)
{
    return message == cvnHost::kKeyDownMessage || message == cvnHost::kKeyUpMessage ||
           message == cvnHost::kSysKeyDownMessage || message == cvnHost::kSysKeyUpMessage;
}

class ITescaKeyHandler {
public:
    // A key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP): true when consumed, so
    // that it reaches no widget.
    virtual bool HandleKeyMessage(const NativeMessage& message, cvnHost::LResult* result) = 0;
    virtual ~ITescaKeyHandler() = default;
    // Connects the long-press signal, sigKeyLongPressed(Qt::Key), to the receiver's slot (a
    // SLOT() text).
    virtual void ConnectLongPress(QObject* receiver, const char* slot) = 0;
    // Whether the virtual key is down now, as the key messages seen so far say.
    virtual bool IsKeyHeld(uint32_t) const { return false; }
};
