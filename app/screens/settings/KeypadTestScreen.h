// The key test of the diagnostics: the nine hardware keys in a fixed order. Only the button of
// the key that is due is enabled; releasing that key disables it and enables the next, and
// Escape, the last, goes back. Any other key does nothing.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>

#include <array>

class QAbstractButton;

class KeypadTestScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kKeyCount = 9;

    KeypadTestScreen(QObject* ownerFlow, QWidget* parent);
    ~KeypadTestScreen() override;

    // Called each time the test is opened: back to the first key.
    void Reset();

    void OnLayoutLoaded() override;

signals:
    void signalOnKeyBack();

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FocusFirstEnabled();

    std::array<QPointer<QAbstractButton>, kKeyCount> m_buttons;
};
