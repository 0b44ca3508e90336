// The Qt side of a query: the signals its screens connect to and the slots through which
// sub-queries, the position and the shell reach the query. It lives in the thread that made it
// (the interface thread), so its slots run there; signals emitted on the worker reach the
// screens queued. The first four slots do nothing while the signals are blocked; suspend and
// power-off always ask the query to abort, and a resume stops it and waits for the worker.
#pragma once

#include "cvnBCPlace.h"

#include <QObject>

namespace ns_PlaceSearch {

class CQuery;

class CQuery_EventsMngrImpl : public QObject {
    Q_OBJECT
public:
    explicit CQuery_EventsMngrImpl(CQuery* query);
    CQuery* Query() const { return m_query; }

signals:
    void SubtitleUpdated();
    void ListItemsUpdated();
    void ListChanged(double value);
    void QueryDone();
    void QueryFailed();
    void QueryAborted();
    void ThreadStarted();
    void ThreadStopped();
    void RequestStrFilter();
    // Queued from the worker: receivers may compare the pointer but never read through it,
    // the place may be gone by the time it arrives.
    void ItemInfoCompleted(cvnBCPlace* place);

public slots:
    void OnListItemsUpdated();
    void OnListChanged(double value);
    void OnQueryFailed();
    void OnCurrentPositionChanged();
    void OnSuspend();
    void OnResume(bool fromPowerOff);
    void OnPowerOff();

private:
    CQuery* m_query;
};

// The rest of a place result's ConnectPositionChanged once its base has answered: without the
// query's events the base's answer; else the receiver's member follows ItemInfoCompleted (one
// connection however often asked), and 1 only when both connected. Without a receiver or a
// member 0.
int FollowItemInfoCompleted(CQuery_EventsMngrImpl* events, int baseAnswer, QObject* receiver, const char* member,
                            int type);

}  // namespace ns_PlaceSearch
