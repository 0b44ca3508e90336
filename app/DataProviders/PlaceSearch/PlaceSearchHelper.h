// Empties the place search's caches that depend on the loaded maps, when the maps are about to
// be reloaded and when the application shuts down, after stopping the query the worker runs:
// nothing may go on using a map that is going away. One per process.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>

namespace ns_PlaceSearch {

class IQuery;

class PlaceSearch_Helper : public QObject {
    Q_OBJECT
public:
    // Made on the first call; connects to the map manager as soon as there is one.
    static PlaceSearch_Helper& Instance();

    // The query the worker runs, or null; not owned.
    void SetActiveQuery(IQuery* query);
    // Held by the worker for a whole run and by ClearResources while it empties the caches.
    QMutex& ResourceLock() { return m_resourceLock; }

    // What the worker does around every run: the query is active and the resources are held
    // for the life of the object; the query is no longer active before they are released.
    class RunScope {
    public:
        explicit RunScope(IQuery* query);
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
    };

public slots:
    // Asks the active query to abort, waits until its run has ended, then empties the
    // destination selections, the category name cache and the category index.
    void ClearResources();

private:
    PlaceSearch_Helper();
    void ConnectSources();

    QMutex m_resourceLock;
    // Never held while the resource lock is taken.
    QMutex m_activeLock;
    IQuery* m_active = nullptr;
    QMutex m_sourcesLock;
    QPointer<QObject> m_maps;
    QPointer<QObject> m_system;
};

}  // namespace ns_PlaceSearch
