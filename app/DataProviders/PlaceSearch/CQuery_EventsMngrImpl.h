// The Qt side of a query: the signals its screens connect to and the slots through which the
// worker and the shell reach the query. Forwarding stops while the signals are blocked; the
// suspend, power-off and resume slots always reach the query.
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
    void ItemInfoCompleted(cvnBCPlace* place);

public slots:
    void OnListItemsUpdated();
    void OnListChanged(double value);
    void OnQueryFailed();
    void OnCurrentPositionChanged();
    void OnSuspend();
    void OnPowerOff();
    void OnResume(bool fromPowerOff);

private:
    CQuery* m_query;
};

}  // namespace ns_PlaceSearch
