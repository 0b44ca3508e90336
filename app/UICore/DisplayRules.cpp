#include "DisplayRules.h"

#include "ControlsLanguage.h"
#include "CvnDataFieldUtility.h"
#include "CvnStatusIndicator.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// Font pixel sizes of the value boxes.
constexpr int kNarrowChinesePixels = 11;
constexpr int kNarrowPixels = 20;
constexpr int kShortPixels = 20;
constexpr int kTallPixels = 30;
constexpr int kCoordinatesShortPixels = 12;
constexpr int kCoordinatesMediumPixels = 16;

int Shrunk(int pixelSize)
{
    return static_cast<int>(pixelSize * 0.6);
}

}  // namespace

void SetStatusIndicatorState(CvnStatusIndicator* indicator, unsigned direction)
{
    if (indicator == nullptr)
        return;
    if (direction < 8) {
        indicator->setStatus(static_cast<int>(direction) + 1);
        indicator->show();
    } else {
        indicator->hide();
        indicator->setStatus(0);
    }
}

void SetGeocacheStatusIndicator(CvnStatusIndicator* indicator, int status)
{
    switch (status) {
    case 1:
        indicator->setStatus(2);
        break;
    case 2:
        indicator->setStatus(1);
        break;
    case 4:
        indicator->setStatus(4);
        break;
    case 8:
        indicator->setStatus(3);
        break;
    default:
        indicator->hide();
        indicator->setStatus(0);
        break;
    }
}

bool IsChineseInterface()
{
    return CorvanaControls::ControlsLanguage::Instance()->GetCurrentLanguage() == QLocale::Chinese;
}

int DataFieldSizeClass(QSize boxSize)
{
    if (boxSize.width() <= 200)
        return 0;
    if (boxSize.height() > 100)
        return 3;
    return boxSize.height() > 45 ? 2 : 1;
}

void ComputeDataFieldTextStyle(QSize boxSize, int dataType, DataFieldTextStyle& style)
{
    style.wordWrap = false;
    style.ellipsis = false;
    style.singleLine = false;
    const bool chinese = IsChineseInterface();
    const int sizeClass = DataFieldSizeClass(boxSize);
    switch (sizeClass) {
    case 0:
        style.pixelSize = chinese ? kNarrowChinesePixels : kNarrowPixels;
        break;
    case 3:
        style.pixelSize = kTallPixels;
        break;
    default:
        style.pixelSize = kShortPixels;
        break;
    }

    const bool coordinates = dataType == CvnDataFieldUtility::PriCoordinates || dataType == CvnDataFieldUtility::SecCoordinates;
    if (coordinates) {
        if (sizeClass == 1 || sizeClass == 2) {
            style.pixelSize = sizeClass == 1 ? kCoordinatesShortPixels : kCoordinatesMediumPixels;
            style.singleLine = true;
        } else {
            style.pixelSize = Shrunk(style.pixelSize);
        }
    }
    // A name too long for the box keeps its start: centred without an ellipsis it would be cut
    // at both ends.
    if (dataType == CvnDataFieldUtility::Destination || dataType == CvnDataFieldUtility::NextWaypoint)
        style.ellipsis = true;

    if (style.font == nullptr)
        return;
    QFont font(*style.font);
    font.setPixelSize(style.pixelSize > 0 ? style.pixelSize : 1);
    if (QFontMetrics(font).horizontalAdvance(style.text) < boxSize.width())
        return;
    if (dataType == CvnDataFieldUtility::Destination) {
        if (sizeClass == 1)
            style.pixelSize = kCoordinatesShortPixels;
        else if (sizeClass == 2)
            style.pixelSize = kCoordinatesMediumPixels;
        else
            style.pixelSize = Shrunk(style.pixelSize);
    } else if ((dataType == CvnDataFieldUtility::Odometer || dataType == CvnDataFieldUtility::TripOdometer) && !chinese) {
        if (sizeClass == 0 || sizeClass == 2)
            style.pixelSize = kCoordinatesMediumPixels;
        else
            style.pixelSize = Shrunk(style.pixelSize);
    }
}
