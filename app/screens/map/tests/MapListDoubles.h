// The doubles of the map flow's lists: the vehicle information along a route; the least
// point-of-interest row over that row's layout, which keeps every record it was given, and a
// scripted nearest-objects provider whose picks are new lists of new objects, the replaced ones
// gone, as the real provider's are.
#pragma once

#include "AppScreen.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "INearestObjectsProvider.h"
#include "MapScreenTestFlow.h"
#include "POIListItemData.h"
#include "UiHelpers.h"

#include <QByteArray>
#include <QColor>
#include <QList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace mapscreentest {

// The vehicle information along a route: also the index of the next maneuver, delivered at
// once on connection as the real one does.
class RouteVehicle : public FakeVehicleInfo {
public:
    bool ConnectCurrentManeuverIDX(QObject* receiver, const char* slot) override
    {
        indexReceiver = receiver;
        indexSlot = slot;
        SendIndex(index);
        return true;
    }
    bool DisconnectCurrentManeuverIDX(QObject* receiver, const char*) override
    {
        if (indexReceiver == receiver)
            indexReceiver = nullptr;
        return true;
    }
    void SendIndex(int value)
    {
        index = value;
        if (indexReceiver != nullptr)
            InvokeBySignature(indexReceiver, indexSlot.constData(), Q_ARG(int, value));
    }

    int index = 0;
    QObject* indexReceiver = nullptr;
    QByteArray indexSlot;
};

// The point-of-interest row as far as the lists use it, over that row's layout.
class TestPoiRow : public AppScreen, public IPOIListItemRow {
public:
    template <typename T>
    T* Child(const char* name) const
    {
        return findChild<T*>(QLatin1String(name));
    }

    TestPoiRow()
    {
        SetLayoutName(QStringLiteral("POIListItem"));
        LoadLayout();
        resize(226, 53);
    }
    QWidget* Widget() override { return this; }
    void SetData(const POIListItemData& data, bool full) override
    {
        filled.push_back(data);
        if (full) {
            SetText("textName", data.name);
            SetText("textDistance", data.distance);
            SetText("txtElevation", data.elevation);
            if (auto* icon = Child<CvnIcon>("ItemIcon"))
                icon->setImage(data.icon);
        }
        auto* indicator = Child<CvnStatusIndicator>("statDirection");
        auto* text = Child<CvnTextBox>("textDirection");
        if (auto* go = Child<QWidget>("btnGo"))
            go->setVisible(!data.hideDirection);
        if (indicator != nullptr && text != nullptr) {
            indicator->setVisible(!data.hideDirection && data.useIndicator);
            text->setVisible(!data.hideDirection && !data.useIndicator);
            indicator->setStatus(data.directionState);
            text->setContent(data.directionText);
        }
    }
    void SetButtonState(QStyle::State state) override
    {
        if (auto* button = Child<CvnPushButton>("POIListItemPB"))
            button->SetState(state);
    }

    std::vector<POIListItemData> filled;

private:
    void SetText(const char* name, const QString& value)
    {
        if (auto* box = Child<CvnTextBox>(name))
            box->setContent(value);
    }
};

class ScriptedObject : public INearestObject {
public:
    ScriptedObject(QString name, int sector) : name(std::move(name)), sector(sector) {}
    QString GetName() override { return name; }
    QPixmap GetIcon(QSize size) override
    {
        QPixmap icon(size);
        icon.fill(QColor::fromHsv(sector * 45, 200, 220));
        return icon;
    }
    void Select() override { ++selected; }
    QString GetDistanceText() override { return QStringLiteral("%1 ft").arg(100 * (sector + 1)); }
    int GetBearingSector() override { return sector; }

    QString name;
    int sector;
    int selected = 0;
};

// The objects around the cursor; a refresh picks nextCount objects.
class ScriptedNearest : public INearestObjectsProvider {
public:
    QList<INearestObject*>* GetNearestObjects(int filter) override
    {
        filters.push_back(filter);
        return list.get();
    }
    void SetListMode(int) override {}
    void Refresh() override
    {
        ++refreshes;
        Pick(nextCount);
    }
    // Count objects named "Object <n>" with the bearing sectors 0, 1, ... 7, 0 ...
    void Pick(int count)
    {
        auto fresh = std::make_unique<QList<INearestObject*>>();
        objects.clear();
        for (int n = 0; n < count; ++n) {
            objects.emplace_back(QStringLiteral("Object %1").arg(n), n % 8);
            fresh->append(&objects.back());
        }
        list = std::move(fresh);
    }
    ScriptedObject& At(int row) { return objects.at(row); }
    int Selections() const
    {
        int total = 0;
        for (const ScriptedObject& object : objects)
            total += object.selected;
        return total;
    }

    std::deque<ScriptedObject> objects;
    std::unique_ptr<QList<INearestObject*>> list = std::make_unique<QList<INearestObject*>>();
    std::vector<int> filters;
    int refreshes = 0;
    int nextCount = 0;
};

}  // namespace mapscreentest
