// A file attached to a place-search result (a picture or a text), as the map data or the place
// database hold it: its kind, its type text ("JPG"), its size and its bytes. The holder keeps
// the bytes alive as long as the attachment lives.
#pragma once

#include <QString>

namespace ns_PlaceSearch {

class IAttachment {
public:
    virtual ~IAttachment() = default;
    // 0 text file, 1 picture, 4 other.
    virtual int GetKind() = 0;
    virtual void GetTypeText(QString& out) = 0;
    // Bytes of the data.
    virtual int GetSize() = 0;
    // Null when the size is 0.
    virtual const void* GetData() = 0;
};

}  // namespace ns_PlaceSearch
