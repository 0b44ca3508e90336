// The bubble and the bar of every kind of object as one table: how to make each, the buttons
// it wires with the signal each emits, the children its object's flags show, and the icon size
// its layout gives.
#pragma once

#include "MapObjectPopUps.h"
#include "MapQuickInfoBars.h"

#include <QSize>
#include <QWidget>

#include <vector>

namespace mappopuptest {

struct PopUpButton {
    const char* name;
    const char* signal;  // SIGNAL text
};

struct PopUpKind {
    const char* className;
    bool bubble;
    BaseMapPopUp* (*make)(QWidget* parent);
    std::vector<PopUpButton> buttons;
    // Filled beyond the common fields: the object's icon in iconSize, and children shown
    // exactly while the object's flags are set.
    bool icon;
    QSize iconSize;
    std::vector<const char*> flagged;
    // The geocache's ratings, size and status; a track's length.
    bool geocache;
    bool length;
};

template <typename PopUp>
BaseMapPopUp* Make(QWidget* parent)
{
    return new PopUp(parent);
}

inline const std::vector<PopUpKind>& PopUpKinds()
{
    static const PopUpButton go{"btnGo", SIGNAL(GoClicked())};
    static const PopUpButton details{"btnDetails", SIGNAL(DetailsClicked())};
    static const PopUpButton newWpt{"btnNewWpt", SIGNAL(NewWptClicked())};
    static const PopUpButton save{"btnSave", SIGNAL(SaveClicked())};
    static const std::vector<const char*> geocacheFlags{"iconStatus", "iconBug", "iconPicture", "iFavoriteRibbon"};
    const QSize none;
    const QSize icon(38, 38);
    // The geocache bubble's cache-type picture is smaller.
    const QSize cacheIcon(20, 20);
    static const std::vector<PopUpKind> kinds{
        {"GeocachePopUp", true, Make<GeocachePopUp>, {go, details}, true, cacheIcon, geocacheFlags, true, false},
        {"MediaPopUp", true, Make<MediaPopUp>, {go, details}, true, icon, {}, false, false},
        {"ObjectQuickInfoPopUp", true, Make<ObjectQuickInfoPopUp>, {go, newWpt}, false, none, {}, false, false},
        {"PointOnMapPopUp", true, Make<PointOnMapPopUp>, {save}, false, none, {}, false, false},
        {"POIPopUp", true, Make<POIPopUp>, {go, details}, false, none, {}, false, false},
        // The track bubble's layout has no favourite icon, the waypoint bubble's neither flag.
        {"TrackPopUp", true, Make<TrackPopUp>, {go, details}, true, icon, {"mediaIcon"}, false, true},
        {"WaypointPopUp", true, Make<WaypointPopUp>, {go, details}, true, icon, {}, false, false},
        {"QuickInfoBarGeocache", false, Make<QuickInfoBarGeocache>, {details}, true, icon, geocacheFlags, true, false},
        {"QuickInfoBarMedia", false, Make<QuickInfoBarMedia>, {details}, true, icon, {}, false, false},
        {"QuickInfoBarObject", false, Make<QuickInfoBarObject>, {newWpt}, false, none, {}, false, false},
        {"QuickInfoBarPOI", false, Make<QuickInfoBarPOI>, {details}, false, none, {}, false, false},
        {"QuickInfoBarPoint", false, Make<QuickInfoBarPoint>, {save}, false, none, {}, false, false},
        {"QuickInfoBarTrack", false, Make<QuickInfoBarTrack>, {details}, true, icon, {"favoriteIcon", "mediaIcon"},
         false, true},
        {"QuickInfoBarWaypoint", false, Make<QuickInfoBarWaypoint>, {details}, true, icon,
         {"favoriteIcon", "mediaIcon"}, false, false},
    };
    return kinds;
}

}  // namespace mappopuptest
