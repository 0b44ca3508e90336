// The application's message-box service as code without a widget sees it: a warning to show,
// or a yes/no question whose answer (true for Yes) goes to the asker's slot later.
#pragma once

#include <QString>

class QObject;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // A warning with the keyboard-style OK button; returns at once.
    virtual void Show(const QString& text, const QString& title) = 0;
    // A Yes/No box; the receiver's slot ("1OnAnswer(bool)") gets true for Yes. The two
    // numbers are the callers' and not read.
    virtual void Ask(const QString& text, const QString& title, int, int, QObject* receiver, const char* slot) = 0;
};
