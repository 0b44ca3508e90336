// The full-screen text entry the flows run modally for names, notes and search texts. The
// screen comes with the common screens, which install its maker at start-up; until then no
// text entry can be run.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TescaBaseScreen;

class ITextInputScreen {
public:
    virtual ~ITextInputScreen() = default;
    // The field's name, its text and the longest text accepted.
    virtual void SetEditedField(const QString& fieldName, const QString& text, int maxLength) = 0;
    virtual QString GetInputText() const = 0;
    // The keyboard's page by its name ("Alpha", "Numeric"); nothing without such a page.
    virtual void SetKeyboardPage(const QString& pageName) { (void)pageName; }
    // Reporting mode (the text input flow's): finishing emits sigAccepted(QString,QString) with
    // the entered and the starting text, or sigRejected(QString) with the starting text, instead
    // of ending Exec.
    virtual void SetEmitSignals(bool on) { (void)on; }
};

// Makes the screen with the flow as parent and owner, named "TextInputScreen"; the screen
// implements ITextInputScreen. TescaBaseScreen::Exec answers 1 when the text was accepted.
using TextInputScreenMaker = std::function<TescaBaseScreen*(QWidget* flow)>;
// An empty maker removes the one there is.
void SetTextInputScreenMaker(TextInputScreenMaker maker);
const TextInputScreenMaker& GetTextInputScreenMaker();
