#include "KeypadTestScreen.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// The buttons in test order; the last is the key that leaves the test.
constexpr const char* kButtonNames[KeypadTestScreen::kKeyCount] = {
    "btnKeyZoomout", "btnKeyZoomin", "btnKeyDown", "btnKeyLeft", "btnKeyRight",
    "btnKeyUp",      "btnKeyReturn", "btnKeyMenu", "btnKeyBack",
};
constexpr int kBackIndex = KeypadTestScreen::kKeyCount - 1;

// The position of the key's button in the test order; -1 for a key outside the test.
int KeyIndex(int key)
{
    switch (key) {
    case Qt::Key_Minus: return 0;
    case Qt::Key_Plus: return 1;
    case Qt::Key_Down: return 2;
    case Qt::Key_Left: return 3;
    case Qt::Key_Right: return 4;
    case Qt::Key_Up: return 5;
    case Qt::Key_Return: return 6;
    case Qt::Key_Alt:
    case Qt::Key_F1: return 7;
    case Qt::Key_Escape: return kBackIndex;
    default: return -1;
    }
}

}  // namespace

KeypadTestScreen::KeypadTestScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
    LoadLayout();
    if (ownerFlow != nullptr)
        connect(this, SIGNAL(signalOnKeyBack()), ownerFlow, SLOT(OnKeypadTestBackClicked()));
}

KeypadTestScreen::~KeypadTestScreen() = default;

void KeypadTestScreen::OnLayoutLoaded()
{
    for (int i = 0; i < kKeyCount; ++i)
        m_buttons[i] = findChild<QAbstractButton*>(QLatin1String(kButtonNames[i]));
}

void KeypadTestScreen::Reset()
{
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (button != nullptr)
            button->setEnabled(false);
    }
    if (QAbstractButton* first = m_buttons[0]) {
        first->setEnabled(true);
        first->setFocus();
    }
}

void KeypadTestScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    FocusFirstEnabled();
}

void KeypadTestScreen::FocusFirstEnabled()
{
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (button != nullptr && button->isEnabled()) {
            button->setFocus();
            return;
        }
    }
}

void KeypadTestScreen::keyReleaseEvent(QKeyEvent* event)
{
    // Every key stays here: the base would move the focus or go back.
    event->accept();
    if (event->isAutoRepeat())
        return;
    const int index = KeyIndex(event->key());
    if (index < 0)
        return;
    QAbstractButton* button = m_buttons[index];
    if (button == nullptr || !button->isEnabled())
        return;
    button->setEnabled(false);
    if (index == kBackIndex) {
        emit signalOnKeyBack();
        return;
    }
    if (QAbstractButton* next = m_buttons[index + 1]) {
        next->setEnabled(true);
        next->setFocus();
    }
}
