#include "cvnCIpcPacket.h"

#include <cstring>
#include <new>

cvnCIpcPacket* cvnCIpcPacket::Create(const void* bytes, uint32_t length, cvn_ipc_addr_t source,
                                     cvn_ipc_addr_t destination)
{
    if (length != 0 && !bytes)
        return nullptr;
    uint8_t* copy = nullptr;
    if (length != 0) {
        copy = new (std::nothrow) uint8_t[length];
        if (!copy)
            return nullptr;
        std::memcpy(copy, bytes, length);
    }
    cvnCIpcPacket* packet = new (std::nothrow) cvnCIpcPacket(copy, length, source, destination);
    if (!packet)
        delete[] copy;
    return packet;
}

cvnCIpcPacket::~cvnCIpcPacket()
{
    delete[] m_bytes;
}
