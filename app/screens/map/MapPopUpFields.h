// What the bubble and the bar of one kind of object fill and wire alike: the children beyond
// the common fields (icon, geocache attributes, flags, a track's length) and the buttons,
// each connected once however often the layout is wired.
#pragma once

#include <QSize>

class AppScreen;
class IMapQuickInfo;
class QWidget;

namespace MapPopUpFields {

// The children a kind fills beyond the common fields.
enum class Kind { CommonOnly, Geocache, Media, Track, Waypoint };

// The layout's "IconSize"; invalid without one.
QSize ReadIconSize(const AppScreen* popUp);

// Fills the kind's own children; a null object or a child the layout lacks is skipped.
void Fill(QWidget* popUp, IMapQuickInfo* quickInfo, Kind kind, QSize iconSize);

// Connects the named child's clicked() to the pop-up's member (SLOT text) once, raising the
// child first when asked. Only a CvnPushButton counts when pushButtonOnly is set; any widget
// with a clicked() signal otherwise.
void WireButton(QWidget* popUp, const char* name, bool pushButtonOnly, bool raise, const char* member);

}  // namespace MapPopUpFields
