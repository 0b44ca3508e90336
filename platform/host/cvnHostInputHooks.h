// Low-level input hooks: a program sees every key the key source delivers and every tap of
// the touch screen, before (and whatever) the window that gets it does. A hook belongs to a
// window: each input is posted to it as kInputHookMessage, so the hook procedure runs on the
// thread that pumps that window. Hooks are shared by every program of a device root (small
// files in the windows' runtime folder); one whose window ended no longer counts.
#pragma once

#include "cvnHostWindows.h"

#include <cstddef>
#include <cstdint>

namespace cvnHost {

constexpr int kKeyboardHook = 20;
constexpr int kTouchHook = 21;
// Posted to the hook's window: wParam the input's message (a key message, or kTapDownMessage /
// kTapUpMessage), lParam for keys the virtual key, for taps the point packed as
// PackPoint gives it.
constexpr uint32_t kInputHookMessage = 0x03F1;
constexpr uint32_t kTapDownMessage = 0x0201;
constexpr uint32_t kTapUpMessage = 0x0202;

constexpr LParam PackPoint(int32_t x, int32_t y)
{
    return static_cast<LParam>((static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x));
}
constexpr int32_t PointX(LParam packed) { return static_cast<int32_t>(static_cast<uint64_t>(packed) & 0xFFFFFFFFu); }
constexpr int32_t PointY(LParam packed) { return static_cast<int32_t>(static_cast<uint64_t>(packed) >> 32); }

using HookHandle = uintptr_t;
// Installs a hook of the kind for the window; 0 and the last error (kErrorInvalidParameter for
// another kind or no window, else the runtime folder's error). Each call installs one more
// hook, so a window that installs twice gets each input twice.
HookHandle SetInputHook(int kind, WindowHandle window);
// False (kErrorInvalidParameter) for a handle that is not installed.
bool RemoveInputHook(HookHandle hook);

// The key source's and the touch screen's side: posts the input to every live hook of the kind;
// the number of hooks it reached.
std::size_t NotifyInputHooks(int kind, uint32_t message, LParam data);
// A tap at the screen point, as the touch screen reports one (down, then up) to the hooks.
void SimulateTap(int32_t x, int32_t y);

}  // namespace cvnHost
