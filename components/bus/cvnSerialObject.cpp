#include "cvnSerialObject.h"

#include "bvErrorLog.h"

namespace {

// The error log's records of these defaults name the device's own source lines, whatever the
// layout of this file.
constexpr int kSerializeLine = 170;
constexpr int kDeSerializeLine = 177;

}  // namespace

int cvnSerialObject::Serialize(cvnCSerialBuffer&) const
{
    bvErrorLog_Write("cvnSerialObjects", kSerializeLine,
                     "Using Serialize method on derived object that has not implemented it");
    return -1;
}

int cvnSerialObject::DeSerialize(cvnCSerialBuffer&)
{
    bvErrorLog_Write("cvnSerialObjects", kDeSerializeLine,
                     "Using DeSerialize method on derived object that has not implemented it");
    return -1;
}
