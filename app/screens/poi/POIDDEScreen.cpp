#include "POIDDEScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"
#include "HeaderItems.h"
#include "POIDetailScreen.h"

using namespace PoiDetailPages;

POIDDEScreen::POIDDEScreen(QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_object(AskMapObject(flow))
{
    if (CorvanaControls::IsKeypadNavigation())
        SetEdgeButtons(true);
}

POIDDEScreen::~POIDDEScreen() = default;

void POIDDEScreen::OnLayoutLoaded()
{
    m_header = CreateHeader(this);
    if (m_object != nullptr) {
        Mutable(m_object)->ConnectPositionChanged(this, SLOT(OnItemUpdated()), Qt::AutoConnection);
        OnItemUpdated();
    }
    ConnectButtons(this, Owner(),
                   {{"btnBack", SLOT(OnBackClicked())},
                    {"btnTitle", SLOT(OnBackClicked())},
                    {"btnGo", SLOT(OnGoClicked())},
                    {"btnContextMenu", SLOT(OnContextMenuClicked())},
                    {"btnMap", SLOT(OnPreviewOnMapClicked())}});
}

void POIDDEScreen::OnItemUpdated()
{
    if (m_object == nullptr)
        return;
    FillHeader(m_header, m_object);
    const ns_PlaceSearch::CPositionInfo_Ptr info = Mutable(m_object)->GetPositionInfo();
    if (!info)
        return;
    const QString distance = info->GetDistanceText();
    const QString compass = TranslatedText(info->GetBearingSector());
    SetText(this, "txtDistance", distance);
    SetText(this, "txtElevationChange", info->GetAltitudeDifferenceText());
    SetText(this, "txtBearing", compass + QLatin1Char(' ') + info->GetBearingText());
    QString ascent;
    QString descent;
    info->GetAscentDescentTexts(ascent, descent);
    SetText(this, "txtTotalAscent", ascent);
    SetText(this, "txtTotalDescent", descent);
    const QString elevation = info->GetAltitudeText();
    SetText(this, "txtTitleDistance", distance);
    SetText(this, "txtTitleElevation", elevation);
    // This page's layout names its title boxes and arrows after the tool bar; left unfilled
    // they would keep the designer's "10 Km" and a north arrow.
    SetText(this, "txtDistanceToolBar", distance);
    SetText(this, "txtElevation", elevation);
    ShowDirection(this, info, {"iconDirection", "iconDirectionBig", "statDirectionToolBar", "statDirection"},
                  "txtTitleDirection");
}
