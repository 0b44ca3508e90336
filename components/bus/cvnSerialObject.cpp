#include "cvnSerialObject.h"

#include "bvErrorLog.h"

int cvnSerialObject::Serialize(cvnCSerialBuffer&) const
{
    bvErrorLog_Write("cvnSerialObjects", __LINE__, "Using Serialize method on derived object that has not implemented it");
    return -1;
}

int cvnSerialObject::DeSerialize(cvnCSerialBuffer&)
{
    bvErrorLog_Write("cvnSerialObjects", __LINE__,
                     "Using DeSerialize method on derived object that has not implemented it");
    return -1;
}
