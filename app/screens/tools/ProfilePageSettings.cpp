#include "ProfilePageSettings.h"

#include "CvnIcon.h"
#include "IProfileSettings.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QPixmap>
#include <QScrollArea>

void ProfileSettingsGuard::Set(IProfileSettings* settings)
{
    m_settings = settings;
    m_object = KeepSettingsObject(settings);
    m_guarded = m_object != nullptr;
}

IProfileSettings* ProfileSettingsGuard::Query(QObject* provider)
{
    IProfileSettings* found = nullptr;
    InvokeBySignature(provider, "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &found));
    Set(found);
    return found;
}

IProfileSettings* ProfileSettingsGuard::Get() const
{
    return m_guarded && m_object.isNull() ? nullptr : m_settings;
}

void ProfileSettingsGuard::Write(void (IProfileSettings::*setter)(int), int index) const
{
    if (IProfileSettings* settings = Get())
        (settings->*setter)(index);
}

void ShowProfileIcon(QWidget* page, IProfileSettings* settings)
{
    if (auto* icon = page->findChild<CvnIcon*>(QStringLiteral("iconProfile")))
        icon->setImage(QPixmap(settings->GetProfileIcon()));
}

void ConnectComboRows(QWidget* page, std::span<const ProfileComboRow> rows)
{
    for (const ProfileComboRow& row : rows) {
        if (page->findChild<QComboBox*>(QLatin1String(row.combo)) != nullptr)
            TescaBaseScreen::ConnectWidget(page, QLatin1String(row.combo), SIGNAL(activated(int)), page, row.slot);
    }
}

void FillComboRow(QWidget* page, IProfileSettings* settings, std::span<const ProfileComboRow> rows, int key)
{
    if (settings == nullptr)
        return;
    for (const ProfileComboRow& row : rows) {
        if (row.key != key)
            continue;
        if (auto* combo = page->findChild<QComboBox*>(QLatin1String(row.combo)))
            FillComboBox(combo, (settings->*row.names)(), (settings->*row.value)());
        return;
    }
}

void FillProfileRows(QWidget* page, IProfileSettings* settings, int keyGroup, std::span<const ProfileComboRow> rows)
{
    if (settings == nullptr)
        return;
    ShowProfileIcon(page, settings);
    for (int key : settings->GetKeyGroup(keyGroup))
        FillComboRow(page, settings, rows, key);
}

void FillAllComboRows(QWidget* page, IProfileSettings* settings, std::span<const ProfileComboRow> rows)
{
    if (settings == nullptr)
        return;
    for (const ProfileComboRow& row : rows) {
        if (auto* combo = page->findChild<QComboBox*>(QLatin1String(row.combo)))
            FillComboBox(combo, (settings->*row.names)(), (settings->*row.value)());
    }
}

ProfileKeyGroupPage::ProfileKeyGroupPage(QObject* ownerFlow, QWidget* parent, int keyGroup,
                                         std::span<const ProfileComboRow> rows)
    : TescaBaseScreen(ownerFlow, parent, true), m_keyGroup(keyGroup), m_rows(rows)
{
    qRegisterMetaType<IProfileSettings**>("IProfileSettings**");
}

bool ProfileKeyGroupPage::Refresh(QObject* provider)
{
    m_settings.Query(provider);
    UpdateAll();
    return Settings() != nullptr;
}

void ProfileKeyGroupPage::UpdateCombo(int key) { FillComboRow(this, Settings(), m_rows, key); }

void ProfileKeyGroupPage::ConnectBackAndRows(const char* backSlot)
{
    if (auto* area = findChild<QScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, area);
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), backSlot);
    ConnectComboRows(this, m_rows);
}

void ProfileKeyGroupPage::ConnectMenuAndShow()
{
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (Owner() != nullptr)
        connect(this, SIGNAL(ResetDefaults(QVector<int>,int)), Owner(), SLOT(OnResetDefaults(QVector<int>,int)),
                Qt::UniqueConnection);
    Refresh(Owner());
}

bool ProfileKeyGroupPage::UpdateAll()
{
    IProfileSettings* settings = Settings();
    if (settings == nullptr)
        return false;
    FillProfileRows(this, settings, m_keyGroup, m_rows);
    settings->ConnectProfileSettingsChanged(this, SLOT(OnProfileSettingsChanged(int)));
    return true;
}
