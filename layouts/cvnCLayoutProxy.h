// The widget a layout builds below its target ("<base>240x320_proxy"): it holds every object
// the build creates, in creation order, so that the texts and the screens find them by name.
// No meta-object of its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class cvnCLayoutProxy : public QWidget {
public:
    explicit cvnCLayoutProxy(QWidget* parent) : QWidget(parent) {}

    // The object stays owned by its Qt parent; the proxy only remembers it, under the name the
    // build gives it. One that is deleted reads as null from then on.
    void Hold(QObject* object, const QString& name)
    {
        m_objects.emplace_back(object);
        m_names.push_back(name);
    }
    const std::vector<QPointer<QObject>>& Objects() const { return m_objects; }

    // The object built under the name, whatever a screen has renamed it to since; null when the
    // screen has deleted it. *built tells whether the build made one of that name at all.
    QObject* Member(const QString& name, bool* built) const
    {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == name) {
                *built = true;
                return m_objects[i];
            }
        }
        *built = false;
        return nullptr;
    }

private:
    std::vector<QPointer<QObject>> m_objects;
    std::vector<QString> m_names;
};
