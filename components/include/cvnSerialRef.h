// A record that travels by reference: the item carries a pointer to a record the sender owns
// (command 0x02006001 points at the sender's PPData_t), and the receiver reads or fills that
// record through it. Copying the wrapper copies the pointer, never the record.
//
// Its byte form is the pointee's. Without a pointee both directions fail (-1).
#pragma once

#include "bvErrorLog.h"
#include "cvnSerialObject.h"

class cvnSerialRef_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (target == nullptr) {
            bvErrorLog_Write("cvnSerialRef", __LINE__, "Serialize without a record");
            return -1;
        }
        return target->Serialize(buffer);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        if (target == nullptr) {
            bvErrorLog_Write("cvnSerialRef", __LINE__, "DeSerialize without a record");
            return -1;
        }
        return target->DeSerialize(buffer);
    }

    cvnSerialObject* target = nullptr;  // owned by the sender
};
