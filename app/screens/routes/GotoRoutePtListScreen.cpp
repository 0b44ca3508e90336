#include "GotoRoutePtListScreen.h"

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "RouteScreenParts.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMetaType>
#include <QMouseEvent>

#include <algorithm>

namespace {

const QString kList = QStringLiteral("lstPoints");
const QString kGo = QStringLiteral("btnGo");

using RouteScreen::SetShown;
using RouteScreen::SetText;

}  // namespace

// ---- the row -------------------------------------------------------------------------------------

GotoRoutePtListItem::GotoRoutePtListItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("GotoRoutePtListItem"));
    LoadLayout();
}

void GotoRoutePtListItem::Fill(const GotoRouteLinks::IRoutePointPtr& point, bool current)
{
    SetText(this, "textName", point != nullptr ? point->GetName() : QString());
    SetText(this, "textDistance", point != nullptr ? point->GetDistanceText() : QString());
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("icon"))) {
        // Without a symbol of its own the row keeps the layout's route picture.
        if (point != nullptr) {
            const QPixmap symbol = point->GetIcon(GotoRoutePtListScreen::kIconSize, GotoRoutePtListScreen::kIconSize);
            if (!symbol.isNull())
                icon->setImage(symbol);
        }
        icon->update();
    }
    SetShown(this, QStringLiteral("iconCurrPtFlag"), point != nullptr && current);
    SetShown(this, kGo, point != nullptr && !current);
}

void GotoRoutePtListItem::SetButtonState(QStyle::State state)
{
    if (auto* button = findChild<CvnPushButton*>(QStringLiteral("GotoRoutePtListItemCtrl")))
        button->SetState(state);
}

void GotoRoutePtListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

// ---- the screen ----------------------------------------------------------------------------------

GotoRoutePtListScreen::GotoRoutePtListScreen(UIFlowMngr* flow, QWidget* parent) : TescaBaseScreen(flow, parent, true)
{
    qRegisterMetaType<IGotoRoutePtListProvider**>("IGotoRoutePtListProvider**");
}

GotoRoutePtListScreen::~GotoRoutePtListScreen()
{
    // The delegate paints through this screen and its row: they go before the widgets.
    ReleaseList();
}

GotoRoutePtListItem* GotoRoutePtListScreen::MakeRow()
{
    return new GotoRoutePtListItem();
}

void GotoRoutePtListScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    // The layout may have no back key: Escape is the way back then.
    if (findChild<QWidget*>(QStringLiteral("btnBack")) != nullptr)
        ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(sigBack()));
    // The screen outlives its layout: one connection to the flow however often it is loaded.
    if (flow != nullptr)
        connect(this, SIGNAL(sigBack()), flow, SLOT(OnBack()), Qt::UniqueConnection);
    ReInit(qobject_cast<UIFlowMngr*>(flow));
    m_list = findChild<CvnVirtualList*>(kList);
    if (m_list == nullptr)
        return;
    m_pItemCtrl = MakeRow();
    m_pItemCtrl->hide();
    m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
    m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
    m_buttons->AddButton(kGo, m_pItemCtrl);
    m_controller->AttachButtons(m_buttons.get());
    connect(m_buttons.get(), SIGNAL(clicked(int, QString)), this, SLOT(OnItemButtonPressed(int, QString)));
    connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnItemClicked(QModelIndex)),
            Qt::UniqueConnection);
    if (flow != nullptr)
        connect(this, SIGNAL(sigGotoPoint(int)), flow, SLOT(OnGotoPoint(int)), Qt::UniqueConnection);
    if (m_provider != nullptr)
        m_controller->SetCurrentRow(m_provider->GetCurrentPointIndex());
    m_list->setFocus();
    SetupScrollButtons(this, m_list);
    m_pageInfo = std::make_unique<CScrollInfoDisp>();
    m_pageInfo->Attach(this, QStringLiteral("txtCurPage"), QStringLiteral("txtNumOfPoints"), kList);
    m_pageInfo->OnListScrolled(0);
}

void GotoRoutePtListScreen::OnLayoutUnloading()
{
    ReleaseList();
}

void GotoRoutePtListScreen::ReleaseList()
{
    m_pageInfo.reset();
    RouteScreen::ReleaseRows(m_controller, m_buttons, m_pItemCtrl);
    m_list = nullptr;
}

void GotoRoutePtListScreen::ReInit(UIFlowMngr* flow)
{
    IGotoRoutePtListProvider* provider = nullptr;
    const bool answered = flow != nullptr && InvokeBySignature(flow, "1QueryInterface(IGotoRoutePtListProvider**)",
                                                               Q_ARG(IGotoRoutePtListProvider**, &provider));
    m_provider = answered ? provider : nullptr;
    // A provider's count is bounded only by the route; a negative one lists nothing.
    m_rows = m_provider != nullptr ? std::max(m_provider->GetPointCount(), 0) : 0;
    if (m_controller != nullptr)
        m_controller->Reset();
}

int GotoRoutePtListScreen::GetRowCount(const QModelIndex&) const
{
    return m_rows;
}

void GotoRoutePtListScreen::FillItemCtrl(const QModelIndex& index, GotoRoutePtListItem* widget,
                                         const QStyleOptionViewItem& option, int flags)
{
    if (widget == nullptr)
        return;
    const int row = index.row();
    if (m_provider != nullptr)
        widget->Fill(m_provider->GetPoint(row), row == m_provider->GetCurrentPointIndex());
    else
        widget->Fill(nullptr, false);
    if ((flags & 1) != 0)
        widget->SetButtonState(option.state);
}

void GotoRoutePtListScreen::OnItemClicked(const QModelIndex&) {}

void GotoRoutePtListScreen::OnItemButtonPressed(int row, const QString&)
{
    // The current target has no Go key; a press that still reaches here changes nothing.
    if (m_provider == nullptr || row < 0 || row >= m_rows || row == m_provider->GetCurrentPointIndex())
        return;
    emit sigGotoPoint(row);
}

void GotoRoutePtListScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        ClearPendingKey();
        emit sigBack();
        return;
    case Qt::Key_Right:
        // Also for the current target, which then stays the target.
        if (m_list != nullptr && m_list->currentIndex().isValid())
            emit sigGotoPoint(m_list->currentIndex().row());
        return;
    default:
        TescaBaseScreen::keyReleaseEvent(event);
    }
}
