// The application's message-box service as the engine side sees it: a title, a text and the
// button and icon flags (0x0001 OK ... 0x4000 info icon); the result is the button pressed.
#pragma once

#include <QString>

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual int Show(const QString& title, const QString& text, int flags) = 0;
};
