// The connections a map screen holds only while it shows: between the owner flow and itself,
// by signal and slot text. Each is broken before it is made, so that it exists once however
// often the screen shows.
#pragma once

#include <QObject>

#include <span>

namespace mapscreens {

struct ShownLink {
    bool fromFlow;  // sender: the flow, else the screen
    const char* signal;
    bool toFlow;    // receiver: the flow, else the screen
    const char* slot;
    Qt::ConnectionType type = Qt::AutoConnection;
};

// The map's click and long press to the flow's pan handlers.
inline const ShownLink kPanLinks[] = {
    {true, SIGNAL(MapClicked(QPoint)), true, SLOT(OnPanScreenClick(QPoint))},
    {true, SIGNAL(MapLongPress(QPoint)), true, SLOT(OnPanScreenLongClick(QPoint))},
};

inline void SetShownLinks(QObject* screen, QObject* flow, std::span<const ShownLink> links, bool make)
{
    if (flow == nullptr)
        return;
    for (const ShownLink& link : links) {
        QObject* sender = link.fromFlow ? flow : screen;
        QObject* receiver = link.toFlow ? flow : screen;
        QObject::disconnect(sender, link.signal, receiver, link.slot);
        if (make)
            QObject::connect(sender, link.signal, receiver, link.slot, link.type);
    }
}

// A child's clicked() to a receiver's slot (or signal), once.
inline void SetClickLink(QObject* child, QObject* receiver, const char* method, bool make)
{
    if (child == nullptr || receiver == nullptr)
        return;
    QObject::disconnect(child, SIGNAL(clicked()), receiver, method);
    if (make)
        QObject::connect(child, SIGNAL(clicked()), receiver, method);
}

}  // namespace mapscreens
