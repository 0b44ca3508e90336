#include "TideTblScreen.h"

#include "ScrollButtonsWidget.h"
#include "TideTblData.h"
#include "UIFlowMngr.h"
#include "cvnCalendarWidget.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

const QString kCalendar = QStringLiteral("Calendar");
const QString kScrollButtons = QStringLiteral("ScrollButtonsWidget");
const QString kListIcon = QStringLiteral("icon_2");

}  // namespace

TideTblScreenBase::TideTblScreenBase(UIFlowMngr* flow, QWidget* parent, QString listName, QString countName,
                                     std::function<TideTblDayItem*()> makeItem, const char* backSlot)
    : TescaBaseScreen(flow, parent, true),
      m_listName(std::move(listName)),
      m_countName(std::move(countName)),
      m_makeItem(std::move(makeItem)),
      m_backSlot(backSlot)
{
}

TideTblScreenBase::~TideTblScreenBase()
{
    // The delegate paints through this screen and its item: they go first.
    ReleaseList();
}

void TideTblScreenBase::OnLayoutLoaded()
{
    if (cvnCalendarWidget* calendar = Calendar()) {
        calendar->hide();
        calendar->setDateEditEnabled(false);
    }
    m_pItemCtrl = m_makeItem();
    m_pageInfo = std::make_unique<CScrollInfoDisp>();
    m_list = findChild<CvnVirtualList*>(m_listName);
    if (m_list != nullptr) {
        m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
        SetupScrollButtons(this, m_list);
    }
    m_pageInfo->Attach(this, QStringLiteral("txtCurPage"), m_countName, m_listName);
    QObject* flow = Owner();
    if (flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, m_backSlot);
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnContextMenuClicked()));
    }
}

void TideTblScreenBase::OnLayoutUnloading()
{
    ReleaseList();
}

void TideTblScreenBase::ReleaseList()
{
    cvnCListModel* model = Model();
    m_controller.reset();
    delete model;
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
    // Its texts and list go with the layout.
    m_pageInfo.reset();
    m_list = nullptr;
}

cvnCalendarWidget* TideTblScreenBase::Calendar() const
{
    return findChild<cvnCalendarWidget*>(kCalendar);
}

void TideTblScreenBase::SetData(int days, ITideTblData* data, int dayOffset)
{
    m_days = std::max(days, 0);
    m_data = data;
    if (m_controller != nullptr) {
        ResetModel();
        SetCurrentRow(std::clamp(dayOffset + kTableDateRow, 0, std::max(m_days - 1, 0)));
    }
    if (m_data != nullptr)
        SetWidgetText(this, QStringLiteral("labelName"), m_data->GetStationName());
}

void TideTblScreenBase::SetCurrentRow(int row)
{
    cvnCListModel* model = Model();
    if (m_list == nullptr || model == nullptr || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    m_list->setCurrentIndex(index);
    // The day goes to the top of the list, where the heading names it.
    m_list->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int TideTblScreenBase::CurrentRow() const
{
    return m_list != nullptr ? m_list->currentIndex().row() : -1;
}

int TideTblScreenBase::GetRowCount(const QModelIndex&) const
{
    return m_days;
}

int TideTblScreenBase::TopRow() const
{
    if (m_list == nullptr)
        return -1;
    const int rows = m_list->model() != nullptr ? m_list->model()->rowCount() : 0;
    if (rows == 0)
        return -1;
    QScrollBar* bar = m_list->verticalScrollBar();
    const int height = m_pItemCtrl != nullptr ? m_pItemCtrl->height() : 0;
    if (bar == nullptr || bar->maximum() <= bar->minimum() || height <= 0)
        return 0;
    return bar->value() / height;
}

void TideTblScreenBase::ShowHeading(int topRow)
{
    if (topRow == m_lastTopRow)
        return;
    const ITideTblData::SystemTime day = m_data->GetDayDate(topRow - kTableDateRow);
    SetWidgetText(this, QStringLiteral("labelName_2"), m_data->GetDateText(day));
    m_lastTopRow = topRow;
}

void TideTblScreenBase::FillItemCtrl(const QModelIndex& index, TideTblDayItem* item, const QStyleOptionViewItem&, int)
{
    if (item == nullptr || m_data == nullptr)
        return;
    ShowHeading(TopRow());
    const int dayOffset = index.row() - kTableDateRow;
    TideCurrDayRows day;
    m_data->GetDayRows(dayOffset, day);
    const ITideTblData::SystemTime date = m_data->GetDayDate(dayOffset);
    item->Fill(date, m_data->GetDateText(date), day.rows);
}

void TideTblScreenBase::ResetModel()
{
    if (m_controller != nullptr)
        m_controller->Reset();
}

void TideTblScreenBase::Refresh()
{
    m_lastTopRow = -1;
    ResetModel();
    if (m_pageInfo != nullptr)
        m_pageInfo->OnListScrolled(0);
}

bool TideTblScreenBase::IsCalendarShown() const
{
    const cvnCalendarWidget* calendar = Calendar();
    return calendar != nullptr && !calendar->isHidden();
}

void TideTblScreenBase::ShowCalendar()
{
    SetWidgetHidden(this, m_listName, true);
    SetWidgetHidden(this, kScrollButtons, true);
    SetWidgetHidden(this, kListIcon, true);
    SetWidgetHidden(this, kCalendar, false);
}

void TideTblScreenBase::ShowList()
{
    SetWidgetHidden(this, m_listName, false);
    SetWidgetHidden(this, kScrollButtons, false);
    SetWidgetHidden(this, kListIcon, false);
    SetWidgetHidden(this, kCalendar, true);
}

TideTblScreen::TideTblScreen(UIFlowMngr* flow, QWidget* parent)
    : TideTblScreenBase(
          flow, parent, QStringLiteral("lvTides"), QStringLiteral("txtNumOfTides"), [] { return new TideTblItem; },
          SLOT(OnTideTblBackClicked()))
{
}

void TideTblScreen::ReQueryList(UIFlowMngr* flow)
{
    if (flow != nullptr)
        ResetModel();
}

void TideTblScreen::OnUpdateTideTbl()
{
    Refresh();
}
