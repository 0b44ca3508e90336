#include "HiddenMenuScreens.h"

#include "CvnList.h"
#include "CvnListButton.h"
#include "SettingsSchema.h"
#include "ToolsListItem.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"

#include <QCoreApplication>

void AddHiddenMenuEntry(TescaBaseScreen* screen, const QString& text, const char* slot)
{
    auto* list = screen->findChild<CvnList*>(QStringLiteral("listSettings"));
    if (list == nullptr)
        return;
    auto* row = new ToolsListItem(list, text, QString(), QString());
    if (CvnListButton* button = row->ListButton(); button != nullptr && screen->Owner() != nullptr)
        QObject::connect(button, SIGNAL(clicked()), screen->Owner(), slot);
    list->AddWidgetItem(row);
}

bool IsHiddenRouteShown()
{
    cvnCDataItem<cvnCSettingValue> item(SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_HIDDEN_ROUTE), true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return false;
    const cvnCSettingValue value = item.Record();
    item.Unlock();
    return value.GetInt() != 0;
}

HiddenMenuScreen::HiddenMenuScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true) {}

HiddenMenuScreen::~HiddenMenuScreen() = default;

void HiddenMenuScreen::OnLayoutLoaded()
{
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnHiddenMenuBackClicked()));
    const auto tr = [](const char* text) { return QCoreApplication::translate("HiddenMenuScreen", text); };
    AddHiddenMenuEntry(this, tr("Play"), SLOT(OnPlayFileClicked()));
    AddHiddenMenuEntry(this, tr("Record"), SLOT(OnRecordFileClicked()));
    AddHiddenMenuEntry(this, tr("Route Simulation"), SLOT(OnRouteSimulationClicked()));
    AddHiddenMenuEntry(this, tr("Show/Hide Memory Status"), SLOT(OnShowMemory()));
    AddHiddenMenuEntry(this, tr("Process Manager"), SLOT(OnProcessManagerClicked()));
    AddHiddenMenuEntry(this, tr("SIRF Setting"), SLOT(OnSirfSettingClicked()));
    AddHiddenMenuEntry(this, tr("Auto Test"), SLOT(OnAutoTestClicked()));
    AddHiddenMenuEntry(this,
                       IsHiddenRouteShown() ? QStringLiteral("Hide 'Hidden' Route") : QStringLiteral("Show 'Hidden' Route"),
                       SLOT(OnHiddenRouteState()));
    AddHiddenMenuEntry(this, QStringLiteral("Fill UGDS"), SLOT(OnFillUgds()));
    AddHiddenMenuEntry(this, QStringLiteral("Short UGDS Test"), SLOT(OnShortUgdsTest()));
    AddHiddenMenuEntry(this, QStringLiteral("Large UGDS Test"), SLOT(OnLargeUgdsTest()));
}

HiddenAutoTestScreen::HiddenAutoTestScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, false)
{
}

HiddenAutoTestScreen::~HiddenAutoTestScreen() = default;

void HiddenAutoTestScreen::OnLayoutLoaded()
{
    if (Owner() != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnAutoTestBackClicked()));
    const auto tr = [](const char* text) { return QCoreApplication::translate("HiddenAutoTestScreen", text); };
    AddHiddenMenuEntry(this, tr("Record Macro"), SLOT(OnRecordMacroClicked()));
    AddHiddenMenuEntry(this, tr("Stop Recording"), SLOT(OnStopRecordingClicked()));
    AddHiddenMenuEntry(this, tr("Play Once"), SLOT(OnPlayOnceClicked()));
    AddHiddenMenuEntry(this, tr("Play Loop"), SLOT(OnPlayLoopClicked()));
}
