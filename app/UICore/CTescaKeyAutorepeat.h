// The hardware keys' handler: Escape, Alt and F1 become short-press keys with a long-press
// signal, and the four arrows get an even autorepeat of their own instead of the system's.
//
// A long-press key pressed and released within 1000 ms reaches the focus widget as one press
// and release at the release; held for 1000 ms it gives sigKeyLongPressed and no key events.
// An arrow's first press passes; from the system's first repeat on, the system's repeats are
// swallowed and the focus widget gets a release and press pair (marked as autorepeat) every
// 100 ms until the key is released. Any other key lets its first repeat through and swallows
// the rest.
#pragma once

#include "ITescaKeyHandler.h"
#include "UiClock.h"

#include <QObject>
#include <bitset>
#include <memory>

class CTescaKeyAutorepeat : public QObject, public ITescaKeyHandler {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 1000;
    static constexpr int kAutorepeatIntervalMs = 100;

    CTescaKeyAutorepeat();
    ~CTescaKeyAutorepeat() override;

    bool HandleKeyMessage(const NativeMessage& message, cvnHost::LResult* result) override;
    void ConnectLongPress(QObject* receiver, const char* slot) override;
    bool IsKeyHeld(uint32_t virtualKey) const override;

signals:
    void sigKeyLongPressed(Qt::Key key);

public slots:
    void OnAutorepeatTimer();
    void OnLongPressTimer();

private:
    enum LongPressResult { kNotClaimed = 0, kConsumed = 2 };
    int LongPressFilter(const NativeMessage& message);
    bool AutorepeatFilter(const NativeMessage& message);

    // The keys down now, by virtual key.
    std::bitset<256> m_held;
    bool m_autorepeatActive = false;
    bool m_longPressPending = false;
    int m_autorepeatKey = 0;
    std::unique_ptr<IUiTimer> m_autorepeatTimer;
    std::unique_ptr<IUiTimer> m_longPressTimer;
    int m_longPressKey = Qt::Key_unknown;
    int m_autorepeatInterval = kAutorepeatIntervalMs;
};
