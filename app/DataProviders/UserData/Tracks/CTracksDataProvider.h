// The tracks' data provider: track objects and lists, deleting, the active track's
// visibility and bounds, and the one way the receiver's position reaches the track side (at
// most one position every 3000 ms). And the track list with its extra active-track row.
#pragma once

#include "CConsumedDataNotifier.h"
#include "CTrackObjects.h"
#include "TrackInterfaces.h"
#include "UdoBases.h"

#include <QCache>

#include <memory>

class cvnPVTData_t;

namespace Tracks {

class CTracksDataProvider : public UserDataObjects::UdoManagerBase,
                            public ITracksDataProvider,
                            public CConsumedDataNotifier::IConsumedDataHandler {
    Q_OBJECT

public:
    static constexpr uint32_t kPositionItem = 0x02000003;
    static constexpr uint32_t kThrottleMs = 3000;

    CTracksDataProvider();
    ~CTracksDataProvider() override;

    QSharedPointer<UserDataObjects::IUdoList> CreateList(const QString& queryText) override;
    ITrackInfo_Ptr GetObject(UdoID_t id) override;
    ITrack_Ptr EditObject(ITrackInfo_Ptr info) override;
    ITrack_Ptr CreateObject() override { return CreateNewTrack(); }
    bool DeleteAll() override;
    bool GetBoundingBox(QSharedPointer<UserDataObjects::IUdoList> list, int start, int count, double* minLat,
                        double* minLon, double* maxLat, double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;
    void ConnectActiveTrackUpdated(const QObject* receiver, const char* member) override;
    void DisconnectActiveTrackUpdated(const QObject* receiver, const char* member) override;
    ITrack_Ptr CreateNewTrack() override;
    ITrack_Ptr CreateTrackCopy(UdoID_t id) override;
    ITrackStatistics* CreateTrackStatistics(ITrackInfo_Ptr track) override;
    bool ActiveTrackHasPoints() override;
    ITrackInfo_Ptr GetActiveTrack() override;
    bool IsActiveTrackVisible() override;
    void SetActiveTrackVisibility(bool visible) override;
    ITrackInfoList_Ptr CreateTrackList(const QString& queryText) override;
    bool ClearActiveTrack() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override;
    bool GetTrackBounds(UdoID_t id, double& minLat, double& minLon, double& maxLat, double& maxLon) override;
    ITracksDataProvider* GetSelf() override { return this; }
    QObject* GetQObject() override { return this; }

    void OnConsumedData(int dataId, int index) override;
    // One delivery of the position item, as the data handler reads it.
    void OnPosition(const cvnPVTData_t& pvt);

    const cvnDGeodeticPos3D_t& LastPosition() const { return m_lastPosition; }

    Q_INVOKABLE void InvokeConnectToActiveTrackUpdated(const QObject* receiver, const char* member)
    {
        ConnectActiveTrackUpdated(receiver, member);
    }
    Q_INVOKABLE void InvokeDisconnectToActiveTrackUpdated(const QObject* receiver, const char* member)
    {
        DisconnectActiveTrackUpdated(receiver, member);
    }

signals:
    void sigTrackNumberListChanged(const Tracks::ITracksDataProvider* provider);
    void sigActiveTrackUpdated(const cvnDGeodeticPos3D_t& position);
    void sigInternalListUpdateSig(int id, const cvnDGeodeticPos3D_t& position, bool hasPoints);

public slots:
    bool DeleteTrack(UserDataObjects::UdoID_t id) override;
    void SetActiveTrackVisiblity(bool visible) { SetActiveTrackVisibility(visible); }

private:
    void StopRouteOfTrack(UdoID_t id);

    std::unique_ptr<CConsumedDataNotifier> m_consumer;
    uint32_t m_throttleStart = 0;
    cvnDGeodeticPos3D_t m_lastPosition;
    // The last position delivered with a fix; none until the receiver had one.
    std::optional<cvnDGeodeticPos3D_t> m_lastFix;
};

class CTrackList : public UserDataObjects::UdoListImplBase, public UserDataObjects::IUdoListOf<ITrackInfo_Ptr> {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CTrackList(UserDataObjects::UdoManagerBase* manager, const QString& queryText);
    ~CTrackList() override;

    int Count() override;
    ITrackInfo_Ptr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override { return SetQueryText(queryText); }
    UdoID_t GetID(int index) override { return IdAt(index); }
    bool GetIDs(std::vector<UdoID_t>& ids) override { return CopyIds(ids); }
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return ConnectChanged(receiver, member);
    }
    bool DisconnectListChanged(const QObject* receiver, const char* member) override
    {
        return DisconnectChanged(receiver, member);
    }
    virtual void UpdateActiveRow();

    void Refresh() override;
    bool IsCached(UdoID_t id) const { return m_cache.contains(id); }
    bool HasActiveRow() const { return m_hasActiveRow != 0; }

signals:
    void sigItemUpdated(int index);

public slots:
    void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId) override;
    void OnItemUpdated(int id, const cvnDGeodeticPos3D_t& position, bool hasPoints);

private:
    QCache<UdoID_t, ITrackInfo_Ptr> m_cache;
    ITrackInfo_Ptr m_activeRow;
    uint8_t m_hasActiveRow = 0;
};

// The screens' handle: owns one list.
class CTrackInfoList : public ITrackInfoList {
public:
    explicit CTrackInfoList(CTrackList* list) : m_list(list) {}
    ~CTrackInfoList() override;
    ITrackInfo_Ptr GetItem(int index) override { return m_list->GetItem(index); }
    int Count() override { return m_list->Count(); }
    void ConnectItemUpdated(const QObject* receiver, const char* member) override;
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return m_list->ConnectListChanged(receiver, member);
    }
    CTrackList* List() const { return m_list; }

private:
    CTrackList* m_list;
};

}  // namespace Tracks
