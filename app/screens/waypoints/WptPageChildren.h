// Lookups of a waypoint page's named children, shared by the page widgets of this folder.
#pragma once

#include <QLatin1String>
#include <QWidget>

namespace WptPage {

template <typename T>
T* Child(const QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

// Shows (and raises above its siblings) or hides a named child; a missing child is ignored.
inline void ShowChild(const QWidget* page, const char* name, bool on)
{
    if (QWidget* child = Child<QWidget>(page, name)) {
        if (on) {
            child->show();
            child->raise();
        } else {
            child->hide();
        }
    }
}

}  // namespace WptPage
