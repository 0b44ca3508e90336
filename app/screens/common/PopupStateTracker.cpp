#include "PopupStateTracker.h"

#include "CvnPopup.h"

#include <QEvent>

bool CPopupStateTracker::IsAnyShown() const
{
    for (const Entry& entry : m_entries) {
        if (entry.popup != nullptr && entry.state == kStateShown)
            return true;
    }
    return false;
}

int CPopupStateTracker::Find(const QObject* popup) const
{
    if (popup == nullptr)
        return -1;
    for (int i = 0; i < kEntries; ++i) {
        if (m_entries[i].popup == popup)
            return i;
    }
    return -1;
}

int CPopupStateTracker::Add(QObject* popup)
{
    if (popup == nullptr)
        return -1;
    if (const int found = Find(popup); found >= 0) {
        m_entries[found].state = kNone;
        return found;
    }
    for (int i = 0; i < kEntries; ++i) {
        if (m_entries[i].popup == nullptr) {
            m_entries[i].popup = popup;
            m_entries[i].state = kNone;
            return i;
        }
    }
    return -1;
}

bool CPopupStateTracker::Update(QObject* popup, int event)
{
    switch (event) {
    case kShown: {
        const int index = Add(popup);
        if (index < 0)
            return false;
        const bool otherShown = IsAnyShown();
        m_entries[index].state = kStateShown;
        return !otherShown;
    }
    case kHidden: {
        const int index = Find(popup);
        if (index < 0 || m_entries[index].state != kStateShown)
            return false;
        m_entries[index].state = kStateHidden;
        return !IsAnyShown();
    }
    case kClosed: {
        const int index = Find(popup);
        if (index < 0)
            return false;
        Entry& entry = m_entries[index];
        bool changed = false;
        if (entry.state != kStateHidden) {
            entry.state = kNone;
            changed = !IsAnyShown();
        }
        entry.popup = nullptr;
        entry.state = kNone;
        return changed;
    }
    default:
        return false;
    }
}

int CPopupStateTracker::EventCode(QObject* watched, const QEvent* event)
{
    if (event == nullptr || qobject_cast<CvnPopup*>(watched) == nullptr)
        return 0;
    switch (event->type()) {
    case QEvent::Show:
        return kShown;
    case QEvent::Hide:
        return kHidden;
    case QEvent::Close:
        return kClosed;
    default:
        return 0;
    }
}
