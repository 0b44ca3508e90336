// The POI list flows and the POI detail flow as the POI screens see them: every slot the
// screens reach, counted by name and logged in order with its arguments, and the two
// QueryInterface answers (the shown map object, the common settings). A plain widget, so that
// the screens can be its children as they are the real flows'.
#pragma once

#include "PlaceSearchObjects.h"
#include "PlaceSearchQuery.h"

#include <QMetaType>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class ICommonSettings;

namespace poiscreentest {

class PoiFlowFake : public QWidget {
    Q_OBJECT
public:
    explicit PoiFlowFake(QWidget* parent = nullptr) : QWidget(parent)
    {
        qRegisterMetaType<const ns_PlaceSearch::ISearchableMapObject**>(
            "const ns_PlaceSearch::ISearchableMapObject**");
        qRegisterMetaType<ICommonSettings**>("ICommonSettings**");
        ns_PlaceSearch::RegisterPlaceSearchMetaTypes();
    }

    // What the flow answers; null answers null.
    const ns_PlaceSearch::ISearchableMapObject* object = nullptr;
    ICommonSettings* settings = nullptr;

    // Every call by name ("OnItemSelected", "QueryInterface(object)", ...), and in order with
    // its arguments ("OnItemSelected 3").
    std::map<std::string, int> calls;
    std::vector<std::string> log;
    // The objects the go and preview slots were given, the latest last.
    std::vector<ns_PlaceSearch::ISearchableObject_Ptr> gotoObjects;
    std::vector<ns_PlaceSearch::ISearchableObject_Ptr> previewObjects;
    ns_PlaceSearch::ISearchableMapObject_Ptr initialized;

    int Calls(const char* name) const
    {
        const auto it = calls.find(name);
        return it != calls.end() ? it->second : 0;
    }
    // Every count of the slots, not the QueryInterface answers.
    int SlotCalls() const
    {
        int total = 0;
        for (const auto& [name, count] : calls)
            if (name.rfind("QueryInterface", 0) != 0)
                total += count;
        return total;
    }
    void Clear()
    {
        calls.clear();
        log.clear();
        gotoObjects.clear();
        previewObjects.clear();
    }

    Q_INVOKABLE void QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out)
    {
        Note("QueryInterface(object)");
        if (out != nullptr)
            *out = object;
    }
    Q_INVOKABLE void QueryInterface(ICommonSettings** out)
    {
        Note("QueryInterface(settings)");
        if (out != nullptr)
            *out = settings;
    }

public slots:
    // The POI list flows'.
    void OnBackClicked() { Note("OnBackClicked"); }
    void OnRegionsBackClicked() { Note("OnRegionsBackClicked"); }
    void OnItemSelected(int index) { Note("OnItemSelected", std::to_string(index)); }
    void OnPOIContextMenuClicked() { Note("OnPOIContextMenuClicked"); }
    void OnCategoryContextMenuClicked() { Note("OnCategoryContextMenuClicked"); }
    void OnFilterRequest() { Note("OnFilterRequest"); }
    void OnSearchByName() { Note("OnSearchByName"); }
    void OnSortByName() { Note("OnSortByName"); }
    void OnSortByDistance() { Note("OnSortByDistance"); }
    void OnChangeLocation() { Note("OnChangeLocation"); }
    void OnSelectMap() { Note("OnSelectMap"); }
    void ToggleSearchMethod() { Note("ToggleSearchMethod"); }
    void OnRegionsClicked() { Note("OnRegionsClicked"); }
    void QuerySearchThreadStarted() { Note("QuerySearchThreadStarted"); }
    void QuerySearchThreadStopped() { Note("QuerySearchThreadStopped"); }
    void AbortQuery() { Note("AbortQuery"); }
    void OnGotoObject(ns_PlaceSearch::ISearchableObject_Ptr item)
    {
        gotoObjects.push_back(item);
        Note("OnGotoObject", NameOf(item));
    }
    void OnPreviewObject(ns_PlaceSearch::ISearchableObject_Ptr item)
    {
        previewObjects.push_back(item);
        Note("OnPreviewObject", NameOf(item));
    }
    void OnMultiPointViewOnMapPressed(int first, int last)
    {
        Note("OnMultiPointViewOnMapPressed", std::to_string(first) + " " + std::to_string(last));
    }
    void OnMapCanceled() { Note("OnMapCanceled"); }
    void CloseAll() { Note("CloseAll"); }

    // The POI detail flow's.
    void OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr item)
    {
        initialized = item;
        Note("OnInitialize");
    }
    void OnDescriptionClicked() { Note("OnDescriptionClicked"); }
    void OnLocationClicked() { Note("OnLocationClicked"); }
    void OnOptionsClicked() { Note("OnOptionsClicked"); }
    void OnPicturesClicked() { Note("OnPicturesClicked"); }
    void OnDDEClicked() { Note("OnDDEClicked"); }
    void OnContextMenuClicked() { Note("OnContextMenuClicked"); }
    void OnDestroyWptFlow() { Note("OnDestroyWptFlow"); }
    void OnMapsReloading() { Note("OnMapsReloading"); }
    void OnSaveAsWaypointClicked() { Note("OnSaveAsWaypointClicked"); }
    void OnPreviewOnMapClicked() { Note("OnPreviewOnMapClicked"); }
    void OnGoClicked() { Note("OnGoClicked"); }
    void OnRouteOptions() { Note("OnRouteOptions"); }

    // Slots the other screens add go below.

private:
    static std::string NameOf(const ns_PlaceSearch::ISearchableObject_Ptr& item)
    {
        if (item.isNull())
            return "null";
        QString name;
        return item->GetName(name).toStdString();
    }
    void Note(const std::string& name, const std::string& arguments = std::string())
    {
        ++calls[name];
        log.push_back(arguments.empty() ? name : name + " " + arguments);
    }
};

}  // namespace poiscreentest
