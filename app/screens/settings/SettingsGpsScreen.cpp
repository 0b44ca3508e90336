#include "SettingsGpsScreen.h"

#include "CorvanaControls.h"
#include "ICommonSettings.h"
#include "ISystemSettings.h"
#include "IUnitFormatter.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnCoordDataProvider.h"
#include "cvnCoordEntryWidget.h"

#include <QComboBox>
#include <QKeyEvent>

namespace {

constexpr const char* kSetPositionGroup[] = {"lblSetGpsPos", "btnFromMap", "btnCoordinates"};
constexpr const char* kPositionGroup[] = {"PrimaryCoordLabel", "PrimaryCoord", "PrimaryDatumLabel", "PrimaryDatum",
                                          "PrimaryCoordEW"};
// The keypad's focus cycle, Down forward.
constexpr const char* kFocusCycle[] = {"comboGpsOnOff", "btnFromMap", "btnCoordinates"};

}  // namespace

SettingsGpsScreen::SettingsGpsScreen(QObject* ownerFlow, QWidget* parent, ISystemSettings* systemSettings,
                                     ICommonSettings* commonSettings, IUnitFormatter* unitFormatter)
    : TescaBaseScreen(ownerFlow, parent, true), settings(systemSettings), common(commonSettings), formatter(unitFormatter)
{
}

void SettingsGpsScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner()) {
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnGpsBackClicked()));
        ConnectWidget(this, QStringLiteral("btnFromMap"), SIGNAL(clicked()), flow, SLOT(OnGetPointFromMap()));
        ConnectWidget(this, QStringLiteral("btnCoordinates"), SIGNAL(clicked()), flow, SLOT(OnGetPointFromKbd()));
    }
    ConnectWidget(this, QStringLiteral("comboGpsOnOff"), SIGNAL(activated(int)), this, SLOT(OnSelectedGpsOnOff(int)));
    Refresh();
}

void SettingsGpsScreen::SetGroupsVisible(bool setPosition, bool position)
{
    for (const char* name : kSetPositionGroup)
        SetWidgetVisible(this, QLatin1String(name), setPosition);
    for (const char* name : kPositionGroup)
        SetWidgetVisible(this, QLatin1String(name), position);
}

void SettingsGpsScreen::Refresh()
{
    if (!IsLayoutLoaded() || settings == nullptr)
        return;
    const int gps = settings->GetGpsOnOff();
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboGpsOnOff")), settings->GetGpsOnOffNames(), gps);
    if (gps == kGpsOff)
        ShowPosition(false, 0, 0);
    else
        SetGroupsVisible(false, false);
}

void SettingsGpsScreen::OnSelectedGpsOnOff(int index)
{
    if (settings == nullptr)
        return;
    settings->SetGpsOnOff(index);
    if (index == kGpsOff) {
        for (const char* name : kSetPositionGroup)
            SetWidgetVisible(this, QLatin1String(name), true);
        ShowPosition(false, 0, 0);
    } else {
        SetGroupsVisible(false, false);
    }
}

void SettingsGpsScreen::ShowPosition(bool store, double latitude, double longitude)
{
    if (settings == nullptr)
        return;
    if (!store) {
        latitude = settings->GetLastSetLatitude();
        longitude = settings->GetLastSetLongitude();
    }
    QString system;
    QString datum;
    QString first;
    QString second;
    QString zone;
    QString line;
    if (auto* full = dynamic_cast<UnitFormatter*>(formatter)) {
        int zoneIndex = 0;
        full->FormatCoordinates(latitude, longitude, system, datum, first, second, zone, zoneIndex, true);
        line = full->FormatCoordinatesLine(latitude, longitude, true);
    } else if (formatter != nullptr) {
        formatter->FormatCoordinatesParts(latitude, longitude, first, second, zone, true);
        line = QStringList{zone, first, second}.join(QLatin1Char(' ')).trimmed();
    }
    if (store) {
        settings->SetLastSetLatitude(latitude);
        settings->SetLastSetLongitude(longitude);
        settings->SetLastSetZone(zone);
    }
    SetWidgetText(this, QStringLiteral("PrimaryDatum"), datum);
    SetWidgetText(this, QStringLiteral("PrimaryCoord"), line);
    if (auto* entry = findChild<cvnCoordEntryWidget*>(QStringLiteral("PrimaryCoordEW")); entry && common) {
        cvnCoordDataProvider provider;
        provider.SetUnitFormatter(formatter);
        const int coordSystem = common->GetPrimaryCoordinateSystem();
        const int format = provider.GetShownFormatIndex(coordSystem, common->GetPrimaryZone());
        entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
        entry->setCoords(provider.GetEntryFields(first, second, zone, format, coordSystem, common->GetPrimaryAccuracy()));
    }
    for (const char* name : kPositionGroup)
        SetWidgetVisible(this, QLatin1String(name), true);
}

void SettingsGpsScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    auto* fromMap = findChild<QWidget*>(QStringLiteral("btnFromMap"));
    QWidget* focus = FocusedWidget();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && focus != nullptr && fromMap != nullptr && fromMap->isVisible()) {
        int at = -1;
        for (int i = 0; i < 3; ++i) {
            if (focus->objectName() == QLatin1String(kFocusCycle[i]))
                at = i;
        }
        const int next = at < 0 ? 0 : (at + (key == Qt::Key_Down ? 1 : 2)) % 3;
        if (auto* target = findChild<QWidget*>(QLatin1String(kFocusCycle[next]))) {
            SetFocusedWidget(target);
            target->setFocus();
        }
        event->accept();
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
