#include "GeoCacheListItem.h"

#include "BaseMapPopUp.h"
#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"

#include <QMouseEvent>

namespace {

template <class T>
T* Child(QWidget* item, const char* name)
{
    return item->findChild<T*>(QLatin1String(name));
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

QString RatingText(uint32_t bit)
{
    const QString text = Geocaches::GetRatingText(bit, true);
    return text.isEmpty() ? QStringLiteral("---") : text;
}

}  // namespace

GeoCacheListItem::GeoCacheListItem(QWidget* parent) : AppScreen(parent)
{
    LoadLayout();
    // The direction text and arrow lie over the Go button: a press there is meant for Go.
    for (const char* name : {"txtDirection", "statDirection"})
        if (QWidget* overlay = Child<QWidget>(this, name))
            overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (CorvanaControls::IsKeypadNavigation())
        SetShown(Child<QWidget>(this, "btnGo"), false);
}

GeoCacheListItem::~GeoCacheListItem() = default;

void GeoCacheListItem::SetGeocache(QWidget* item, Geocaches::IGeocacheInfoPtr geocache, bool moving)
{
    if (item == nullptr || geocache.isNull())
        return;
    if (auto* icon = Child<CvnIcon>(item, "ItemIcon_Type")) {
        icon->setImage(geocache->GetIcon(kIconSize, kIconSize));
        icon->update();
    }
    SetShown(Child<QWidget>(item, "ItemIcon_Bug"), geocache->HasTrackables());
    SetShown(Child<QWidget>(item, "ItemIcon_Picture"), geocache->HasMedia());
    SetCacheSizeIndicator(Child<CvnStatusIndicator>(item, "CacheSize"), static_cast<int>(geocache->GetContainer()));
    if (auto* badge = Child<CvnStatusIndicator>(item, "statGeocacheStatusMini")) {
        // The template is reused row after row: a badge hidden for one row's odd status must
        // show again for the next row's valid one.
        const int status = geocache->GetStatus();
        const bool known = status == Geocaches::Found || status == Geocaches::NotFound ||
                           status == Geocaches::NotAttempted || status == Geocaches::NeedsMaintenance;
        if (known)
            badge->show();
        SetGeocacheStatusIndicator(badge, status);
    }
    if (auto* name = Child<CvnTextBox>(item, "textName"))
        name->setContent(geocache->GetName());

    auto* distance = Child<CvnTextBox>(item, "textDistance");
    auto* compass = Child<CvnTextBox>(item, "txtDirection");
    auto* arrow = Child<CvnStatusIndicator>(item, "statDirection");
    if (distance != nullptr && compass != nullptr && arrow != nullptr) {
        if (moving) {
            distance->setContent(QString());
            compass->hide();
            arrow->hide();
        } else if (QSharedPointer<UserDataObjects::CPositionInfo> position = geocache->GetPositionInfo()) {
            distance->setContent(position->GetDistanceText());
            // A course is known only while the user moves: then the arrow against it.
            if (position->IsMoving()) {
                SetStatusIndicatorState(arrow, static_cast<unsigned>(position->GetRelativeSector()));
                compass->hide();
                arrow->show();
            } else {
                compass->setContent(TranslatedText(position->GetBearingSector()));
                compass->show();
                arrow->hide();
            }
        } else {
            distance->setContent(QString());
            compass->hide();
            arrow->hide();
        }
    }
    if (auto* rating = Child<CvnTextBox>(item, "textRating"))
        rating->setContent(
            QStringLiteral("%1/%2").arg(RatingText(geocache->GetTerrain()), RatingText(geocache->GetDifficulty())));
    SetShown(Child<QWidget>(item, "iFavoriteRibbon"), geocache->GetFavoritePoints() != 0);
}

void GeoCacheListItem::SetState(QWidget* item, QStyle::State state)
{
    if (item == nullptr)
        return;
    if (auto* button = Child<CvnPushButton>(item, "GeoCacheListItemButton"))
        button->SetState(state);
}

void GeoCacheListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
