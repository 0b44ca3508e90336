#include "DisplayMapViews.h"

#include "CLentMapSessionSet.h"
#include "CMapSession.h"
#include "CMapView.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ProgramDisplayMapViews {

namespace {

struct Lent {
    CMapHandle* handle = nullptr;
    std::unique_ptr<CLentMapSessionSet> set;
};

struct State {
    std::mutex lock;
    std::vector<Lent> lent;
    bool allowed = true;
};

State& Shared()
{
    static State state;
    return state;
}

}  // namespace

CMapView* Open(CMapHandle* handle, double width, double height, const char* clientName)
{
    if (handle == nullptr)
        return nullptr;
    State& state = Shared();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.allowed)
        return nullptr;
    const CLentMapSessionSet* set = nullptr;
    for (const Lent& known : state.lent)
        if (known.handle == handle)
            set = known.set.get();
    if (set == nullptr) {
        std::unique_ptr<CLentMapSessionSet> made(new (std::nothrow) CLentMapSessionSet(handle));
        if (made == nullptr || !made->IsReady())
            return nullptr;
        set = made.get();
        state.lent.push_back(Lent{handle, std::move(made)});
    }
    MapSessionViewParams params;
    params.displayFactorX = width;
    params.displayFactorY = height;
    return CMapView::Open(set->SessionSet(), params, clientName, false, {});
}

void AllowOpening(bool allowed)
{
    State& state = Shared();
    std::lock_guard<std::mutex> hold(state.lock);
    state.allowed = allowed;
}

void DropSessions()
{
    std::vector<Lent> dropped;
    State& state = Shared();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        dropped.swap(state.lent);
    }
}

}  // namespace ProgramDisplayMapViews
