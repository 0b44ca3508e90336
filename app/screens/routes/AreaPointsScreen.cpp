#include "AreaPointsScreen.h"

#include "RouteScreenParts.h"
#include "RouteTrackFlowBoxes.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"

#include <QAbstractButton>

namespace {

using RouteTrackFlowBoxes::MenuIcon;

using RouteScreen::QueryRoute;

}  // namespace

AreaPointsScreen::AreaPointsScreen(QObject* flow, QWidget* parent) : TescaBaseScreen(flow, parent, true)
{
    qRegisterMetaType<Routes::IRouteDataPtr*>("Routes::IRouteDataPtr*");
    if (flow != nullptr) {
        connect(this, SIGNAL(AddPoint()), flow, SLOT(OnAddPoint()));
        connect(this, SIGNAL(Back()), flow, SLOT(OnBackFromPoints()));
        connect(this, SIGNAL(DeletePoint(int)), flow, SLOT(OnDeletePoint(int)));
    }
    SetLayoutName(QStringLiteral("AreaPointsScreen"));
    LoadLayout();
}

AreaPointsScreen::~AreaPointsScreen()
{
    // The delegate paints through this screen: the row machinery goes before the widgets.
    OnLayoutUnloading();
}

void AreaPointsScreen::ConnectData() { AppScreen::OnLayoutLoaded(); }
void AreaPointsScreen::DisconnectData() { AppScreen::OnLayoutUnloading(); }

void AreaPointsScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    m_list = findChild<CvnVirtualList*>(QStringLiteral("lvPoints"));
    if (m_list != nullptr) {
        m_pItemCtrl = new RoutePointItem();
        m_pItemCtrl->hide();
        m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
        m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
        for (const char* name : {"emptySpaceDel", "btnDel"})
            m_buttons->AddButton(QLatin1String(name), m_pItemCtrl);
        m_controller->AttachButtons(m_buttons.get());
        connect(m_buttons.get(), SIGNAL(clicked(int, QString)), this, SLOT(OnSubButtonClicked(int, QString)));
        connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnClicked(QModelIndex)),
                Qt::UniqueConnection);
        m_list->enableActionKey(false);
    }
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (flow != nullptr) {
        // Not every layout of the screen has the map key.
        if (findChild<QWidget*>(QStringLiteral("btnMap")) != nullptr)
            ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnMapFromAreaScreen()));
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnBackClick()));
    }
    Update();
}

void AreaPointsScreen::OnLayoutUnloading()
{
    RouteScreen::ReleaseRows(m_controller, m_buttons, m_pItemCtrl);
}

int AreaPointsScreen::GetRowCount(const QModelIndex&) const { return PointCount() + 1; }

void AreaPointsScreen::FillItemCtrl(const QModelIndex& index, RoutePointItem* widget,
                                    const QStyleOptionViewItem& option, int flags)
{
    if (widget == nullptr)
        return;
    const int row = index.row();
    if (row >= PointCount()) {
        widget->ShowPage(RoutePointItem::PageAdd);
    } else {
        widget->Fill(m_points->GetPoint(row));
        widget->ShowPage(RoutePointItem::PageNormal);
    }
    // Painting only: a hit test must not change the button's look.
    if ((flags & 1) != 0)
        widget->SetButtonState(option.state);
}

void AreaPointsScreen::Update()
{
    m_points.reset();
    if (const Routes::IRouteDataPtr route = QueryRoute(Owner())) {
        m_points = route->GetPoints();
        if (m_controller != nullptr)
            m_controller->Reset();
    }
    SetWidgetVisible(this, QStringLiteral("btnMap"), IsAreaComplete());
}

int AreaPointsScreen::CurrentPointRow() const
{
    const int row = m_list != nullptr ? m_list->currentIndex().row() : -1;
    return row >= 0 && row < PointCount() ? row : -1;
}

void AreaPointsScreen::OnContextMenu()
{
    QObject* flow = Owner();
    if (flow == nullptr)
        return;
    auto* menu = new TescaContextMenu(qobject_cast<QWidget*>(flow));
    const bool complete = IsAreaComplete();
    if (complete)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Save.mif"), tr("Save"), flow, "1OnSaveRoute()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_AddWaypoint.mif"), tr("Add Point..."), flow, "1OnAddPoint()", 0);
    if (complete)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PreviewOnMap.mif"), tr("Preview on Map"), flow,
                      "1OnMapFromAreaScreen()", 0);
    if (CurrentPointRow() >= 0)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDeletePoint()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Cancel.mif"), tr("Cancel"), flow, "1OnBackFromPoints()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void AreaPointsScreen::OnClicked(const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0)
        return;
    if (row >= PointCount())
        emit AddPoint();
    else
        emit PointSelected(row);
}

void AreaPointsScreen::OnDeletePoint()
{
    const int row = CurrentPointRow();
    if (row >= 0)
        emit DeletePoint(row);
}

void AreaPointsScreen::OnSubButtonClicked(int row, const QString& button)
{
    if (button == QLatin1String("emptySpaceDel") || button == QLatin1String("btnDel"))
        emit DeletePoint(row);
}
