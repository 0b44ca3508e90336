// Encoding and bounded decoding of window message packets.
#include "cvnHostWindowWire.h"

#include <algorithm>

namespace cvnHost::WindowWire {
namespace {

void Put(std::vector<uint8_t>& out, std::size_t offset, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t Get(std::span<const uint8_t> in, std::size_t offset, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(in[offset + i]) << (8 * i);
    return value;
}

}  // namespace

std::vector<uint8_t> Encode(const Frame& frame)
{
    std::vector<uint8_t> out(kHeaderBytes + frame.name.size() + frame.data.size());
    Put(out, 0, kMagic, 4);
    Put(out, 4, kVersion, 2);
    Put(out, 6, static_cast<uint16_t>(frame.kind), 2);
    Put(out, 8, frame.target, 8);
    Put(out, 16, frame.message, 4);
    Put(out, 20, frame.serial, 4);
    Put(out, 24, frame.wParam, 8);
    Put(out, 32, static_cast<uint64_t>(frame.lParam), 8);
    Put(out, 40, frame.dataKind, 8);
    Put(out, 48, frame.data.size(), 4);
    Put(out, 52, frame.name.size(), 2);
    Put(out, 54, frame.status, 2);
    std::copy(frame.name.begin(), frame.name.end(), out.begin() + kHeaderBytes);
    std::copy(frame.data.begin(), frame.data.end(), out.begin() + kHeaderBytes + frame.name.size());
    return out;
}

std::optional<Frame> Decode(std::span<const uint8_t> packet, const char** reason)
{
    auto refuse = [&](const char* why) -> std::optional<Frame> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (packet.size() < kHeaderBytes)
        return refuse("shorter than its header");
    if (Get(packet, 0, 4) != kMagic || Get(packet, 4, 2) != kVersion)
        return refuse("not a window message");
    Frame frame;
    const auto kind = static_cast<uint16_t>(Get(packet, 6, 2));
    if (kind < static_cast<uint16_t>(Kind::Send) || kind > static_cast<uint16_t>(Kind::Answer))
        return refuse("unknown kind");
    frame.kind = static_cast<Kind>(kind);
    frame.target = Get(packet, 8, 8);
    frame.message = static_cast<uint32_t>(Get(packet, 16, 4));
    frame.serial = static_cast<uint32_t>(Get(packet, 20, 4));
    frame.wParam = Get(packet, 24, 8);
    frame.lParam = static_cast<int64_t>(Get(packet, 32, 8));
    frame.dataKind = Get(packet, 40, 8);
    const uint64_t dataBytes = Get(packet, 48, 4);
    const uint64_t nameBytes = Get(packet, 52, 2);
    frame.status = static_cast<uint16_t>(Get(packet, 54, 2));
    if (nameBytes > kMaxNameBytes || dataBytes > kMaxCopyDataBytes)
        return refuse("length beyond its bound");
    if (kHeaderBytes + nameBytes + dataBytes != packet.size())
        return refuse("lengths disagree with the packet");
    if (frame.message > kLastRegisteredMessage)
        return refuse("message number out of range");
    if (nameBytes != 0 && (frame.message < kFirstRegisteredMessage || frame.kind == Kind::Answer))
        return refuse("name on a message that has none");
    if (dataBytes != 0 && (frame.message != kCopyDataMessage || frame.kind != Kind::Send))
        return refuse("bytes on a message that has none");
    if (frame.kind == Kind::Answer ? frame.status > kRefused : frame.status != 0)
        return refuse("bad status");
    const auto* bytes = packet.data() + kHeaderBytes;
    frame.name = std::string_view(reinterpret_cast<const char*>(bytes), nameBytes);
    frame.data = packet.subspan(kHeaderBytes + nameBytes, dataBytes);
    return frame;
}

}  // namespace cvnHost::WindowWire
