// Rules several screens share: a code shown as the picture of a status indicator (direction,
// geocache status), and the text style of a data field's value box.
#pragma once

#include <QSize>
#include <QString>

class CvnStatusIndicator;
class QFont;

// Directions 0 ... 7 (eight 45-degree sectors) show state direction + 1; any other value hides
// the indicator with state 0.
void SetStatusIndicatorState(CvnStatusIndicator* indicator, unsigned direction);

// Geocache status 1 found, 2 not found, 4 not attempted, 8 needs maintenance give the states
// 2, 1, 4 and 3 without touching the visibility; any other status hides the indicator with
// state 0. The indicator must not be null.
void SetGeocacheStatusIndicator(CvnStatusIndicator* indicator, int status);

// The user-interface language is Chinese (the widget library keeps it in step with the
// resource manager).
bool IsChineseInterface();

struct DataFieldTextStyle {
    int pixelSize = 0;
    bool wordWrap = false;  // never asked for: the box does not wrap
    bool ellipsis = false;
    bool singleLine = false;  // line breaks become spaces
    const QFont* font = nullptr;  // the box's font, to measure the text; may be null
    QString text;
};

// Size classes of a value box: 0 up to 200 pixels wide, else by height 1 (up to 45), 2 (up to
// 100) or 3.
int DataFieldSizeClass(QSize boxSize);
// Fills the flags and the size for a value box of the size showing a data-field type.
void ComputeDataFieldTextStyle(QSize boxSize, int dataType, DataFieldTextStyle& style);
