#include "RegularMapScreen.h"

#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnDataFieldUtility.h"
#include "CvnMapControl.h"
#include "CvnNorthUpWidget.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "CvnVerticalSpinBox.h"
#include "CvnWidget.h"
#include "IMapExtraProvider.h"
#include "IMapViewProvider.h"
#include "MapShownLinks.h"
#include "ProductConfig.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QVariant>

#include <algorithm>

namespace {

// The keypad cursor's column and its margin inside the free map area.
constexpr int kCursorX = 120;
constexpr int kCursorMargin = 9;
constexpr int kCursorLeft = 9;
constexpr int kCursorRight = 231;

using mapscreens::ShownLink;

// Made while the screen shows, broken when it hides.
const ShownLink kShownLinks[] = {
    {true, SIGNAL(MapClicked(QPoint)), true, SLOT(OnRegularScreenClick(QPoint))},
    {true, SIGNAL(PanModeStarted()), true, SLOT(OnPanMap())},
    {true, SIGNAL(PanModeStarted()), false, SLOT(OnShowLatLong())},
    {true, SIGNAL(PanModeEnded()), false, SLOT(OnHideLatLong())},
    {false, SIGNAL(OnPressBack()), true, SLOT(OnPressBack())},
    {false, SIGNAL(OnPressMenu()), true, SLOT(OnContextMenu()), Qt::DirectConnection},
    {false, SIGNAL(OnPressAction()), true, SLOT(OnDetailsClicked())},
    {false, SIGNAL(OnPressArrowKey()), true, SLOT(OnArrowKey())},
    {false, SIGNAL(KeyLongPress()), true, SLOT(OnLongPressKey())},
    {false, SIGNAL(ShowQuickInfo(QPoint)), true, SLOT(OnPanScreenClick(QPoint))},
    {false, SIGNAL(HideQuickInfo()), true, SLOT(OnHidePopups())},
    {true, SIGNAL(EditNavFields()), false, SLOT(OnEditNavFields())},
};

// Rows of the bar for a count of fields, two to a row.
int RowsFor(int count)
{
    return (std::max(count, 0) + 1) / 2;
}

}  // namespace

MapRegularScreen::MapRegularScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent)
{
    m_longPressTimer = GetUiClock().CreateTimer([this] { OnLongPressTimeout(); });
    m_quickInfoTimer = GetUiClock().CreateTimer([this] { OnQuickInfoTimeout(); });
    if (ProductConfig::GetModelKind() == 0)
        InvokeBySignature(owner, "1QueryInterface(IVehicleInfo**)", Q_ARG(IVehicleInfo**, &m_vehicle));
    // Delivers the current mode at once, which may already load the mode's layout.
    if (m_vehicle != nullptr)
        m_vehicle->ConnectVNmode(this, SLOT(CurrentVNMode(IVehicleInfo::VNmode_e)));
    if (!IsLayoutLoaded())
        LoadLayout();
    SetScaleFonts();
}

MapRegularScreen::~MapRegularScreen()
{
    if (m_vehicle != nullptr) {
        m_vehicle->DisconnectVNmode(this, SLOT(CurrentVNMode(IVehicleInfo::VNmode_e)));
        m_vehicle->DisconnectCurrentStreet(this, SLOT(CurrentStreetName(QString)));
        m_vehicle->DisconnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
    }
}

void MapRegularScreen::UnloadLayout()
{
    // The bar and its editor live in the layout's tree and go with it.
    m_bar = nullptr;
    m_editor = nullptr;
    MapBaseScreen::UnloadLayout();
}

void MapRegularScreen::LoadLayout()
{
    UnloadLayout();
    QString base = QStringLiteral("MapRegularScreen");
    if (ProductConfig::GetModelKind() == 0) {
        if (m_vnMode == IVehicleInfo::kOnRoad)
            base = QStringLiteral("MapVehicleModeScreen");
        else if (m_vnMode == IVehicleInfo::kOnRoadRoute)
            base = QStringLiteral("MapVehicleRouteScreen");
    }
    SetLayoutName(base);
    // Builds the tree and runs the base's layout-loaded hook.
    MapBaseScreen::LoadLayout();
    if (!IsLayoutLoaded())
        return;

    if (m_vehicle != nullptr) {
        ConnectVehicleTexts();
        ConnectClicked(this, QStringLiteral("button"), Owner(), SLOT(OnTurnList()));
    }

    QWidget* proxy = findChild<QWidget*>(ProxyName());
    if (proxy == nullptr)
        return;
    // The layout sets its properties on the screen, or on its root widget.
    auto layoutValue = [this, proxy](const char* name) {
        const QVariant value = property(name);
        return value.isValid() ? value : proxy->property(name);
    };
    m_editor = new CvnVerticalSpinBox(proxy);
    m_editor->move(layoutValue("NavFieldCountEditPosition").toPoint());
    m_rowHeight = layoutValue("NavFieldHeight").toInt();
    m_barBaseY = layoutValue("BaseNavFieldsY").toInt();
    m_upperSpace = layoutValue("NavFieldsUpperSpace").toInt();

    if (auto* placeholder = proxy->findChild<CvnWidget*>(QStringLiteral("dashboardBar"))) {
        auto* bar = new CvnDashboardDataFieldsBar(placeholder, m_editor, -1, nullptr);
        if (!bar->HasFields()) {
            delete bar;
            return;
        }
        m_bar = bar;
        const int horizontalMargin = layoutValue("NavFieldsHorizMargins").toInt();
        const int verticalMargin = layoutValue("NavFieldsVertMargins").toInt();
        bar->SetMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
        bar->SetSpacing(layoutValue("NavFieldsHorizSpacing").toInt(), layoutValue("NavFieldsVertSpacing").toInt());
        bar->resize(placeholder->width(), 2 * m_rowHeight);
        bar->move(placeholder->x(), m_barBaseY);
        bar->show();
        connect(bar, &CvnDashboardDataFieldsBar::changeNumberOfDataFieldsSig, this,
                &MapRegularScreen::OnChangeNumberOfDataFields);
        if (Owner() != nullptr)
            connect(bar, SIGNAL(changeDataFieldSig()), Owner(), SLOT(OnChangeDataField()));
    }

    m_stripCompassPosition = QPoint(0, layoutValue("StripCompassPositionY").toInt());
    m_stripCompassShiftedPosition = QPoint(0, layoutValue("StripCompassShiftY").toInt());
    QueryProviders(Owner());
    SetFieldsCountFrom(m_extras);
    InitCompass();
    if (m_extras != nullptr) {
        const bool viewModeOne = m_extras->IsViewModeOn();
        ShowCompass(m_extras->IsCompassShown() && !viewModeOne);
        ShowScale(!viewModeOne);
    }
    OnHideLatLong();
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("ZoomIn"), false);
        SetWidgetVisible(this, QStringLiteral("ZoomOut"), false);
    }
    proxy->show();
}

void MapRegularScreen::SetProviders(IMapViewProvider* view, IMapExtraProvider* extras, ISunMoonProvider* sunMoon,
                                    ICompassDataProvider* compass)
{
    MapBaseScreen::SetProviders(view, extras, sunMoon, compass);
    SetFieldsCountFrom(extras);
}

void MapRegularScreen::SetFieldsCountFrom(IMapExtraProvider* extras)
{
    if (extras == nullptr || m_bar == nullptr)
        return;
    // Rebuilds the fields and reports the count, which places the bar.
    m_bar->SetNumberOfFields(extras->GetNavFieldsCount());
    ApplyFieldTypes();
    extras->ConnectNavFieldsCountChanged(m_bar, SLOT(OnFieldsNumberChanged(int)));
}

void MapRegularScreen::ApplyFieldTypes()
{
    if (m_extras == nullptr || m_bar == nullptr)
        return;
    const int count = std::clamp(m_extras->GetNavFieldsCount(), 0, m_bar->Maximum());
    for (int i = 0; i < count; ++i) {
        // A slot never picked holds no type (-1): its field keeps the bar's own type rather
        // than going blank.
        const int type = m_extras->GetNavFieldType(i);
        if (type >= 0 && type <= CvnDataFieldUtility::kLastType)
            m_bar->SetFieldType(i, type);
    }
}

int MapRegularScreen::FieldRows() const
{
    if (m_extras == nullptr)
        return 0;
    // The count comes from the settings: never more rows than the bar holds.
    const int maximum = m_bar != nullptr ? m_bar->Maximum() : 4;
    return std::min(RowsFor(std::clamp(m_extras->GetNavFieldsCount(), 0, maximum)), 2);
}

void MapRegularScreen::OnChangeNumberOfDataFields(int count)
{
    if (m_bar == nullptr)
        return;
    // A count outside the bar's range (a damaged setting) shows as the nearest the bar has.
    count = std::clamp(count, 0, m_bar->Maximum());
    const int rows = std::min(RowsFor(count), 2);
    const int top = BarTop(rows);
    m_bar->resize(m_bar->width(), rows * m_rowHeight);
    m_bar->move(m_bar->x(), top);
    for (QWidget* above : {findChild<QWidget*>(QStringLiteral("widgetScale")),
                           static_cast<QWidget*>(findChild<CvnNorthUpWidget*>())}) {
        if (above != nullptr)
            above->move(above->x(), top - above->height() - m_upperSpace);
    }
    if (m_extras != nullptr)
        m_extras->SetNavFieldsCount(count);
    UpdateCursorBounds();
    ApplyFieldTypes();
}

void MapRegularScreen::UpdateCursorBounds()
{
    if (m_view == nullptr)
        return;
    m_view->SetCursorBounds(kCursorLeft, kCursorRight, FreeAreaTop() + kCursorMargin,
                                  BarTop(FieldRows()) - kCursorMargin);
    OnNorthUpChanged(m_view->GetNorthArrowAngle(), m_view->GetHeading(), m_view->IsHeadingFromGps());
}

QPoint MapRegularScreen::GetCursorPoint()
{
    return QPoint(kCursorX, (FreeAreaTop() + BarTop(FieldRows())) / 2);
}

void MapRegularScreen::OnShowLatLong()
{
    if (QWidget* bar = findChild<QWidget*>(QStringLiteral("iconLatLong")))
        bar->setVisible(true);
    UpdateCursorBounds();
}

void MapRegularScreen::OnHideLatLong()
{
    if (QWidget* bar = findChild<QWidget*>(QStringLiteral("iconLatLong")))
        bar->setVisible(false);
    UpdateCursorBounds();
}

void MapRegularScreen::CurrentStreetName(QString name)
{
    QWidget* streetBar = findChild<QWidget*>(QStringLiteral("icon"));
    auto* street = findChild<CvnTextBox*>(QStringLiteral("curStreet"));
    if (streetBar == nullptr || street == nullptr)
        return;
    if (!name.isEmpty()) {
        street->setContent(name);
        if (streetBar->isHidden())
            streetBar->show();
    } else if (!streetBar->isHidden()) {
        streetBar->hide();
    }
}

void MapRegularScreen::CurrentManeuver(IVehicleInfo::Maneuver maneuver)
{
    if (auto* text = findChild<CvnTextBox*>(QStringLiteral("curManeuver")))
        text->setContent(maneuver.text);
    if (auto* distance = findChild<CvnTextBox*>(QStringLiteral("distance")))
        distance->setContent(maneuver.distance);
    if (auto* indicator = findChild<CvnStatusIndicator*>(QStringLiteral("manIndicator")))
        indicator->setStatus(maneuver.icon);
}

void MapRegularScreen::CurrentVNMode(IVehicleInfo::VNmode_e mode)
{
    if (static_cast<int>(mode) == m_vnMode)
        return;
    m_vnMode = static_cast<int>(mode);
    LoadLayout();
}

void MapRegularScreen::ConnectVehicleTexts()
{
    if (m_vehicle == nullptr)
        return;
    m_vehicle->DisconnectCurrentStreet(this, SLOT(CurrentStreetName(QString)));
    if (findChild<CvnTextBox*>(QStringLiteral("curStreet")) != nullptr)
        m_vehicle->ConnectCurrentStreet(this, SLOT(CurrentStreetName(QString)));
    m_vehicle->DisconnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
    if (findChild<CvnTextBox*>(QStringLiteral("curManeuver")) != nullptr)
        m_vehicle->ConnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
}

void MapRegularScreen::SetSelectedFieldType(CvnDataFieldUtility::TDataType type)
{
    if (m_bar == nullptr)
        return;
    const int index = m_bar->GetSelectedFieldIndex();
    if (m_extras != nullptr)
        m_extras->SetNavFieldType(index, type);
    m_bar->ChangeSelectedFieldType(type);
}

void MapRegularScreen::ClearFieldSelection()
{
    if (m_bar != nullptr)
        m_bar->ClearSelection();
}

void MapRegularScreen::LeaveFieldEditing()
{
    m_keepFocus = false;
    FocusMapControl();
}

void MapRegularScreen::OnEditNavFields()
{
    m_keepFocus = true;
    QWidget* first = FindNextFocus(nullptr, Qt::Key_Left);
    SetFocusedWidget(first);
    if (first != nullptr)
        update();
}

void MapRegularScreen::ApplyLayoutStyle()
{
    emit languageChanged();
    SetScaleFonts();
    ApplyFieldTypes();
    MapBaseScreen::ApplyLayoutStyle();
}

void MapRegularScreen::ConnectShown(bool make)
{
    mapscreens::SetShownLinks(this, Owner(), kShownLinks, make);
}

void MapRegularScreen::showEvent(QShowEvent* event)
{
    if (m_shown)
        return;
    m_shown = true;
    MapBaseScreen::showEvent(event);
    ConnectShown(true);
    ConnectVehicleTexts();
    UpdateCursorBounds();
}

void MapRegularScreen::hideEvent(QHideEvent* event)
{
    m_shown = false;
    ConnectShown(false);
    if (m_vehicle != nullptr) {
        m_vehicle->DisconnectCurrentStreet(this, SLOT(CurrentStreetName(QString)));
        m_vehicle->DisconnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
    }
    // Stays connected to the view provider and keeps its coordinates text: not the base's hide.
    QWidget::hideEvent(event);
}

void MapRegularScreen::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    if (!repeat) {
        m_quickInfoTimer->Stop();
        emit HideQuickInfo();
    }
    if (key == Qt::Key_Return) {
        if (!repeat) {
            m_keyPressed = true;
            // Arms the base's own Return handling too, for the release while editing fields.
            MapBaseScreen::keyPressEvent(event);
            m_longPressTimer->Start(kLongPressMs);
        }
        return;
    }
    if (IsArrowKey(key)) {
        if (!repeat) {
            m_keyPressed = true;
            emit OnPressArrowKey();
        }
        return;
    }
    if (key == Qt::Key_Alt || key == Qt::Key_F1) {
        if (!repeat) {
            m_keyPressed = false;
            LeaveFieldEditing();
            emit OnPressMenu();
        }
        return;
    }
    if (key == Qt::Key_Escape && !repeat)
        m_keyPressed = true;
    MapBaseScreen::keyPressEvent(event);
}

void MapRegularScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    if (key == Qt::Key_Escape && !repeat && m_keyPressed) {
        m_keyPressed = false;
        if (m_keepFocus)
            LeaveFieldEditing();
        else
            emit OnPressBack();
        return;
    }
    if (key == Qt::Key_Return) {
        if (repeat || !m_keyPressed)
            return;
        if (m_keepFocus) {
            MapBaseScreen::keyReleaseEvent(event);
        } else {
            m_longPressTimer->Stop();
            emit OnPressAction();
        }
        m_keyPressed = false;
        return;
    }
    if (IsArrowKey(key)) {
        if (m_keepFocus) {
            MapBaseScreen::keyReleaseEvent(event);
            return;
        }
        if (!repeat)
            m_quickInfoTimer->Start(kQuickInfoDelayMs);
        ShowCursorCoordinates();
        return;
    }
    if (key == Qt::Key_Alt || key == Qt::Key_F1)
        return;
    MapBaseScreen::keyReleaseEvent(event);
}

void MapRegularScreen::OnLongPressTimeout()
{
    m_keyPressed = false;
    m_longPressTimer->Stop();
    emit KeyLongPress();
}

void MapRegularScreen::OnQuickInfoTimeout()
{
    m_quickInfoTimer->Stop();
    QPoint cursor;
    if (m_view != nullptr && m_view->GetKeypadCursor(&cursor))
        emit ShowQuickInfo(cursor);
}
