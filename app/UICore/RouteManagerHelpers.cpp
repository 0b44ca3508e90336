#include "RouteManagerHelpers.h"

#include "MapServiceLinks.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <utility>

namespace RouteManager {

namespace {

const char* StartedSignal() { return SIGNAL(sigRouteStarted(RouteManager::IRoutePtrConst)); }
const char* StoppedSignal() { return SIGNAL(sigRouteStopped(RouteManager::IRoutePtrConst)); }

// Yes and No buttons with the question icon; the box closes itself after ten minutes.
constexpr unsigned int kYesNoQuestion = 0x200C;
constexpr int kQuestionTimeoutMs = 600000;

ModalQuestion& Question()
{
    static ModalQuestion question;
    return question;
}

QObject* Manager()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->ManagerObject() : nullptr;
}

bool Connect(const char* signal, QObject* receiver, const char* slot)
{
    QObject* manager = Manager();
    if (manager == nullptr || receiver == nullptr || slot == nullptr)
        return false;
    return static_cast<bool>(QObject::connect(manager, signal, receiver, slot));
}

}  // namespace

bool ConnectRouteStarted(QObject* receiver, const char* slot) { return Connect(StartedSignal(), receiver, slot); }

bool ConnectRouteStopped(QObject* receiver, const char* slot) { return Connect(StoppedSignal(), receiver, slot); }

bool DisconnectRouteSignals(QObject* receiver)
{
    QObject* manager = Manager();
    if (manager == nullptr || receiver == nullptr)
        return false;
    const bool started = QObject::disconnect(manager, StartedSignal(), receiver, nullptr);
    const bool stopped = QObject::disconnect(manager, StoppedSignal(), receiver, nullptr);
    return started && stopped;
}

bool StopActiveRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link == nullptr || link->StopActiveRoute() != 0;
}

bool HasActiveRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr && link->HasActiveRoute();
}

IGotoRoute* CreateGotoRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateGotoRoute() : nullptr;
}

IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateP2PRoute(trackId, reverse) : nullptr;
}

IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateTrackPreviewRoute(trackId, points) : nullptr;
}

IPointListRoute* CreateSavedRoute(uint32_t routeId)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateSavedRoute(routeId) : nullptr;
}

void SetModalQuestion(ModalQuestion question) { Question() = std::move(question); }

bool ConfirmCancelRoute()
{
    if (!HasActiveRoute())
        return true;
    const ModalQuestion& question = Question();
    if (!question)
        return false;
    return question(QCoreApplication::translate("QObject", "Cancel current route and start new one?"),
                    QCoreApplication::translate("QObject", "Cancel"), kYesNoQuestion, kQuestionTimeoutMs);
}

bool StartRouteToObject(const IRoutePtr& route, int mode)
{
    if (!route || !ConfirmCancelRoute())
        return false;
    IRouteManagerLink* link = GetRouteManagerLink();
    if (link == nullptr)
        return false;
    // A route that cannot be stopped is still guiding: the new one would be refused.
    if (link->HasActiveRoute() && link->StopActiveRoute() == 0)
        return false;
    return link->StartRoute(route, mode == 1);
}

}  // namespace RouteManager
