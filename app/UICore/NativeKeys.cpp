#include "NativeKeys.h"

#include <Qt>

namespace NativeKeys {
namespace {

struct Row {
    uint32_t virtualKey;
    int key;
};

// Letters and digits share their codes with Qt ('A'..'Z', '0'..'9') and are not listed.
constexpr Row kKeys[] = {
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},    {0x0D, Qt::Key_Return}, {0x10, Qt::Key_Shift},
    {0x11, Qt::Key_Control},   {0x12, Qt::Key_Alt},    {0x1B, Qt::Key_Escape}, {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp},    {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},  {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left},      {0x26, Qt::Key_Up},     {0x27, Qt::Key_Right},  {0x28, Qt::Key_Down},
    {0x2D, Qt::Key_Insert},    {0x2E, Qt::Key_Delete},
};

constexpr uint32_t kFirstFunctionKey = 0x70;  // F1
constexpr int kFunctionKeys = 24;             // F1..F24

bool IsLetterOrDigit(uint32_t virtualKey)
{
    return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
}

}  // namespace

int QtKeyFromVirtualKey(uint32_t virtualKey)
{
    if (IsLetterOrDigit(virtualKey))
        return static_cast<int>(virtualKey);
    if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + kFunctionKeys)
        return Qt::Key_F1 + static_cast<int>(virtualKey - kFirstFunctionKey);
    for (const Row& row : kKeys) {
        if (row.virtualKey == virtualKey)
            return row.key;
    }
    return Qt::Key_unknown;
}

uint32_t VirtualKeyFromQtKey(int key)
{
    if (key >= 0 && IsLetterOrDigit(static_cast<uint32_t>(key)))
        return static_cast<uint32_t>(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return kFirstFunctionKey + static_cast<uint32_t>(key - Qt::Key_F1);
    for (const Row& row : kKeys) {
        if (row.key == key)
            return row.virtualKey;
    }
    return 0;
}

QString TextOfVirtualKey(uint32_t virtualKey)
{
    if (IsLetterOrDigit(virtualKey))
        return QString(QChar(static_cast<char16_t>(virtualKey))).toLower();
    if (virtualKey == 0x20)
        return QStringLiteral(" ");
    return QString();
}

}  // namespace NativeKeys
