// Base of every value record that travels in a data item: it writes its fields into a
// serial buffer and reads them back in the same order (the record's byte form).
#pragma once

class cvnCSerialBuffer;

class cvnSerialObject {
public:
    cvnSerialObject() = default;
    cvnSerialObject(const cvnSerialObject&) = default;
    cvnSerialObject& operator=(const cvnSerialObject&) = default;
    virtual ~cvnSerialObject() = default;

    // 0 on success; -1 when a field cannot be written or is missing from the buffer.
    // The base logs that the derived record did not provide them.
    virtual int Serialize(cvnCSerialBuffer& buffer) const;
    virtual int DeSerialize(cvnCSerialBuffer& buffer);
};
