#include "AlarmClockListScreen.h"

#include "AlarmClockDetailScreen.h"
#include "AlarmClockListItem.h"
#include "CvnList.h"
#include "IAlarmClockSettings.h"
#include "ScrollButtonsWidget.h"
#include "ToolsFlowMngr.h"
#include "ToolsListItem.h"

#include <QItemSelectionModel>
#include <QListWidgetItem>
#include <QScrollBar>

AlarmClockListScreen::AlarmClockListScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

AlarmClockListScreen::~AlarmClockListScreen() = default;

void AlarmClockListScreen::InstallMakers()
{
    SetToolsScreenMaker(ToolsScreenKind::AlarmList,
                        [](QWidget* flow) -> TescaBaseScreen* { return new AlarmClockListScreen(flow, flow); });
    SetToolsScreenMaker(ToolsScreenKind::AlarmDetail,
                        [](QWidget* flow) -> TescaBaseScreen* { return new AlarmClockDetailScreen(flow, flow); });
}

CvnList* AlarmClockListScreen::List() const { return findChild<CvnList*>(QStringLiteral("listAlarmClocks")); }

void AlarmClockListScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnAlarmClockBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), owner, SLOT(OnAlarmClockContextMenu()));
    if (owner != nullptr)
        connect(this, SIGNAL(AlarmClockItemSelected(int)), owner, SLOT(OnAlarmClockItemSelected(int)),
                Qt::UniqueConnection);
    if (CvnList* list = List()) {
        connect(list, &CvnList::itemClicked, this, &AlarmClockListScreen::OnItemClicked, Qt::UniqueConnection);
        SetupScrollButtons(this, list);
        if (QScrollBar* bar = list->verticalScrollBar())
            connect(bar, &QScrollBar::valueChanged, this, &AlarmClockListScreen::OnScrollValueChanged,
                    Qt::UniqueConnection);
    }
    // A layout built again (another screen size) shows the rows it had.
    if (m_settings != nullptr)
        FillList(m_settings);
    UpdatePageLabel();
}

void AlarmClockListScreen::FillList(IAlarmClockSettings* settings)
{
    m_settings = settings;
    CvnList* list = List();
    if (list == nullptr)
        return;
    // The rows the focus may point to are about to go.
    SetFocusedWidget(nullptr);
    list->clear();
    if (m_settings == nullptr)
        return;
    for (int i = 0; i < m_settings->GetAlarmCount(); ++i) {
        AlarmClockItem* alarm = m_settings->GetAlarm(i);
        if (alarm == nullptr)
            continue;
        list->AddWidgetItem(
            new AlarmClockListItem(list, alarm->GetEnabled(), alarm->GetName().trimmed(), m_settings->GetAlarmTimeText(*alarm)));
    }
    const int selected = m_settings->GetAlarmClockSettings();
    if (selected >= 0 && selected < list->count()) {
        list->setCurrentRow(selected, QItemSelectionModel::Select | QItemSelectionModel::Current);
        if (QWidget* row = list->itemWidget(list->item(selected)))
            row->setFocus();
    }
    UpdatePageLabel();
}

void AlarmClockListScreen::UpdatePageLabel()
{
    ShowToolsListPage(this, List());
}

void AlarmClockListScreen::OnScrollValueChanged(int)
{
    UpdatePageLabel();
}

void AlarmClockListScreen::OnItemClicked(QListWidgetItem* item)
{
    CvnList* list = List();
    if (list == nullptr || item == nullptr)
        return;
    auto* row = dynamic_cast<AlarmClockListItem*>(list->itemWidget(item));
    const int index = list->row(item);
    if (row != nullptr && row->IsStateIconHit(list->GetPointPressed().x())) {
        AlarmClockItem* alarm = m_settings != nullptr ? m_settings->GetAlarm(index) : nullptr;
        if (alarm == nullptr)
            return;
        alarm->SetEnabled(!alarm->GetEnabled());
        // Saved as it stands: no edit committed, the list not sorted.
        m_settings->SetAlarmClockSettings(false);
        row->SetState(alarm->GetEnabled());
        return;
    }
    emit AlarmClockItemSelected(index);
}

void AlarmClockListScreen::changeEvent(QEvent* event)
{
    TescaBaseScreen::changeEvent(event);
}
