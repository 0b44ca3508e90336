// The owner flow of the map screens under test: it answers QueryInterface(IXxx**) with the
// providers the test gives it, sends the map flow's signals on request and counts the calls of
// its slots; and the providers a map screen asks for beyond the map view, as plain doubles.
#pragma once

#include "ICompassDataProvider.h"
#include "ICommonSettings.h"
#include "IMapExtraProvider.h"
#include "IMapViewProvider.h"
#include "INearestObjectsProvider.h"
#include "IRoutePreviewInfo.h"
#include "ISunMoonProvider.h"
#include "ISystemSettings.h"
#include "IVehicleInfo.h"
#include "UiHelpers.h"
#include "cvnFakeSunCompass.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <map>
#include <string>

namespace mapscreentest {

class TestMapFlow : public QWidget {
    Q_OBJECT
public:
    explicit TestMapFlow(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    IMapViewProvider* view = nullptr;
    IMapExtraProvider* extras = nullptr;
    ISunMoonProvider* sunMoon = nullptr;
    ICompassDataProvider* compass = nullptr;
    ISystemSettings* systemSettings = nullptr;
    IVehicleInfo* vehicle = nullptr;
    INearestObjectsProvider* nearest = nullptr;
    IRoutePreviewInfo* preview = nullptr;
    ICommonSettings* commonSettings = nullptr;

    // Calls of each slot by name, and the points the point slots were given.
    std::map<std::string, int> calls;
    QList<QPoint> points;
    int Calls(const std::string& slot) const
    {
        const auto found = calls.find(slot);
        return found != calls.end() ? found->second : 0;
    }
    // Connections to one of the flow's signals ("2MapClicked(QPoint)").
    int Receivers(const char* signal) const { return receivers(signal); }

    Q_INVOKABLE void QueryInterface(IMapViewProvider** out) { *out = view; }
    Q_INVOKABLE void QueryInterface(IMapExtraProvider** out) { *out = extras; }
    Q_INVOKABLE void QueryInterface(ISunMoonProvider** out) { *out = sunMoon; }
    Q_INVOKABLE void QueryInterface(ICompassDataProvider** out) { *out = compass; }
    Q_INVOKABLE void QueryInterface(ISystemSettings** out) { *out = systemSettings; }
    Q_INVOKABLE void QueryInterface(IVehicleInfo** out) { *out = vehicle; }
    Q_INVOKABLE void QueryInterface(INearestObjectsProvider** out) { *out = nearest; }
    Q_INVOKABLE void QueryInterface(IRoutePreviewInfo** out) { *out = preview; }
    Q_INVOKABLE void QueryInterface(ICommonSettings** out) { *out = commonSettings; }

signals:
    void MapClicked(QPoint point);
    void PanModeStarted();
    void PanModeEnded();
    void EditNavFields();
    void MapLongPress(QPoint point);
    void MapCanceled();

public slots:
    void OnRegularScreenClick(QPoint point) { Count("OnRegularScreenClick", point); }
    void OnPanScreenClick(QPoint point) { Count("OnPanScreenClick", point); }
    void OnPanMap() { Count("OnPanMap"); }
    void OnPressBack() { Count("OnPressBack"); }
    void OnContextMenu() { Count("OnContextMenu"); }
    void OnDetailsClicked() { Count("OnDetailsClicked"); }
    void OnArrowKey() { Count("OnArrowKey"); }
    void OnLongPressKey() { Count("OnLongPressKey"); }
    void OnHidePopups() { Count("OnHidePopups"); }
    void OnChangeDataField() { Count("OnChangeDataField"); }
    void OnTurnList() { Count("OnTurnList"); }
    void OnTurnListBack() { Count("OnTurnListBack"); }
    void OnListItemDetailsClicked() { Count("OnListItemDetailsClicked"); }
    void OnPopUpGoClicked() { Count("OnPopUpGoClicked"); }
    void OnPanScreenLongClick(QPoint point) { Count("OnPanScreenLongClick", point); }
    void OnPointScreenClick(QPoint point) { Count("OnPointScreenClick", point); }
    void OnShowPin(QPoint point) { Count("OnShowPin", point); }
    void OnShowQuickInfo() { Count("OnShowQuickInfo"); }
    void OnMap() { Count("OnMap"); }
    void OnAddMultiPointsConfirm() { Count("OnAddMultiPointsConfirm"); }
    void OnAddMultiPointsCancel() { Count("OnAddMultiPointsCancel"); }
    void OnPreviewGoClicked() { Count("OnPreviewGoClicked"); }
    void OnRouteOptions() { Count("OnRouteOptions"); }
    void OnClosePreview() { Count("OnClosePreview"); }
    void OnMapAfterMapAreaScreen() { Count("OnMapAfterMapAreaScreen"); }
    void OnDashBoard() { Count("OnDashBoard"); }
    void OnOneTouch() { Count("OnOneTouch"); }
    void OnMainMenu() { Count("OnMainMenu"); }
    void OnControlsScreenClick() { Count("OnControlsScreenClick"); }

private:
    void Count(const std::string& slot, QPoint point = {})
    {
        ++calls[slot];
        if (!point.isNull())
            points.append(point);
    }
};

// The map extras as the settings would hold them.
class FakeMapExtras : public IMapExtraProvider {
public:
    int GetNavFieldsCount() override { return fieldCount; }
    void SetNavFieldsCount(int count) override { fieldCount = count; }
    int GetNavFieldType(int slot) override { return slot >= 0 && slot < 4 ? types[slot] : -1; }
    void SetNavFieldType(int slot, int type) override
    {
        if (slot >= 0 && slot < 4)
            types[slot] = type;
    }
    bool IsCompassShown() override { return compassShown; }
    void SetCompassShown(bool shown) override { compassShown = shown; }
    void ConnectNavFieldsCountChanged(const QObject*, const char*) override { ++countConnections; }
    bool IsViewModeOn() override { return viewModeOne; }
    void ViewModeOn() override { viewModeOne = true; }
    void ViewModeOff() override { viewModeOne = false; }
    int GetMapOrientation() override { return 0; }

    int fieldCount = 0;
    int types[4] = {0, 7, 1, 2};
    bool compassShown = true;
    bool viewModeOne = false;
    int countConnections = 0;
};

using cvnUICoreTesting::FakeCompassData;
using cvnUICoreTesting::FakeSunMoon;

// The vehicle information of the road models: the mode, street and maneuver it is told to
// send, delivered to the connected slot by its text as the real one does.
class FakeVehicleInfo : public IVehicleInfo {
public:
    bool ConnectCurrentStreet(QObject* receiver, const char* slot) override { return Join(street, receiver, slot); }
    bool DisconnectCurrentStreet(QObject* receiver, const char*) override { return Leave(street, receiver); }
    bool ConnectCurrentManeuver(QObject* receiver, const char* slot) override { return Join(maneuver, receiver, slot); }
    bool DisconnectCurrentManeuver(QObject* receiver, const char*) override { return Leave(maneuver, receiver); }
    bool ConnectVNmode(QObject* receiver, const char* slot) override
    {
        Join(mode, receiver, slot);
        SendMode(currentMode);
        return true;
    }
    bool DisconnectVNmode(QObject* receiver, const char*) override { return Leave(mode, receiver); }
    const QList<Maneuver>& GetManeuverList() override { return maneuvers; }
    bool ConnectCurrentManeuverIDX(QObject*, const char*) override { return true; }
    bool DisconnectCurrentManeuverIDX(QObject*, const char*) override { return true; }

    void SendMode(VNmode_e value)
    {
        currentMode = value;
        if (mode.receiver != nullptr)
            InvokeBySignature(mode.receiver, mode.slot.constData(), Q_ARG(IVehicleInfo::VNmode_e, value));
    }
    void SendStreet(const QString& text)
    {
        if (street.receiver != nullptr)
            InvokeBySignature(street.receiver, street.slot.constData(), Q_ARG(QString, text));
    }
    void SendManeuver(const Maneuver& value)
    {
        if (maneuver.receiver != nullptr)
            InvokeBySignature(maneuver.receiver, maneuver.slot.constData(), Q_ARG(IVehicleInfo::Maneuver, value));
    }
    bool StreetConnected() const { return street.receiver != nullptr; }
    bool ManeuverConnected() const { return maneuver.receiver != nullptr; }

    VNmode_e currentMode = kOffRoad;
    QList<Maneuver> maneuvers;

private:
    struct Link {
        QObject* receiver = nullptr;
        QByteArray slot;
    };
    static bool Join(Link& link, QObject* receiver, const char* slot)
    {
        link.receiver = receiver;
        link.slot = slot;
        return true;
    }
    static bool Leave(Link& link, QObject* receiver)
    {
        if (link.receiver == receiver)
            link = Link();
        return true;
    }
    Link street, maneuver, mode;
};

}  // namespace mapscreentest
