#include "ProfileEditScreen.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "TescaContextMenu.h"
#include "ToolsFlowMngr.h"
#include "ToolsListItem.h"
#include "UiHelpers.h"

#include <QListWidgetItem>
#include <QPixmap>

namespace {

// The two user profiles, the only ones whose name the user may change.
constexpr int kFirstUserProfile = 6;
constexpr int kLastUserProfile = 7;
// GetKeyGroup's group of every reset group together.
constexpr int kAllResetGroups = 6;
// The edited profile, as the owner's slots take it.
constexpr int kEditedProfile = -1;

struct GroupRow {
    const char* text;
    const char* icon;
    const char* ownerSlot;
};

const GroupRow kGroupRows[] = {
    {QT_TRANSLATE_NOOP("ProfileEditScreen", "Units"), ":/Icons/i_Units.mif", "1OnProfileEditUnitsClicked()"},
    {QT_TRANSLATE_NOOP("ProfileEditScreen", "Map Options"), ":/Icons/i_Maps.mif", "1OnProfileEditMapOptionsClicked()"},
    {QT_TRANSLATE_NOOP("ProfileEditScreen", "Track Logging"), ":/Icons/i_track_icon.mif",
     "1OnProfileEditTracksClicked()"},
    {QT_TRANSLATE_NOOP("ProfileEditScreen", "Alarms"), ":/Icons/i_Alarms.mif", "1OnProfileEditAlarmsClicked()"},
};

}  // namespace

ProfileEditScreen::ProfileEditScreen(QObject* owner)
    : TescaBaseScreen(owner, qobject_cast<QWidget*>(owner), true)
{
}

ProfileEditScreen::~ProfileEditScreen() = default;

void ProfileEditScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::ProfileEdit,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditScreen(flow); });
}

void ProfileEditScreen::SetProfileName(const QString& name)
{
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("lblProfileName")))
        label->setContent(name);
}

void ProfileEditScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (owner != nullptr) {
        // A rebuilt layout must not double the page's own links.
        connect(this, SIGNAL(ResetDefaults(QVector<int>, int)), owner, SLOT(OnResetDefaults(QVector<int>, int)),
                Qt::UniqueConnection);
        connect(this, SIGNAL(OnProfileActivated(int)), owner, SLOT(OnProfileSelected(int)), Qt::UniqueConnection);
    }
    ICommonSettings* common = nullptr;
    if (!InvokeBySignature(owner, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &common)) ||
        common == nullptr)
        return;
    IProfileSettings* profile = nullptr;
    if (!InvokeBySignature(owner, "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &profile)) ||
        profile == nullptr)
        return;
    const int edited = common->GetSelectedProfile();
    FillEntries(profile, edited >= kFirstUserProfile && edited <= kLastUserProfile);
}

void ProfileEditScreen::FillEntries(IProfileSettings* profile, bool nameEditable)
{
    auto* label = findChild<CvnTextBox*>(QStringLiteral("lblProfileName"));
    if (label != nullptr)
        label->setContent(profile->GetProfileName());
    for (const GroupRow& row : kGroupRows)
        AddEntry(tr(row.text), QLatin1String(row.icon), row.ownerSlot);
    if (nameEditable && label != nullptr) {
        label->setIsClickable(true);
        connect(label, SIGNAL(clicked()), Owner(), SLOT(OnProfileNameEdit()), Qt::UniqueConnection);
    }
    auto* icon = findChild<CvnIcon*>(QStringLiteral("iconItem"));
    if (!m_iconPath.isEmpty() && icon != nullptr)
        icon->setImage(QPixmap(m_iconPath));
}

void ProfileEditScreen::AddEntry(const QString& text, const QString& iconPath, const char* ownerSlot)
{
    auto* list = findChild<CvnList*>(QStringLiteral("listSettings"));
    if (list == nullptr)
        return;
    auto* row = new ToolsListItem(list, text, QString(), QString());
    if (row->ListButton() != nullptr && Owner() != nullptr)
        connect(row->ListButton(), SIGNAL(clicked()), Owner(), ownerSlot);
    list->AddWidgetItem(row);
    if (!iconPath.isEmpty())
        row->SetIcon(iconPath);
}

void ProfileEditScreen::OnContextMenu()
{
    auto* ownerWidget = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(ownerWidget != nullptr ? ownerWidget : this);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Checkmark.mif")), tr("Activate"), this,
                  "1OnActivateClicked()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Reset All.mif")), tr("Reset All"), this,
                  "1OnResetAllClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void ProfileEditScreen::OnActivateClicked()
{
    emit OnProfileActivated(kEditedProfile);
}

void ProfileEditScreen::OnResetAllClicked()
{
    IProfileSettings* profile = nullptr;
    if (Owner() == nullptr ||
        !QMetaObject::invokeMethod(Owner(), "QueryInterface", Qt::DirectConnection, Q_ARG(IProfileSettings**, &profile)) ||
        profile == nullptr)
        return;
    emit ResetDefaults(profile->GetKeyGroup(kAllResetGroups), kEditedProfile);
}

void ProfileEditScreen::OnItemClicked(const QModelIndex& index)
{
    auto* list = findChild<CvnList*>(QStringLiteral("listSettings"));
    if (list == nullptr)
        return;
    if (auto* row = qobject_cast<ToolsListItem*>(list->itemWidget(list->item(index.row()))))
        row->Invoke();
}
