// Whether any pop-up covers its owner: the owner's event filter reports the show, hide and
// close of every CvnPopup, and the tracker says when "some pop-up is shown" has just changed,
// so that the owner can pause a slide show or a video while a pop-up is open. A fixed table:
// more pop-ups open at once than it holds are not tracked.
#pragma once

#include <QPointer>

#include <array>

class QEvent;

class CPopupStateTracker {
public:
    static constexpr int kEntries = 10;
    // The events Update takes.
    static constexpr int kShown = 1;
    static constexpr int kHidden = 2;
    static constexpr int kClosed = 3;

    CPopupStateTracker() = default;

    // True when the event changed whether a pop-up is shown (for a show: this one is the only
    // one shown now; for a hide or close: none is shown any more).
    bool Update(QObject* popup, int event);

    // The owner's filter: Show, Hide and Close of a CvnPopup give kShown, kHidden, kClosed;
    // any other event or object 0 (the event is to be passed on either way).
    static int EventCode(QObject* watched, const QEvent* event);

private:
    enum State { kNone = 0, kStateShown = 1, kStateHidden = 2 };
    struct Entry {
        // Becomes null by itself when the pop-up goes: the entry is free again.
        QPointer<QObject> popup;
        int state = kNone;
    };

    bool IsAnyShown() const;
    int Find(const QObject* popup) const;
    int Add(QObject* popup);

    std::array<Entry, kEntries> m_entries;
};
