// What the test peer prints, shared by the peer and the tests.
//   channel mode: "recv <sender> <length> <hash>" for each packet; packets whose first byte is
//                 kEchoMark go back to their sender unchanged.
//   client mode:  "msg <sender> <code> <length> <first payload word or -1>" for each message;
//                 messages of the codes it registered go back to their sender unchanged.
// Addresses in the 0x%08X form. Commands on its standard input: see the peer's main.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr uint8_t kIpcPeerEchoMark = 'E';

// FNV-1a over the bytes.
inline uint32_t cvnIpcPeerHash(const uint8_t* bytes, uint32_t length)
{
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

inline std::string cvnIpcPeerRecvLine(uint32_t sender, uint32_t length, uint32_t hash)
{
    char line[64];
    std::snprintf(line, sizeof line, "recv 0x%08X %u %08X", sender, length, hash);
    return line;
}

inline std::string cvnIpcPeerMsgLine(uint32_t sender, uint32_t code, uint32_t length, int64_t firstWord)
{
    char line[80];
    std::snprintf(line, sizeof line, "msg 0x%08X %u %u %lld", sender, code, length, static_cast<long long>(firstWord));
    return line;
}
