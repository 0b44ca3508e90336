#include "cvnRouteRequestItem.h"

#include <new>

#include "bvErrorLog.h"
#include "cvnRouteRequest.h"

namespace {

constexpr const char* kSource = "cvnRouteRequestItem";

// The parts that give up silently when memory runs out (they are left empty) came over whole.
bool CopiedWhole(const cvnRouteRequest& copy, const cvnRouteRequest& source)
{
    return copy.body.stops.GetCount() == source.body.stops.GetCount() &&
           copy.options.integers.GetCount() == source.options.integers.GetCount() &&
           (copy.result.maneuverList == nullptr) == (source.result.maneuverList == nullptr) &&
           (copy.result.pathLists == nullptr) == (source.result.pathLists == nullptr);
}

}  // namespace

cvnRouteRequestItem::cvnRouteRequestItem()
    : cvnCRefCountedData(kDataId, static_cast<int32_t>(sizeof(cvnRouteRequestItem)), true)
{
}

cvnRouteRequestItem::~cvnRouteRequestItem() { delete m_request; }

void cvnRouteRequestItem::SetRequest(const cvnRouteRequest* request)
{
    // The copy is made before the held request goes: request may be the one held.
    cvnRouteRequest* copy = nullptr;
    if (request != nullptr) {
        copy = new (std::nothrow) cvnRouteRequest;
        if (copy != nullptr) {
            bool whole = false;
            try {
                *copy = *request;
                whole = CopiedWhole(*copy, *request);
            } catch (const std::bad_alloc&) {
                whole = false;
            }
            if (!whole) {
                delete copy;
                copy = nullptr;
            }
        }
        if (copy == nullptr) {
            bvErrorLog_Write(kSource, __LINE__, "Out of memory for the route request");
        }
    }
    delete m_request;
    m_request = copy;
}
