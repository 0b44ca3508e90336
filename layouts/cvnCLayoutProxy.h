// The widget a layout builds below its target ("<base>240x320_proxy"): it holds every object
// the build creates, in creation order, so that the texts and the screens find them by name.
// No meta-object of its own.
#pragma once

#include <QWidget>

#include <vector>

class cvnCLayoutProxy : public QWidget {
public:
    explicit cvnCLayoutProxy(QWidget* parent) : QWidget(parent) {}

    // The object stays owned by its Qt parent; the proxy only remembers it.
    void Hold(QObject* object) { m_objects.push_back(object); }
    const std::vector<QObject*>& Objects() const { return m_objects; }

private:
    std::vector<QObject*> m_objects;
};
