// What the search-nearby screens ask: which object kinds are searched, and the nearest objects
// of those kinds merged into one list by distance. Kinds are those of SearchNearbyServices.h.
#pragma once

#include <QtPlugin>

#include <memory>

#include "SearchNearbyServices.h"

class QObject;
class QString;

// Builds the query text of a kind in place of the provider's own.
class ISearchNearbyQueryBuilder {
public:
    virtual ~ISearchNearbyQueryBuilder() = default;
    // type: "WAYPOINTS", "GEOCACHES" or "ROUTES"; the text is used as it is written.
    virtual void BuildQuery(QString& text, double longitude, double latitude, const QString& type) = 0;
};

// A merged entry: the kind and the position within that kind's result list.
struct SearchNearbyEntry {
    int kind = 0;
    int position = 0;
};

class ISearchNearby {
public:
    virtual void SetKindSelected(int kind, bool on) = 0;
    virtual bool IsKindSelected(int kind) = 0;
    // Merges and returns the number of merged entries (at most 50).
    virtual int GetCount() = 0;
    // At or beyond the count: kind 1 with the index as position.
    virtual SearchNearbyEntry GetEntry(int index) = 0;
    // The user-object id at a position of the kind's list; 0 outside it.
    virtual UgdsManager::UgdsID_t GetWaypoint(int position) = 0;
    virtual UgdsManager::UgdsID_t GetChildWaypoint(int position) = 0;
    virtual UgdsManager::UgdsID_t GetGeocache(int position) = 0;
    // An empty place outside the list.
    virtual SearchNearby::NearbyPlace GetPlace(int position) = 0;
    virtual UgdsManager::UgdsID_t GetTrack(int position) = 0;
    virtual UgdsManager::UgdsID_t GetRoute(int position) = 0;
    // A null builder removes it.
    virtual void SetQueryBuilder(std::shared_ptr<ISearchNearbyQueryBuilder> builder) = 0;
    // Connects once, then emits sigReset() (sigSearchStatus(bool) with the running flag).
    virtual void ConnectReset(const QObject* receiver, const char* member) = 0;
    virtual void ConnectSearchStatus(const QObject* receiver, const char* member) = 0;
    virtual ~ISearchNearby() = default;
};
Q_DECLARE_INTERFACE(ISearchNearby, "Kestra2.ISearchNearby")
