// The bus item 0x05000064 that carries one route request: reference-counted, shared by
// reference, never copied (SetData and the byte forms fail). It owns its copy of the request.
#pragma once

#include <cstdint>

#include "cvnCRefCountedData.h"

class cvnRouteRequest;

class cvnRouteRequestItem : public cvnCRefCountedData {
public:
    static constexpr uint32_t kDataId = 0x05000064;

    cvnRouteRequestItem();
    cvnRouteRequestItem(const cvnRouteRequestItem&) = delete;
    cvnRouteRequestItem& operator=(const cvnRouteRequestItem&) = delete;

    // Holds a copy of request instead of the request held so far; null only empties the
    // item. When memory runs out the item holds no request.
    void SetRequest(const cvnRouteRequest* request);
    const cvnRouteRequest* GetRequest() const { return m_request; }

protected:
    // Through Release only: frees the request held.
    ~cvnRouteRequestItem() override;

private:
    cvnRouteRequest* m_request = nullptr;
};
