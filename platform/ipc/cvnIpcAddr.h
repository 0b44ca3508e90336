// Endpoint addresses of the shared-memory IPC: bits 24-31 a mask of nodes, bits 0-23 a mask
// of ports within the node.
#pragma once

#include <bit>
#include <cstdint>

using cvn_ipc_addr_t = uint32_t;

constexpr cvn_ipc_addr_t cvnIpcMakeAddr(uint32_t nodeField, uint32_t ports)
{
    return (nodeField << 24) | (ports & 0xFFFFFFu);
}

constexpr uint32_t cvnIpcAddrNode(cvn_ipc_addr_t address)
{
    return address >> 24;
}

constexpr uint32_t cvnIpcAddrPorts(cvn_ipc_addr_t address)
{
    return address & 0xFFFFFFu;
}

// Number of the lowest node bit, -1 for an address without one.
constexpr int cvnIpcNodeIndex(cvn_ipc_addr_t address)
{
    const uint32_t node = cvnIpcAddrNode(address);
    return node == 0 ? -1 : std::countr_zero(node);
}

// A packet for destination D reaches the endpoint A when (D & A) == A.
constexpr bool cvnIpcAddressedTo(cvn_ipc_addr_t destination, cvn_ipc_addr_t endpoint)
{
    return (destination & endpoint) == endpoint;
}

constexpr cvn_ipc_addr_t CVN_IPC_ADDR_ALL = 0xFFFFFFFFu;
constexpr cvn_ipc_addr_t CVN_IPC_ADDR_APPLICATION = cvnIpcMakeAddr(1, 32);  // 0x01000020
constexpr cvn_ipc_addr_t CVN_IPC_ADDR_SHELL = cvnIpcMakeAddr(1, 1);         // 0x01000001
