// The pictures the layouts' row tables and the program's screens name, each with the size its
// widget shows it at: the one list both picture writers (the tests' stand-ins and the demo
// device's set) draw from, so that a set's picture always fits where it is shown.
//
// A path that several widgets show takes the size of its first use, in the order of the layout
// records and their rows (a use that a box layout places gives way to a later one with a
// geometry of its own); a base name that carries its size ("..._113x45_h") takes that.
// The frame parts of a pop-up, the parts of a slider, a compass's needles, signs and marks, a
// strip compass's bar, needles and badges, the sky view's satellites, a calendar's month buttons
// and a drop-down's arrows take the sizes those widgets draw them at, not the widget's.
#pragma once

#include <QSize>

#include <string>
#include <vector>

namespace cvnLayoutPictures {

// The largest side a picture gets, in pixels.
constexpr int kMaxSide = 1024;

// What a picture stands for: its shape and pixel format follow.
enum class Part {
    Plain,       // an icon, a background or a button face
    PopupTop,    // CvnPopup: the header drawn once at the panel's top
    PopupFill,   // the strip repeated down the client area
    PopupBottom, // the footer below it
    PopupBrush,  // the tile that dims the screen around the panel
    CompassMark, // cvnCompass: a cardinal sign or a bearing, sun or moon mark on the ring;
                 // cvnStripCompass: a sun, moon, target or turn arrow badge;
                 // cvnSatelliteView: a satellite on the sky
    RoseRing,    // cvnCompass "compassRing": the turning disc, round on a transparent ground
    RoseNeedle,  // cvnCompass: a needle, an arrow pointing up across most of the rose
    StripNeedle, // cvnStripCompass: a needle below the bar
    RoadNeedle,  // cvnStripCompass: the road picture that stands for its needle
    StripBar,    // cvnStripCompass "stripBkgd": the scale bar across the top
    StripCardinal, // its N, E, S, W letters on the bar
    StripGround, // "roadBkgd": the ground below the bar
    MonthButton, // cvnCalendarWidget: a month button's face, beside the month's name
    DropDownArrow, // CvnComboBox "arrowNormal", "arrowPressed": a square at the box's right end
    SliderBar,   // CvnHorizontalSlider "grad": the groove
    SliderCell,  // "filler": one step of the filled part
    SliderKnob,  // "slider", "sliderFocus": the pointer
    SliderPlus,  // "plus"
    SliderMinus, // "minus"
};

struct Picture {
    std::string path;  // below the root, "Icons/i_Go_Map.mif"
    QSize size;
    Part part = Part::Plain;
    bool vertical = false;  // a slider part of an upright slider
    int index = 0;          // order of first use
    bool shared = false;    // sized by a share of a box layout: a later use with a size of its own wins
};

// Every picture of every layout with a row table, those screens show in their place and those
// the program's code names by their paths (sub-folders too), in the order of first use.
std::vector<Picture> CollectPictures();

// Backgrounds, buttons and pop-up panels are opaque (RGB16); icons and marks have a transparent
// ground (ARGB8565).
bool Opaque(const Picture& picture);

// The path below the root of a resource path (":/Icons/i_Go_Map.mif" to "Icons/i_Go_Map.mif"),
// empty when it is none a set can hold.
std::string BelowRoot(const char* path);

}  // namespace cvnLayoutPictures
