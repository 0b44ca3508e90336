// The device's virtual keys and Qt's key codes, both ways: key messages that no handler
// consumed become Qt key events, and on a desktop Qt's key events become key messages.
#pragma once

#include <QString>
#include <cstdint>

namespace NativeKeys {

// Qt::Key_unknown for a virtual key without a Qt key.
int QtKeyFromVirtualKey(uint32_t virtualKey);
// 0 for a Qt key without a virtual key.
uint32_t VirtualKeyFromQtKey(int key);
// The text a key types without modifiers (lower-case letters, digits, space); empty for others.
QString TextOfVirtualKey(uint32_t virtualKey);

}  // namespace NativeKeys
