// Recording doubles of the flows the screen areas open by type, for their tests: the map flow's
// entry functions, a message-box flow that answers as the test says, the import and export
// flows with their start functions, and the geocache flow. Each writes one line per call into a
// shared log; the map, import and export entries are installed while their object lives.
#pragma once

#include "GcImportExportLinks.h"
#include "ScreenLinks.h"
#include "UIFlowMngr.h"
// Declares the store kinds' metatype before the invokables below use it.
#include "UgdsManager.h"
#include "UiHelpers.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <string>
#include <vector>

namespace cvnScreensTesting {

using Log = std::vector<std::string>;

inline std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string("null"); }

// A flow of another area asked for by type: its start and the calls it gets, logged.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    RecordingFlow(Log* log, std::string type) : m_log(log), m_type(std::move(type)) {}
    void Start() override { Note("started"); }

    // The import flow's.
    Q_INVOKABLE void SetObjectType(uint kinds) { Note("SetObjectType " + std::to_string(kinds)); }
    Q_INVOKABLE void SetPreviousFlow(UIFlowMngr* flow)
    {
        previous = flow;
        Note("SetPreviousFlow " + (flow != nullptr ? flow->objectName().toStdString() : std::string("null")));
    }
    // The export flow's.
    Q_INVOKABLE void SetData(UGDS_Object_e kind, QVector<uint> ids)
    {
        std::string line = "SetData " + std::to_string(static_cast<uint32_t>(kind));
        for (uint id : ids)
            line += " " + std::to_string(id);
        Note(line);
    }
    // The geocache flow's.
    Q_INVOKABLE void ShowGeocacheList() { Note("ShowGeocacheList"); }
    Q_INVOKABLE void AttachMediaToGeocache(QString& path) { Note("AttachMediaToGeocache " + path.toStdString()); }
    Q_INVOKABLE void ShowGeocacheDetails(UserDataObjects::UdoID_t id)
    {
        Note("ShowGeocacheDetails " + std::to_string(id));
    }
    Q_INVOKABLE void ShowGeocacheDescription() { Note("ShowGeocacheDescription"); }
    Q_INVOKABLE void ShowGeocacheLogs() { Note("ShowGeocacheLogs"); }
    Q_INVOKABLE void ShowGeocacheHints() { Note("ShowGeocacheHints"); }
    // The track and route lists'.
    Q_INVOKABLE void AttachMediaToTrack(QString& path) { Note("AttachMediaToTrack " + path.toStdString()); }
    Q_INVOKABLE void AttachMediaToRoute(QString& path) { Note("AttachMediaToRoute " + path.toStdString()); }

    QPointer<UIFlowMngr> previous;

signals:
    void sigImportCompleted();
    void GeocacheSelected(UserDataObjects::UdoID_t id);
    void DetailsClosed();

private:
    void Note(const std::string& line) { m_log->push_back(m_type + ": " + line); }
    Log* m_log;
    std::string m_type;
};

// Registers recording flows for the types (each made anew when asked for and none lives).
inline void RegisterRecordingFlows(Log* log, std::initializer_list<const char*> types)
{
    for (const char* type : types)
        RegisterFlowFactory(QLatin1String(type), [log, type] { return new RecordingFlow(log, type); });
}

// The message-box flow ("MessageBoxFlow"): every request logged and kept until the test answers
// it; the answers go to the request's slot with its user data, the oldest request first.
class ScriptedMessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    struct Request {
        QString text;
        QString title;
        ushort buttons = 0;
        QString iconPath;
        uint timeoutMs = 0;
        QPointer<QObject> receiver;
        QByteArray slot;
        QVariant userData;
    };

    explicit ScriptedMessageBoxFlow(Log* log) : m_log(log) {}
    void Start() override {}

    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData)
    {
        Request request{text, title, buttons, iconPath, timeoutMs, receiver, QByteArray(resultSlot), userData};
        m_log->push_back("box '" + text.toStdString() + "' '" + title.toStdString() + "' " +
                         QString::number(buttons, 16).toStdString() + " " + std::to_string(timeoutMs) +
                         (iconPath.isEmpty() ? std::string() : " " + iconPath.toStdString()) +
                         (resultSlot != nullptr ? " to " + std::string(resultSlot) : std::string()));
        pending.append(request);
        all.append(request);
    }
    Q_INVOKABLE void GetMBCount(int* count)
    {
        if (count != nullptr)
            *count = static_cast<int>(pending.size());
    }

    // Answers the oldest open request (1 OK, 2 Cancel, 4 Yes, 8 No); false when none is open.
    bool Answer(int result)
    {
        if (pending.isEmpty())
            return false;
        const Request request = pending.takeFirst();
        if (request.receiver != nullptr && !request.slot.isEmpty())
            InvokeBySignature(request.receiver, request.slot.constData(), Q_ARG(int, result),
                              Q_ARG(QVariant, request.userData));
        return true;
    }

    QList<Request> pending;
    QList<Request> all;

private:
    Log* m_log;
};

// The message-box flow the function ExecMessageBoxFlow finds; null before the first request.
inline ScriptedMessageBoxFlow* MessageBoxes()
{
    return qobject_cast<ScriptedMessageBoxFlow*>(
        FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
}

inline void RegisterScriptedMessageBoxFlow(Log* log)
{
    RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [log] { return new ScriptedMessageBoxFlow(log); });
}

// The map flow's entries: each call logged as "map: <call> ...", answering null (or false).
class RecordingMapEntries final : public IMapFlowEntries {
public:
    explicit RecordingMapEntries(Log* log) : m_log(log) { SetMapFlowEntries(this); }
    ~RecordingMapEntries() override { SetMapFlowEntries(nullptr); }
    RecordingMapEntries(const RecordingMapEntries&) = delete;
    RecordingMapEntries& operator=(const RecordingMapEntries&) = delete;

    UIFlowMngr* StartPlayTrack(QWidget*, const char* cancelSlot, TMapRect, UserDataObjects::UdoID_t track,
                               IPlayTrackManager* manager) override
    {
        lastReplay = manager;
        Note("StartPlayTrack " + std::to_string(track) + " " + Text(cancelSlot));
        return nullptr;
    }
    void StopPlayTrack() override { Note("StopPlayTrack"); }
    void EndShowAreaOnMap() override { Note("EndShowAreaOnMap"); }
    void Disconnect(QObject*) override { Note("Disconnect"); }
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect rect, const char* cancelSlot, unsigned id) override
    {
        lastRect = rect;
        Note("ViewOnMap " + Text(cancelSlot) + " " + std::to_string(id));
        return nullptr;
    }
    UIFlowMngr* GetPointFromMap(QWidget*, const char* pointSlot, const char* cancelSlot) override
    {
        Note("GetPointFromMap " + Text(pointSlot) + " " + Text(cancelSlot));
        return nullptr;
    }
    UIFlowMngr* GetMultiPointsFromMap(QWidget*, Routes::IRouteDataPtr, const char* pointSlot, const char* confirmSlot,
                                      const char* cancelSlot) override
    {
        Note("GetMultiPointsFromMap " + Text(pointSlot) + " " + Text(confirmSlot) + " " + Text(cancelSlot));
        return nullptr;
    }
    bool UpdateMap() override
    {
        Note("UpdateMap");
        return false;
    }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr route, const char* cancelSlot) override
    {
        Note(std::string("PreviewOnMap ") + (route ? "route" : "null") + " " + Text(cancelSlot));
        return nullptr;
    }
    UIFlowMngr* PreviewAreaOnMap(QWidget*, RouteManager::IRoutePtr, Routes::IRouteDataPtr,
                                 const char* cancelSlot) override
    {
        Note("PreviewAreaOnMap " + Text(cancelSlot));
        return nullptr;
    }
    UIFlowMngr* Show() override
    {
        Note("Show");
        return nullptr;
    }
    UIFlowMngr* ActiveTrackAreaShow() override
    {
        Note("ActiveTrackAreaShow");
        return nullptr;
    }

    TMapRect lastRect;
    // The replay the last StartPlayTrack handed over (not owned).
    IPlayTrackManager* lastReplay = nullptr;

private:
    void Note(const std::string& line) { m_log->push_back("map: " + line); }
    Log* m_log;
};

// The geocache area's import and export start functions, installed while the object lives; they
// open the flows "ImportFlow"/"Import" and "ExportFlow"/"Export" (register recording flows for both).
class ImportExportEntries final {
public:
    ImportExportEntries() { InstallImportExportLinks(); }
    ~ImportExportEntries() { SetImportExportEntries(nullptr); }
    ImportExportEntries(const ImportExportEntries&) = delete;
    ImportExportEntries& operator=(const ImportExportEntries&) = delete;
};

}  // namespace cvnScreensTesting
