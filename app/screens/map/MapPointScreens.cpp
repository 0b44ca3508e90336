#include "MapPointScreens.h"

#include "CvnMapControl.h"
#include "CvnTextBox.h"
#include "IMapViewProvider.h"
#include "MapShownLinks.h"
#include "UiClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

using mapscreens::ShownLink;

const ShownLink kMultiPointLinks[] = {
    {true, SIGNAL(MapClicked(QPoint)), true, SLOT(OnPointScreenClick(QPoint))},
    {true, SIGNAL(MapLongPress(QPoint)), true, SLOT(OnPanScreenLongClick(QPoint))},
};

const ShownLink kPointLinks[] = {
    {true, SIGNAL(MapClicked(QPoint)), true, SLOT(OnPointScreenClick(QPoint))},
    {true, SIGNAL(MapLongPress(QPoint)), true, SLOT(OnPanScreenLongClick(QPoint))},
    {false, SIGNAL(showPin(QPoint)), true, SLOT(OnShowPin(QPoint))},
    {false, SIGNAL(showPopupInfo()), true, SLOT(OnShowQuickInfo())},
    {false, SIGNAL(hidePopupInfo()), true, SLOT(OnHidePopups())},
};

void ConnectPointButtons(QWidget* screen, QObject* flow)
{
    TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnOK"), flow, SLOT(OnAddMultiPointsConfirm()));
    TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), flow, SLOT(OnAddMultiPointsCancel()));
}

}  // namespace

// ---- Pan.

MapPanScreen::MapPanScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent) {}

void MapPanScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnContextMenu"), Owner(), SLOT(OnContextMenu()));
    // The pan layout has no big Go button; a layout that brings one gets it wired.
    if (findChild<QWidget*>(QStringLiteral("btnBigGo")) != nullptr)
        ConnectClicked(this, QStringLiteral("btnBigGo"), Owner(), SLOT(OnPopUpGoClicked()));
    MapBaseScreen::OnLayoutLoaded();
    QueryProviders(Owner());
    SetLatLongAndGoVisible(false, false);
}

void MapPanScreen::SetShown(bool shown)
{
    mapscreens::SetShownLinks(this, Owner(), mapscreens::kPanLinks, shown);
    QWidget* back = findChild<QWidget*>(QStringLiteral("btnBack"));
    if (back == nullptr)
        return;
    if (m_view != nullptr) {
        if (shown)
            m_view->ConnectEndPanMode(back, SIGNAL(clicked()));
        else
            m_view->DisconnectEndPanMode(back, SIGNAL(clicked()));
    }
    // Broken first as well: a second show must not return to the map twice.
    mapscreens::SetClickLink(back, Owner(), SLOT(OnMap()), shown);
}

void MapPanScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    SetShown(true);
}

void MapPanScreen::hideEvent(QHideEvent* event)
{
    MapBaseScreen::hideEvent(event);
    SetShown(false);
}

void MapPanScreen::ApplyLayoutStyle()
{
    if (auto* text = findChild<CvnTextBox*>(QStringLiteral("txtLatLon")))
        text->setFont(QApplication::font());
    SetScaleFonts();
}

// ---- Several points.

MapMultiPointsScreen::MapMultiPointsScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent) {}

void MapMultiPointsScreen::OnLayoutLoaded()
{
    // Not the base's step: the layout's cursor images stay and no compass size is kept.
    ConnectPointButtons(this, Owner());
    QueryProviders(Owner());
}

void MapMultiPointsScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    mapscreens::SetShownLinks(this, Owner(), kMultiPointLinks, true);
}

void MapMultiPointsScreen::hideEvent(QHideEvent* event)
{
    MapBaseScreen::hideEvent(event);
    mapscreens::SetShownLinks(this, Owner(), kMultiPointLinks, false);
}

void MapMultiPointsScreen::ApplyLayoutStyle()
{
    SetScaleFonts();
}

// ---- One point.

MapPointScreen::MapPointScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent)
{
    SetLayoutName(QStringLiteral("MapMultiPointsScreen"));
    m_quickInfoTimer = GetUiClock().CreateTimer([this] {
        m_quickInfoTimer->Stop();
        emit showPopupInfo();
    });
}

MapPointScreen::~MapPointScreen() = default;

void MapPointScreen::OnLayoutLoaded()
{
    ConnectPointButtons(this, Owner());
    MapBaseScreen::OnLayoutLoaded();
    QueryProviders(Owner());
    SetLatLongAndGoVisible(false, false);
}

void MapPointScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    mapscreens::SetShownLinks(this, Owner(), kPointLinks, true);
    UpdateCursorBounds();
}

void MapPointScreen::hideEvent(QHideEvent* event)
{
    m_quickInfoTimer->Stop();
    MapBaseScreen::hideEvent(event);
    mapscreens::SetShownLinks(this, Owner(), kPointLinks, false);
}

void MapPointScreen::focusInEvent(QFocusEvent* event)
{
    (void)event;
    if (QWidget* control = findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")))
        control->setFocus();
}

void MapPointScreen::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        // A key ends the rest of the cursor.
        m_quickInfoTimer->Stop();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Escape)
            m_keyArmed = true;
    }
    MapBaseScreen::keyPressEvent(event);
}

void MapPointScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    if (key == Qt::Key_Return && !repeat && m_keyArmed) {
        m_quickInfoTimer->Stop();
        m_keyArmed = false;
        if (auto* ok = findChild<QAbstractButton*>(QStringLiteral("btnOK")))
            ok->click();
        return;
    }
    if (key == Qt::Key_Return)
        return;
    if (IsArrowKey(key)) {
        // The flow asks for the quick information once the cursor rests.
        if (!repeat)
            m_quickInfoTimer->Start(kQuickInfoDelayMs);
        ShowCursorCoordinates();
        return;
    }
    if (key == Qt::Key_Escape && !repeat)
        m_keyArmed = false;
    MapBaseScreen::keyReleaseEvent(event);
}
