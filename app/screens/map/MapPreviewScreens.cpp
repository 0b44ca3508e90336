#include "MapPreviewScreens.h"

#include "BaseMapPopUp.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnMapControl.h"
#include "CvnPushButton.h"
#include "ICommonSettings.h"
#include "IMapViewProvider.h"
#include "IRoutePreviewInfo.h"
#include "MapShownLinks.h"
#include "SettingsServices.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMetaObject>

#include <array>

namespace {

using mapscreens::ShownLink;

const QString kMapControl = QStringLiteral("cvnMapControl");

const ShownLink kViewLinks[] = {
    {true, SIGNAL(MapClicked(QPoint)), true, SLOT(OnPanScreenClick(QPoint))},
    {true, SIGNAL(MapLongPress(QPoint)), true, SLOT(OnPanScreenLongClick(QPoint))},
    {false, SIGNAL(ShowQuickInfo(QPoint)), true, SLOT(OnPanScreenClick(QPoint))},
    {false, SIGNAL(HideQuickInfo()), true, SLOT(OnHidePopups())},
    {false, SIGNAL(ShowDetail()), true, SLOT(OnDetailsClicked())},
};

bool ReadMapDisplayState()
{
    return GetSettingsServices().GetMapDisplayState() != 0;
}

// While shown, back on these screens also ends the view provider's pan mode.
void SetEndPanLink(QWidget* screen, IMapViewProvider* view, bool shown)
{
    QWidget* back = screen->findChild<QWidget*>(QStringLiteral("btnBack"));
    if (view == nullptr || back == nullptr)
        return;
    if (shown)
        view->ConnectEndPanMode(back, SIGNAL(clicked()));
    else
        view->DisconnectEndPanMode(back, SIGNAL(clicked()));
}

// The dashboard pages in DASH_ICON_POS order.
struct DashboardPictures {
    const char* normal;
    const char* pressed;
};
constexpr std::array<DashboardPictures, 9> kDashboardPictures{{
    {":/Icons/i_Map_RoadCompass.mif", ":/Icons/i_Map_RoadCompass_h.mif"},
    {":/Icons/i_Map_Compass.mif", ":/Icons/i_Map_Compass_h.mif"},
    {":/Icons/i_Map_Dashboard.mif", ":/Icons/i_Map_Dashboard_h.mif"},
    {":/Icons/i_Map_Profiles.mif", ":/Icons/i_Map_Profiles_h.mif"},
    {":/Icons/i_Map_Satellite.mif", ":/Icons/i_Map_Satellite_h.mif"},
    {":/Icons/i_Map_DataFieldsOnly.mif", ":/Icons/i_Map_DataFieldsOnly_h.mif"},
    {":/Icons/i_Map_StripCompass.mif", ":/Icons/i_Map_StripCompass_h.mif"},
    {":/Icons/i_Map_Barometer.mif", ":/Icons/i_Map_Barometer_h.mif"},
    {":/Icons/i_Map_Altimeter.mif", ":/Icons/i_Map_Altimeter_h.mif"},
}};

}  // namespace

// ---- Preview.

MapPreviewScreen::MapPreviewScreen(QObject* owner, QWidget* parent)
    : MapBaseScreen(owner, parent), m_mapDisplayState(ReadMapDisplayState())
{
}

void MapPreviewScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    // Nothing else connects the preview's Go button: without it a previewed route never starts.
    ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnPreviewGoClicked()));
    ConnectClicked(this, QStringLiteral("btnRouteOptions"), flow, SLOT(OnRouteOptions()));
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnClosePreview()));
    if (flow != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SIGNAL(MapCanceled()));
    MapBaseScreen::OnLayoutLoaded();

    m_preview = nullptr;
    if (flow != nullptr)
        QMetaObject::invokeMethod(flow, "QueryInterface", Qt::DirectConnection,
                                  Q_ARG(IRoutePreviewInfo**, &m_preview));
    if (m_preview != nullptr) {
        // A reloaded layout asks again: the earlier connections must not deliver twice.
        if (auto* sender = dynamic_cast<QObject*>(m_preview))
            QObject::disconnect(sender, nullptr, this, nullptr);
        m_preview->ConnectDistance(this, SLOT(OnDistance(QString)));
        m_preview->ConnectAddInfo(this, SLOT(OnAddInfo(QString)));
        m_preview->ConnectName(this, SLOT(OnName(QString)));
        m_preview->ConnectDescription(this, SLOT(OnDescription(QString)));
    }
    QueryProviders(flow);

    auto* destIcon = findChild<CvnIcon*>(QStringLiteral("destIcon"));
    if (destIcon != nullptr)
        m_defaultDestIcon = destIcon->image();
    if (CorvanaControls::IsKeypadNavigation())
        SetWidgetVisible(this, QStringLiteral("btnGo"), false);
    // Shown by an area's preview only: over a route's it would cover the distance.
    SetWidgetVisible(this, QStringLiteral("iconArea"), false);
    UpdateRouteOptions();
    if (m_preview != nullptr && destIcon != nullptr)
        m_preview->ConnectDestIcon(this, SLOT(OnDesticon(QPixmap)), destIcon->width(), destIcon->height());
    ShowArea(m_area, m_perimeter);
}

void MapPreviewScreen::ShowGoButton(bool show)
{
    SetWidgetVisible(this, QStringLiteral("btnGo"), show && !CorvanaControls::IsKeypadNavigation());
}

void MapPreviewScreen::ResetPreview()
{
    m_area.clear();
    m_perimeter.clear();
    SetWidgetVisible(this, QStringLiteral("iconArea"), false);
    ShowGoButton(true);
}

void MapPreviewScreen::ShowArea(const QString& area, const QString& perimeter)
{
    m_area = area;
    m_perimeter = perimeter;
    if (area.isEmpty() && perimeter.isEmpty())
        return;
    ShowGoButton(false);
    SetWidgetVisible(this, QStringLiteral("iconLatLong"), false);
    SetWidgetVisible(this, QStringLiteral("addressBkg"), false);
    SetWidgetVisible(this, QStringLiteral("iconArea"), true);
    SetWidgetText(this, QStringLiteral("txtAreaValue"), area);
    SetWidgetText(this, QStringLiteral("txtPerimeterValue"), perimeter);
}

void MapPreviewScreen::UpdateRouteOptions()
{
    SetWidgetVisible(this, QStringLiteral("btnRouteOptions"), m_mapDisplayState);
    if (auto* bottom = findChild<CvnIcon*>(QStringLiteral("panelBottom")))
        bottom->setImage(QPixmap(m_mapDisplayState ? QStringLiteral(":/Bkgd/bkgd_Map_Control_Bottom.mif")
                                                   : QStringLiteral(":/Bkgd/bkgd_Map_Control_BottomLeftOnly2.mif")));
}

void MapPreviewScreen::OnDistance(QString text)
{
    if (findChild<QWidget*>(QStringLiteral("txtDistance")) == nullptr)
        return;
    SetWidgetText(this, QStringLiteral("txtDistance"), text);
    SetWidgetVisible(this, QStringLiteral("iconLatLong"), true);
}

void MapPreviewScreen::OnAddInfo(QString text)
{
    if (findChild<QWidget*>(QStringLiteral("txtAddInfo")) == nullptr)
        return;
    SetWidgetText(this, QStringLiteral("txtAddInfo"), text);
    SetWidgetVisible(this, QStringLiteral("iconLatLong"), true);
}

void MapPreviewScreen::OnDescription(QString text)
{
    if (text.isEmpty()) {
        SetWidgetVisible(this, QStringLiteral("addressBkg"), false);
        return;
    }
    SetWidgetVisible(this, QStringLiteral("addressBkg"), true);
    SetWidgetVisible(this, QStringLiteral("Description"), true);
    SetWidgetText(this, QStringLiteral("Description"), text);
}

void MapPreviewScreen::OnName(QString text)
{
    SetWidgetVisible(this, QStringLiteral("Name"), !text.isEmpty());
    SetWidgetText(this, QStringLiteral("Name"), text);
}

void MapPreviewScreen::OnDesticon(QPixmap icon)
{
    if (auto* destIcon = findChild<CvnIcon*>(QStringLiteral("destIcon"))) {
        destIcon->setImage(icon.isNull() ? m_defaultDestIcon : icon);
        destIcon->update();
    }
}

void MapPreviewScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    mapscreens::SetShownLinks(this, Owner(), mapscreens::kPanLinks, true);
    const bool state = ReadMapDisplayState();
    if (state != m_mapDisplayState) {
        m_mapDisplayState = state;
        UpdateRouteOptions();
    }
    UpdateCursorBounds();
}

void MapPreviewScreen::hideEvent(QHideEvent* event)
{
    MapBaseScreen::hideEvent(event);
    mapscreens::SetShownLinks(this, Owner(), mapscreens::kPanLinks, false);
}

void MapPreviewScreen::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Escape))
        m_keyArmed = true;
    TescaBaseScreen::keyPressEvent(event);
}

void MapPreviewScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        if (!event->isAutoRepeat() && m_keyArmed) {
            m_keyArmed = false;
            if (auto* go = findChild<QAbstractButton*>(QStringLiteral("btnGo")))
                go->click();
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        m_keyArmed = false;
    TescaBaseScreen::keyReleaseEvent(event);
}

void MapPreviewScreen::ApplyLayoutStyle()
{
    MapBaseScreen::ApplyLayoutStyle();
    SetScaleFonts();
}

// ---- Area.

MapAreaScreen::MapAreaScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent) {}

void MapAreaScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnContextMenu"), Owner(), SLOT(OnContextMenu()));
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnMapAfterMapAreaScreen()));
    MapBaseScreen::OnLayoutLoaded();
    QueryProviders(Owner());
}

void MapAreaScreen::SetShown(bool shown)
{
    mapscreens::SetShownLinks(this, Owner(), mapscreens::kPanLinks, shown);
    SetEndPanLink(this, m_view, shown);
    if (m_view == nullptr)
        return;
    if (shown)
        m_view->ConnectActiveTrackAreaPerimeterChanged(this, SLOT(OnAreaPerimeterChanged(QString, QString)));
    else
        m_view->DisconnectActiveTrackAreaPerimeterChanged(this, SLOT(OnAreaPerimeterChanged(QString, QString)));
}

void MapAreaScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    SetShown(true);
    UpdateCursorBounds();
}

void MapAreaScreen::hideEvent(QHideEvent* event)
{
    MapBaseScreen::hideEvent(event);
    SetShown(false);
}

void MapAreaScreen::OnAreaPerimeterChanged(QString area, QString perimeter)
{
    SetWidgetText(this, QStringLiteral("txtAreaValue"), area);
    SetWidgetText(this, QStringLiteral("txtPerimeterValue"), perimeter);
}

void MapAreaScreen::ApplyLayoutStyle()
{
    SetScaleFonts();
}

// ---- View.

MapViewScreen::MapViewScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent)
{
    m_quickInfoTimer = GetUiClock().CreateTimer([this] { OnQuickInfoTimer(); });
}

MapViewScreen::~MapViewScreen() = default;

void MapViewScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnContextMenu"), Owner(), SLOT(OnContextMenu()));
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SIGNAL(MapCanceled()));
    MapBaseScreen::OnLayoutLoaded();
    QueryProviders(Owner());
    SetLatLongAndGoVisible(false, false);
}

void MapViewScreen::SetShown(bool shown)
{
    mapscreens::SetShownLinks(this, Owner(), kViewLinks, shown);
    SetEndPanLink(this, m_view, shown);
}

void MapViewScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    SetShown(true);
    // The keypad cursor moves inside the map, not in an empty rectangle.
    UpdateCursorBounds();
}

void MapViewScreen::hideEvent(QHideEvent* event)
{
    m_quickInfoTimer->Stop();
    MapBaseScreen::hideEvent(event);
    SetShown(false);
}

void MapViewScreen::focusInEvent(QFocusEvent* event)
{
    (void)event;
    if (QWidget* control = findChild<CvnMapControl*>(kMapControl))
        control->setFocus();
}

void MapViewScreen::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        m_quickInfoTimer->Stop();
        if (event->key() != Qt::Key_Return)
            emit HideQuickInfo();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Escape)
            m_keyArmed = true;
    }
    TescaBaseScreen::keyPressEvent(event);
}

void MapViewScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    if (key == Qt::Key_Return) {
        if (!repeat && m_keyArmed) {
            m_keyArmed = false;
            if (findChild<BaseMapPopUp*>() != nullptr)
                emit ShowDetail();
        }
        return;
    }
    if (IsArrowKey(key)) {
        if (!repeat)
            m_quickInfoTimer->Start(kQuickInfoDelayMs);
        ShowCursorCoordinates();
        return;
    }
    if (key == Qt::Key_Escape && !repeat)
        m_keyArmed = false;
    MapBaseScreen::keyReleaseEvent(event);
}

void MapViewScreen::OnQuickInfoTimer()
{
    m_quickInfoTimer->Stop();
    QPoint cursor;
    if (m_view != nullptr && m_view->GetKeypadCursor(&cursor))
        emit ShowQuickInfo(cursor);
}

void MapViewScreen::ApplyLayoutStyle()
{
    SetScaleFonts();
}

// ---- Controls.

MapControlsScreen::MapControlsScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent) {}

const char* MapControlsScreen::DashboardPicture(int position, bool pressed)
{
    if (position < 0 || position >= static_cast<int>(kDashboardPictures.size()))
        return nullptr;
    return pressed ? kDashboardPictures[position].pressed : kDashboardPictures[position].normal;
}

void MapControlsScreen::OnLayoutLoaded()
{
    // A press anywhere on the map reaches the screen.
    if (QWidget* control = findChild<CvnMapControl*>(kMapControl))
        control->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject* flow = Owner();
    ConnectClicked(this, QStringLiteral("btnDashBoard"), flow, SLOT(OnDashBoard()));
    ConnectClicked(this, QStringLiteral("btnOneTouch"), flow, SLOT(OnOneTouch()));
    ConnectClicked(this, QStringLiteral("btnMain"), flow, SLOT(OnMainMenu()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnContextMenu()));
    // The screen outlives its layouts: once however often one loads.
    mapscreens::SetClickLink(this, flow, SLOT(OnControlsScreenClick()), true);
    MapBaseScreen::OnLayoutLoaded();
    QueryProviders(flow);
    InitCompass();
}

void MapControlsScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    ICommonSettings* settings = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &settings));
    auto* button = findChild<CvnPushButton*>(QStringLiteral("btnDashBoard"));
    if (settings == nullptr || button == nullptr)
        return;
    const int position = settings->GetDashIconPos();
    const char* normal = DashboardPicture(position, false);
    if (normal == nullptr)
        return;
    button->setNormal(QPixmap(QString::fromLatin1(normal)));
    button->setPressed(QPixmap(QString::fromLatin1(DashboardPicture(position, true))));
    button->update();
}

void MapControlsScreen::mousePressEvent(QMouseEvent* event)
{
    (void)event;
    emit clicked();
}

void MapControlsScreen::ApplyLayoutStyle()
{
    MapBaseScreen::ApplyLayoutStyle();
    SetScaleFonts();
}
