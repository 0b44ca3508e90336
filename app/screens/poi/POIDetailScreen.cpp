#include "POIDetailScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"
#include "HeaderItems.h"
#include "UiHelpers.h"

#include <QMetaType>

namespace PoiDetailPages {

const ns_PlaceSearch::ISearchableMapObject* AskMapObject(QObject* flow)
{
    const ns_PlaceSearch::ISearchableMapObject* object = nullptr;
    if (flow == nullptr)
        return nullptr;
    qRegisterMetaType<const ns_PlaceSearch::ISearchableMapObject**>("const ns_PlaceSearch::ISearchableMapObject**");
    InvokeBySignature(flow, "1QueryInterface(const ns_PlaceSearch::ISearchableMapObject**)",
                      Q_ARG(const ns_PlaceSearch::ISearchableMapObject**, &object));
    return object;
}

POIHeaderItem* CreateHeader(QWidget* screen)
{
    QWidget* placeholder = screen->findChild<QWidget*>(QStringLiteral("headerControl"));
    if (placeholder == nullptr || qobject_cast<POIHeaderItem*>(placeholder) != nullptr)
        return qobject_cast<POIHeaderItem*>(placeholder);
    auto* header = new POIHeaderItem(placeholder->parentWidget());
    header->setObjectName(placeholder->objectName());
    header->setGeometry(placeholder->geometry());
    header->show();
    // Until it goes, the placeholder must not be found by the name the header carries now.
    placeholder->setObjectName(QString());
    placeholder->hide();
    placeholder->deleteLater();
    return header;
}

void FillHeader(POIHeaderItem* header, const ns_PlaceSearch::ISearchableMapObject* object)
{
    if (header == nullptr || object == nullptr)
        return;
    QPixmap icon;
    header->SetIcon(Mutable(object)->GetIcon(icon, kHeaderIconSize, kHeaderIconSize));
    QString name;
    header->SetName(Mutable(object)->GetName(name));
}

void ConnectButtons(QWidget* screen, QObject* flow, std::initializer_list<std::pair<const char*, const char*>> buttons)
{
    if (flow == nullptr)
        return;
    for (const auto& [child, slot] : buttons) {
        if (screen->findChild<QWidget*>(QLatin1String(child)) != nullptr)
            TescaBaseScreen::ConnectClicked(screen, QLatin1String(child), flow, slot);
    }
}

void SetText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

void ShowDirection(QWidget* screen, const ns_PlaceSearch::CPositionInfo_Ptr& info,
                   std::initializer_list<const char*> arrows, const char* text)
{
    auto* direction = screen->findChild<CvnTextBox*>(QLatin1String(text));
    const bool moving = info->IsMoving();
    for (const char* name : arrows) {
        auto* arrow = screen->findChild<CvnStatusIndicator*>(QLatin1String(name));
        if (moving)
            SetStatusIndicatorState(arrow, static_cast<unsigned>(info->GetRelativeSector()));
        else if (arrow != nullptr)
            arrow->hide();
    }
    if (direction == nullptr)
        return;
    if (moving) {
        direction->hide();
    } else {
        direction->setContent(TranslatedText(info->GetBearingSector()));
        direction->show();
    }
}

}  // namespace PoiDetailPages

using namespace PoiDetailPages;

POIDetailScreen::POIDetailScreen(QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_object(AskMapObject(flow))
{
    if (CorvanaControls::IsKeypadNavigation())
        SetEdgeButtons(true);
}

POIDetailScreen::~POIDetailScreen() = default;

void POIDetailScreen::OnLayoutLoaded()
{
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("btnPictures"), false);
        SetWidgetVisible(this, QStringLiteral("btnOptions"), false);
    }
    m_header = CreateHeader(this);
    if (m_object != nullptr) {
        Mutable(m_object)->ConnectPositionChanged(this, SLOT(OnItemUpdated()), Qt::AutoConnection);
        OnItemUpdated();
    }
    ConnectButtons(this, Owner(),
                   {{"btnBack", SLOT(OnBackClicked())},
                    {"btnDDE", SLOT(OnDDEClicked())},
                    {"btnDescription", SLOT(OnDescriptionClicked())},
                    {"btnLocation", SLOT(OnLocationClicked())},
                    {"btnOptions", SLOT(OnOptionsClicked())},
                    {"btnPictures", SLOT(OnPicturesClicked())},
                    {"btnContextMenu", SLOT(OnContextMenuClicked())},
                    {"btnGo", SLOT(OnGoClicked())},
                    {"btnMap", SLOT(OnPreviewOnMapClicked())}});
}

void POIDetailScreen::OnItemUpdated()
{
    if (m_object == nullptr)
        return;
    ns_PlaceSearch::ISearchableMapObject* object = Mutable(m_object);
    const ns_PlaceSearch::CPositionInfo_Ptr info = object->GetPositionInfo();
    FillHeader(m_header, m_object);
    if (info) {
        SetText(this, "txtDistance", info->GetDistanceText());
        SetText(this, "txtElevation", info->GetAltitudeText());
    }
    QString description;
    object->GetDescription(description);
    description.replace(QLatin1Char('\n'), QStringLiteral("  "));
    description.replace(QStringLiteral("<br>"), QStringLiteral("  "));
    SetText(this, "txtDescription", description);
    if (info) {
        SetText(this, "txtCoord1", info->GetCoordinatesText(true));
        ShowDirection(this, info, {"iconDirection"}, "txtDirection");
    }
    SetText(this, "txtPictNum",
            QStringLiteral("(%1)").arg(object->GetAttachmentCount(ns_PlaceSearch::kPictureAttachments)));
}
