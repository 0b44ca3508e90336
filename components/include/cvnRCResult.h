// The result part of a route request: the maneuver list and the path lists of a calculated
// route, each through a holder of its own, and the calculation's status words.
//
// A copy gets holders of its own that share the items: two results never share a holder, so
// each can release its own.
#pragma once

#include <cstdint>
#include <new>

#include "cvnCDataSmartPtr.h"

class cvnRCManeuverListData_t;
class cvnRCPathListsData_t;

class cvnRCResult {
public:
    using ManeuverListPtr = cvnCDataSmartPtr<cvnRCManeuverListData_t>;
    using PathListsPtr = cvnCDataSmartPtr<cvnRCPathListsData_t>;
    static constexpr int kStatusWords = 6;

    cvnRCResult() = default;
    cvnRCResult(const cvnRCResult& other) { *this = other; }
    // The path lists go first, then the maneuver list.
    ~cvnRCResult()
    {
        SetPathLists(nullptr);
        SetManeuverList(nullptr);
    }
    cvnRCResult& operator=(const cvnRCResult& other)
    {
        Assign(other);
        return *this;
    }
    // Path lists, then maneuver list, then the status words; nothing for itself.
    void Assign(const cvnRCResult& other)
    {
        if (&other != this) {
            SetPathLists(other.pathLists);
            SetManeuverList(other.maneuverList);
            for (int i = 0; i < kStatusWords; ++i) {
                status[i] = other.status[i];
            }
        }
    }

    // Lets go of the held holder; for a non-null pointer, a new holder shares its item. When
    // memory for the holder runs out the result holds none.
    void SetManeuverList(const ManeuverListPtr* pointer) { Share(maneuverList, pointer); }
    void SetPathLists(const PathListsPtr* pointer) { Share(pathLists, pointer); }

    ManeuverListPtr* maneuverList = nullptr;
    PathListsPtr* pathLists = nullptr;
    int32_t status[kStatusWords] = {0, -1, 0, 0, 0, 0};

private:
    template <class TPtr>
    static void Share(TPtr*& held, const TPtr* pointer)
    {
        // The new holder first: pointer may be the one held.
        TPtr* shared = nullptr;
        if (pointer != nullptr) {
            shared = new (std::nothrow) TPtr;
            if (shared != nullptr) {
                *shared = *pointer;
            }
        }
        delete held;
        held = shared;
    }
};
