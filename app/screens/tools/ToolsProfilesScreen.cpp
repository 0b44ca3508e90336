#include "ToolsProfilesScreen.h"

#include "CvnList.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "ProfileEditScreen.h"
#include "ProfileListItem.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "ToolsFlowMngr.h"
#include "ToolsListItem.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QListWidgetItem>
#include <QPixmap>
#include <QScrollBar>

namespace {

// GetKeyGroup's group of every reset group together.
constexpr int kAllResetGroups = 6;

ProfileListItem* RowWidget(CvnList* list, int row)
{
    if (list == nullptr || row < 0 || row >= list->count())
        return nullptr;
    return dynamic_cast<ProfileListItem*>(list->itemWidget(list->item(row)));
}

}  // namespace

ToolsProfilesScreen::ToolsProfilesScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_owner(owner)
{
}

ToolsProfilesScreen::~ToolsProfilesScreen() = default;

void ToolsProfilesScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::Profiles,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ToolsProfilesScreen(flow, flow); });
}

void InstallProfileScreenMakers()
{
    ToolsProfilesScreen::InstallMaker();
    ProfileEditScreen::InstallMaker();
}

CvnList* ToolsProfilesScreen::List() const { return findChild<CvnList*>(QStringLiteral("listProfiles")); }

void ToolsProfilesScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), m_owner, SLOT(OnProfilesBackClicked()));
    ConnectWidget(this, QStringLiteral("listProfiles"), SIGNAL(itemClicked(QListWidgetItem*)), this,
                  SLOT(OnItemClicked(QListWidgetItem*)));
    if (m_owner != nullptr) {
        // A rebuilt layout must not double the screen's own links.
        connect(this, SIGNAL(ProfileItemSelected(int)), m_owner, SLOT(OnProfileEditClicked(int)), Qt::UniqueConnection);
        connect(this, SIGNAL(ProfileItemActivated(int)), m_owner, SLOT(OnProfileSelected(int)), Qt::UniqueConnection);
        connect(this, SIGNAL(ResetDefaults(QVector<int>, int)), m_owner, SLOT(OnResetDefaults(QVector<int>, int)),
                Qt::UniqueConnection);
    }
    if (CvnList* list = List()) {
        SetupScrollButtons(this, list);
        if (QScrollBar* bar = list->verticalScrollBar()) {
            connect(bar, &QScrollBar::valueChanged, this, &ToolsProfilesScreen::OnScrollValueChanged);
            UpdatePageCounter();
        }
    }
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (auto* toolBar = findChild<QWidget*>(QStringLiteral("btnToolBar"))) {
        connect(toolBar, SIGNAL(clicked()), this, SIGNAL(dashboardMenu()));
        toolBar->hide();
    }
    if (m_dashboardMode)
        ApplyDashboardWidgets();
    ICommonSettings* settings = nullptr;
    if (InvokeBySignature(m_owner, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &settings)) &&
        settings != nullptr)
        Fill(settings);
}

void ToolsProfilesScreen::Fill(ICommonSettings* settings)
{
    if (settings == nullptr)
        return;
    const QStringList names = settings->GetProfileNames();
    const QStringList icons = settings->GetProfileIcons();
    SetWidgetText(this, QStringLiteral("labelNumber"), QStringLiteral("%1").arg(names.size()));
    CvnList* list = List();
    if (list != nullptr) {
        // The rows the focus may point to are about to go.
        SetFocusedWidget(nullptr);
        list->clear();
    }
    settings->SetSelectedProfile(0);
    const int active = settings->GetActiveProfile();
    m_activeRow = QPersistentModelIndex();
    for (int i = 0; list != nullptr && i < names.size(); ++i) {
        auto* row = new ProfileListItem(list, names.at(i), i < icons.size() ? icons.at(i) : QString(), i == active);
        const QModelIndex index = list->AddWidgetItem(row);
        if (i == active)
            m_activeRow = index;
    }
    m_profileCount = list != nullptr ? list->count() : 0;
    UpdatePageCounter();
}

void ToolsProfilesScreen::SetRowName(int row, const QString& name)
{
    if (ProfileListItem* item = RowWidget(List(), row))
        item->SetName(name);
}

void ToolsProfilesScreen::UpdatePageCounter()
{
    ShowToolsListPage(this, List());
}

void ToolsProfilesScreen::OnScrollValueChanged(int)
{
    UpdatePageCounter();
}

void ToolsProfilesScreen::OnItemClicked(QListWidgetItem* pItem)
{
    CvnList* list = List();
    if (list == nullptr || pItem == nullptr)
        return;
    const int row = list->row(pItem);
    if (!list->IsLeftSidePressed()) {
        emit ProfileItemSelected(row);
        return;
    }
    emit ProfileItemActivated(row);
    if (ProfileListItem* previous = RowWidget(list, m_activeRow.isValid() ? m_activeRow.row() : -1)) {
        previous->SetActive(false);
        previous->repaint();
    }
    if (ProfileListItem* clicked = RowWidget(list, row)) {
        clicked->SetActive(true);
        clicked->repaint();
    }
    m_activeRow = list->model()->index(row, 0);
}

void ToolsProfilesScreen::OnViewDetails()
{
    CvnList* list = List();
    // Without a current row (touch use never sets one) there is no profile to open.
    if (list == nullptr || list->currentRow() < 0 || list->currentRow() >= list->count())
        return;
    emit ProfileItemSelected(list->currentRow());
}

void ToolsProfilesScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right && !event->isAutoRepeat()) {
        OnViewDetails();
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

void ToolsProfilesScreen::OnContextMenu()
{
    auto* ownerWidget = qobject_cast<QWidget*>(m_owner);
    auto* menu = new TescaContextMenu(ownerWidget != nullptr ? ownerWidget : this);
    if (m_dashboardMode)
        menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_View-Dashboard.mif")), tr("Switch Dashboard"), this,
                      "1OnShowDashboardCarousel()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Edit Na Fields.mif")), tr("View Details"), this,
                  "1OnViewDetails()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Reset All.mif")), tr("Reset All"), this,
                  "1OnResetAllClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void ToolsProfilesScreen::OnShowDashboardCarousel()
{
    emit ShowDashboardCarousel();
}

void ToolsProfilesScreen::OnResetAllClicked()
{
    IProfileSettings* profile = nullptr;
    if (m_owner == nullptr ||
        !QMetaObject::invokeMethod(m_owner, "QueryInterface", Qt::DirectConnection, Q_ARG(IProfileSettings**, &profile)) ||
        profile == nullptr)
        return;
    const QVector<int> keys = profile->GetKeyGroup(kAllResetGroups);
    for (int i = 0; i < m_profileCount; ++i)
        emit ResetDefaults(keys, i);
}

void ToolsProfilesScreen::EnableDashboardMode()
{
    ApplyDashboardWidgets();
    if (!m_dashboardMode && m_owner != nullptr)
        connect(this, SIGNAL(destroyed()), m_owner, SLOT(close()));
    m_dashboardMode = true;
}

void ToolsProfilesScreen::ApplyDashboardWidgets()
{
    SetWidgetVisible(this, QStringLiteral("ScrollButtonsWidget"), false);
    SetWidgetVisible(this, QStringLiteral("btnToolBar"), true);
    if (auto* back = findChild<QWidget*>(QStringLiteral("btnBack"))) {
        disconnect(back, SIGNAL(clicked()), nullptr, nullptr);
        connect(back, SIGNAL(clicked()), this, SIGNAL(back()));
    }
}
