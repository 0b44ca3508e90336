#include "MapPopUpFields.h"

#include "AppScreen.h"
#include "BaseMapPopUp.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "IMapQuickInfo.h"

#include <QMetaObject>
#include <QVariant>

namespace MapPopUpFields {

namespace {

// The QUICK_INFO value that shows coordinates in place of distance and elevation.
constexpr int kCoordinatesMode = 3;
// Container-size indices 0 ... 6 have a size bit; any other gives the bit of index 0.
constexpr int kLastSizeIndex = 6;
// Geocache statuses with a picture: found, not found, needs maintenance; 0 is none.
constexpr int kFirstCacheStatus = 1;
constexpr int kLastCacheStatus = 3;

template <typename Widget>
Widget* Child(const QWidget* popUp, const char* name)
{
    return popUp->findChild<Widget*>(QString::fromLatin1(name));
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

int CacheSizeBit(int sizeIndex)
{
    return sizeIndex >= 0 && sizeIndex <= kLastSizeIndex ? 1 << sizeIndex : 1;
}

void FillGeocache(QWidget* popUp, IMapQuickInfo* quickInfo)
{
    if (auto* ratings = Child<CvnTextBox>(popUp, "txtDiffTerr"))
        ratings->setContent(quickInfo->GetRatingsText());
    SetCacheSizeIndicator(Child<CvnStatusIndicator>(popUp, "iconSize"), CacheSizeBit(quickInfo->GetGeocacheSize()));
    if (auto* status = Child<CvnStatusIndicator>(popUp, "iconStatus")) {
        // A status the pictures do not know (from an imported file) shows none rather than
        // the nearest picture, as status 0 does.
        const int state = quickInfo->GetGeocacheStatus();
        const bool known = state >= kFirstCacheStatus && state <= kLastCacheStatus;
        if (known)
            status->setStatus(state);
        status->setVisible(known);
    }
    SetShown(Child<CvnIcon>(popUp, "iconBug"), quickInfo->HasTravelBug() != 0);
    SetShown(Child<CvnIcon>(popUp, "iconPicture"), quickInfo->HasMedia() != 0);
    SetShown(Child<CvnIcon>(popUp, "iFavoriteRibbon"), quickInfo->GetRibbonFlag() != 0);
}

}  // namespace

QSize ReadIconSize(const AppScreen* popUp)
{
    // Where the layout put it, as for "Offset": on the pop-up, else on the layout's root.
    QVariant size = popUp->property("IconSize");
    if (!size.isValid()) {
        if (const QWidget* root = popUp->findChild<QWidget*>(popUp->ProxyName()))
            size = root->property("IconSize");
    }
    return size.toSize();
}

void Fill(QWidget* popUp, IMapQuickInfo* quickInfo, Kind kind, QSize iconSize)
{
    if (quickInfo == nullptr || kind == Kind::CommonOnly)
        return;
    const bool coordinates = quickInfo->GetQuickInfoMode() == kCoordinatesMode;
    if (auto* elevation = Child<CvnTextBox>(popUp, "txtElevation")) {
        // Only the geocache shows it again by itself; the others leave that to the common
        // fields' mode.
        if (coordinates)
            elevation->hide();
        else if (kind == Kind::Geocache)
            elevation->show();
    }
    if (auto* icon = Child<CvnIcon>(popUp, "iconObj")) {
        icon->setImage(quickInfo->GetIcon(iconSize));
        icon->update();
    }
    switch (kind) {
    case Kind::Geocache:
        FillGeocache(popUp, quickInfo);
        break;
    case Kind::Track:
        if (auto* length = Child<CvnTextBox>(popUp, "txtLength"))
            length->setContent(quickInfo->GetTrackLengthText());
        [[fallthrough]];
    case Kind::Waypoint:
        SetShown(Child<CvnIcon>(popUp, "favoriteIcon"), quickInfo->IsFavorite() != 0);
        SetShown(Child<CvnIcon>(popUp, "mediaIcon"), quickInfo->HasMedia() != 0);
        break;
    case Kind::Media:
    case Kind::CommonOnly:
        break;
    }
}

void WireButton(QWidget* popUp, const char* name, bool pushButtonOnly, bool raise, const char* member)
{
    QWidget* button = pushButtonOnly ? Child<CvnPushButton>(popUp, name) : Child<QWidget>(popUp, name);
    // A widget without the signal would only earn a warning.
    if (button == nullptr || button->metaObject()->indexOfSignal("clicked()") < 0)
        return;
    if (raise)
        button->raise();
    QObject::connect(button, SIGNAL(clicked()), popUp, member, Qt::UniqueConnection);
}

}  // namespace MapPopUpFields
