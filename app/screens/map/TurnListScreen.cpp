#include "TurnListScreen.h"

#include "CvnList.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "UiHelpers.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

TurnListItem::TurnListItem(QWidget* parent) : AppScreen(parent)
{
    LoadLayout();
    m_button = findChild<CvnPushButton*>(QStringLiteral("TurnListItemCtrl"));
}

void TurnListItem::SetData(const QString& text, const QString& additional, int icon)
{
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("txtName")))
        name->setContent(text);
    if (auto* add = findChild<CvnTextBox*>(QStringLiteral("txtAdd"))) {
        if (additional.isEmpty()) {
            add->hide();
        } else {
            add->setContent(additional);
            add->show();
        }
    }
    if (auto* indicator = findChild<CvnStatusIndicator*>(QStringLiteral("manIndicator")))
        indicator->setStatus(icon);
}

void TurnListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

TurnListScreen::TurnListScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    if (parent != nullptr)
        InvokeBySignature(parent, "1QueryInterface(IVehicleInfo**)", Q_ARG(IVehicleInfo**, &m_vehicle));
}

TurnListScreen::~TurnListScreen()
{
    // The vehicle information outlives the screen: it must not call a screen that is gone.
    if (IsLayoutLoaded())
        OnLayoutUnloading();
}

void TurnListScreen::OnLayoutLoaded()
{
    m_list = findChild<CvnList*>(QStringLiteral("list"));
    if (m_vehicle != nullptr) {
        m_vehicle->ConnectCurrentManeuverIDX(this, SLOT(OnCurrentManeuverIDX(int)));
        m_vehicle->ConnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
        m_vehicle->ConnectVNmode(this, SLOT(CurrentVNMode(IVehicleInfo::VNmode_e)));
    }
    switchListType();
    ConnectWidget(this, QStringLiteral("list"), SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemSelected(QModelIndex)));
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnTurnListBack()));
    ConnectClicked(this, QStringLiteral("btnSortType"), this, SLOT(switchListType()));
    if (m_list != nullptr)
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &TurnListScreen::OnListScrolled);
}

void TurnListScreen::OnLayoutUnloading()
{
    m_list = nullptr;
    if (m_vehicle != nullptr) {
        m_vehicle->DisconnectCurrentManeuverIDX(this, SLOT(OnCurrentManeuverIDX(int)));
        m_vehicle->DisconnectCurrentManeuver(this, SLOT(CurrentManeuver(IVehicleInfo::Maneuver)));
        m_vehicle->DisconnectVNmode(this, SLOT(CurrentVNMode(IVehicleInfo::VNmode_e)));
    }
}

void TurnListScreen::OnItemSelected(const QModelIndex& index)
{
    emit selectItem(index.row());
}

void TurnListScreen::switchListType()
{
    m_showDistance = !m_showDistance;
    SetWidgetVisible(this, QStringLiteral("btnSortType"), true);
    // The button names the other choice.
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("lblSortType")))
        label->setContent(m_showDistance ? tr("Time") : tr("Distance"));
    ClearList();
}

void TurnListScreen::ClearList()
{
    if (m_list != nullptr)
        m_list->clear();
}

void TurnListScreen::ClearKeepingPlace()
{
    if (m_list == nullptr)
        return;
    // A second rebuild before the first reached the place keeps the first's place.
    if (m_keptScroll < 0) {
        const int value = m_list->verticalScrollBar()->value();
        m_keptScroll = value > 0 ? value : -1;
    }
    ClearList();
}

void TurnListScreen::RestorePlace(bool allBuilt)
{
    if (m_keptScroll < 0 || m_list == nullptr || m_list->count() == 0)
        return;
    int rowsHeight = 0;
    for (int row = 0; row < m_list->count(); ++row)
        rowsHeight += m_list->item(row)->sizeHint().height();
    const bool reached = rowsHeight - m_list->viewport()->height() >= m_keptScroll;
    if (!reached && !allBuilt)
        return;
    // The bar's range takes in the rows just added.
    m_list->doItemsLayout();
    QScrollBar* bar = m_list->verticalScrollBar();
    m_restoring = true;
    bar->setValue(std::min(m_keptScroll, bar->maximum()));
    m_restoring = false;
    // A list still short of the place (the new route's maneuvers come in while it is worked
    // out) shows its end and goes on towards the place as more rows come.
    if (reached)
        m_keptScroll = -1;
}

void TurnListScreen::OnCurrentManeuverIDX(int index)
{
    if (index == m_firstIndex)
        return;
    const int maneuvers = m_vehicle != nullptr ? int(m_vehicle->GetManeuverList().size()) : 0;
    if (index < 0 || index >= maneuvers)
        index = 0;
    if (index < m_firstIndex) {
        ClearKeepingPlace();
    } else if (m_list != nullptr) {
        // The rows built so far may be fewer than the maneuvers passed.
        for (int step = m_firstIndex; step < index && m_list->count() > 0; ++step) {
            QListWidgetItem* item = m_list->item(0);
            QPointer<QWidget> row = m_list->itemWidget(item);
            delete m_list->takeItem(0);
            delete row.data();
        }
    }
    m_firstIndex = index;
    update();
}

void TurnListScreen::CurrentManeuver(IVehicleInfo::Maneuver maneuver)
{
    m_current = maneuver;
    update();
}

void TurnListScreen::CurrentVNMode(IVehicleInfo::VNmode_e)
{
    ClearKeepingPlace();
    update();
}

void TurnListScreen::OnListScrolled(int value)
{
    // A reader who scrolls while the rows come back chooses the place themselves.
    if (m_keptScroll >= 0 && value != 0 && !m_restoring)
        m_keptScroll = -1;
    ShowPage();
}

void TurnListScreen::ShowPage()
{
    if (m_list == nullptr)
        return;
    int page = 1;
    int pages = 1;
    m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}

void TurnListScreen::paintEvent(QPaintEvent* event)
{
    TescaBaseScreen::paintEvent(event);
    if (m_list == nullptr || m_vehicle == nullptr)
        return;
    const QList<IVehicleInfo::Maneuver>& maneuvers = m_vehicle->GetManeuverList();
    int rows = m_list->count();
    if (rows < int(maneuvers.size()) - m_firstIndex) {
        const IVehicleInfo::Maneuver& next = maneuvers.at(m_firstIndex + rows);
        auto* row = new TurnListItem(m_list);
        row->SetData(next.text, m_showDistance ? next.distance : next.time, next.icon);
        m_list->AddWidgetItem(row);
        ++rows;
        // The next paint adds the next row.
        update();
    }
    RestorePlace(rows >= int(maneuvers.size()) - m_firstIndex);
    if (rows != m_rowsCounted) {
        m_rowsCounted = rows;
        ShowPage();
        SetWidgetText(this, QStringLiteral("txtNumOfAddress"), QStringLiteral("%1").arg(m_list->count()));
    }
    if (m_list->count() > 0) {
        if (auto* first = m_list->itemWidget(m_list->item(0))) {
            if (auto* add = first->findChild<CvnTextBox*>(QStringLiteral("txtAdd")))
                add->setContent(m_showDistance ? m_current.distance : m_current.time);
        }
    }
}

void TurnListScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    // Opened afresh, the list starts at the next maneuver.
    m_keptScroll = -1;
    ClearList();
}
