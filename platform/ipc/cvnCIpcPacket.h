// One packet of the IPC channel: a heap copy of its bytes with a source and a destination.
// Shared between threads through cvnTRefPtr; the last Release frees it.
#pragma once

#include <cstdint>

#include "cvnBCRefObject.h"
#include "cvnIpcAddr.h"

class cvnCIpcPacket : public cvnBCRefObject {
public:
    // Null when memory runs out, or for a length without bytes.
    static cvnCIpcPacket* Create(const void* bytes, uint32_t length, cvn_ipc_addr_t source,
                                 cvn_ipc_addr_t destination);

    const uint8_t* Bytes() const { return m_bytes; }
    uint32_t Length() const { return m_length; }
    cvn_ipc_addr_t Source() const { return m_source; }
    cvn_ipc_addr_t Destination() const { return m_destination; }

protected:
    ~cvnCIpcPacket() override;

private:
    cvnCIpcPacket(uint8_t* bytes, uint32_t length, cvn_ipc_addr_t source, cvn_ipc_addr_t destination)
        : m_bytes(bytes), m_length(length), m_source(source), m_destination(destination)
    {
    }

    uint8_t* const m_bytes;
    const uint32_t m_length;
    const cvn_ipc_addr_t m_source;
    const cvn_ipc_addr_t m_destination;
};
