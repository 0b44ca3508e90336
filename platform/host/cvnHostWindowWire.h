// The bytes of a window message between programs: one socket packet each, a 64-byte header
// (little-endian) followed by the registered message's name and the copy-data bytes.
//
//  0 u32 magic "CVNW"      4 u16 version 1       6 u16 kind (1 send, 2 post, 3 answer)
//  8 u64 target window    16 u32 message        20 u32 serial (an answer repeats its send's)
// 24 u64 wParam           32 i64 lParam (an answer's result)
// 40 u64 copy-data kind   48 u32 copy-data bytes 52 u16 name bytes   54 u16 status (answer:
// 0 answered, 1 refused)  56 u64 reserved, 0
//
// Registered messages (0xC000 and up) carry their name (UTF-8), so a receiver maps them to
// its own number for that name; other messages carry none. Only a sent copy-data message
// carries bytes.
#pragma once

#include "cvnHostWindows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cvnHost::WindowWire {

constexpr uint32_t kMagic = 0x574E5643;
constexpr uint16_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kMaxNameBytes = 768;  // 255 UTF-16 units
constexpr std::size_t kMaxFrameBytes = kHeaderBytes + kMaxNameBytes + kMaxCopyDataBytes;

enum class Kind : uint16_t { Send = 1, Post = 2, Answer = 3 };
constexpr uint16_t kAnswered = 0;
constexpr uint16_t kRefused = 1;

struct Frame {
    Kind kind = Kind::Post;
    uint16_t status = kAnswered;
    uint64_t target = 0;
    uint32_t message = 0;
    uint32_t serial = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint64_t dataKind = 0;
    std::string_view name;           // decoded: points into the packet
    std::span<const uint8_t> data;   // decoded: points into the packet
};

std::vector<uint8_t> Encode(const Frame& frame);
// The frame of a packet, or nullopt and a short reason for a malformed one: lengths that
// disagree with the packet's size or exceed their bounds, a wrong magic, version or kind,
// a name on a message outside the registered range, bytes on anything but a sent copy-data.
std::optional<Frame> Decode(std::span<const uint8_t> packet, const char** reason);

}  // namespace cvnHost::WindowWire
