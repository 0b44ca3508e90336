// The message box a caller runs modally: a title, a warning, question or info icon, an HTML
// text and up to four buttons. The caller waits in a local loop until a button hides the box
// or the time-out passes; while the box is up no key press reaches any other widget.
#pragma once

#include "CvnPopupHandler.h"

#include <QString>

namespace MessageBoxFlags {
inline constexpr int kOk = 0x0001;
inline constexpr int kCancel = 0x0002;
inline constexpr int kYes = 0x0004;
inline constexpr int kNo = 0x0008;
inline constexpr int kKeyboardOk = 0x0010;
inline constexpr int kWarningIcon = 0x1000;
inline constexpr int kQuestionIcon = 0x2000;
inline constexpr int kInfoIcon = 0x4000;

// Results.
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;  // also close, time-out and a tap outside
inline constexpr int kResultYes = 4;
inline constexpr int kResultNo = 8;
inline constexpr int kResultKeyboardOk = 16;

// The icon the bits choose (the last of warning, question, info wins), else the caller's.
QString IconPath(int flags, const QString& callerPath);
// The title an icon bit gives an empty one: "Warning", "Question" or "Info", translated in the
// context; the title as it was otherwise.
QString DefaultTitle(int flags, const QString& title, const char* context);
// Shows the buttons of bits 0 to 3, the keyboard-style OK of 0x0010 (without "textBox"),
// stretches the button row to the box's width.
void ApplyButtons(QWidget* box, int flags);
// The button row's clicks to the box's OnClose ... OnNo.
void ConnectButtons(QWidget* box);
}  // namespace MessageBoxFlags

class TescaMessageBox : public CvnPopupHandler {
    Q_OBJECT
public:
    // Not shown yet.
    TescaMessageBox(QWidget* parent, const QString& text, const QString& title, const QString& iconPath, int flags);
    ~TescaMessageBox() override;

    // Runs a box over the parent (null: the main frame) and returns its result: 2 after the
    // time-out, a tap outside, or when the box went away meanwhile. A time-out of 0 or less
    // returns 2 after a short pause that handles no events.
    static int ExecModal(QWidget* parent, const QString& text, const QString& title, const QString& iconPath,
                         int flags, int timeoutMs);
    // True for 1, 4 or 16.
    static bool ExecModalAccepted(QWidget* parent, const QString& text, const QString& title,
                                  const QString& iconPath, int flags, int timeoutMs);
    // Runs the text entry over the flow, its last visible screen hidden meanwhile; true, with
    // the text replaced, when the entry was accepted.
    static bool ShowTextInput(QWidget* flow, const QString& fieldName, QString& text, int maxLength);

    int Result() const { return m_result; }

public slots:
    void OnOk();
    void OnCancel();
    void OnClose();
    void OnYes();
    void OnNo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Finish(int result);

    int m_result = MessageBoxFlags::kResultCancel;
};
