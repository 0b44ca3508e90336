// What a record asks its object for: a stored text of the object, by selector (the request
// type wanted; kinds with one stored text ignore it). An empty array when there is none.
#pragma once

#include <QByteArray>

namespace UserDataObjects {

class IRecordTextSource {
public:
    virtual ~IRecordTextSource() = default;
    virtual QByteArray GetStoredText(int selector) = 0;
};

}  // namespace UserDataObjects
