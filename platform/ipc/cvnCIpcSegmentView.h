// Bounded accessor of the IPC segment's bytes: every field at its fixed offset, little-endian,
// whatever the host's layout of structures. The segment is shared with other programs, so
// nothing read from it is trusted as an index: the entry count is clamped to the table, and
// entry and node indexes outside their arrays read 0 and write nothing.
// The caller holds the segment's lock for every access.
#pragma once

#include <cstdint>

class cvnCIpcSegmentView {
public:
    static constexpr uint32_t kSize = 35216;
    static constexpr uint32_t kMaxEntries = 192;
    static constexpr uint32_t kEntrySize = 12;
    static constexpr uint32_t kNodes = 8;
    static constexpr uint32_t kMaxPayload = 32768;

    // Field offsets.
    static constexpr uint32_t kNextEvictionCheck = 0;
    static constexpr uint32_t kDeliveredPackets = 4;
    static constexpr uint32_t kDeliveryTimeSum = 8;
    static constexpr uint32_t kEntryCount = 16;
    static constexpr uint32_t kEntries = 20;
    static constexpr uint32_t kPortMasks = 2324;
    static constexpr uint32_t kNodeMask = 2356;
    static constexpr uint32_t kPacketSender = 2376;
    static constexpr uint32_t kPacketDestination = 2380;
    static constexpr uint32_t kDeliveryDeadline = 2384;
    static constexpr uint32_t kPostTick = 2388;
    static constexpr uint32_t kAckPortMasks = 2392;
    static constexpr uint32_t kAckNodeMask = 2424;
    static constexpr uint32_t kPostTime = 2432;
    static constexpr uint32_t kPayloadLength = 2440;
    static constexpr uint32_t kPayload = 2444;
    // Within an entry.
    static constexpr uint32_t kEntryAddress = 0;
    static constexpr uint32_t kEntryMissCount = 4;

    // base: kSize bytes.
    explicit cvnCIpcSegmentView(uint8_t* base) : m_base(base) {}

    uint32_t NextEvictionCheck() const { return U32(kNextEvictionCheck); }
    void SetNextEvictionCheck(uint32_t tick) { SetU32(kNextEvictionCheck, tick); }
    uint32_t DeliveredPackets() const { return U32(kDeliveredPackets); }
    void SetDeliveredPackets(uint32_t count) { SetU32(kDeliveredPackets, count); }
    uint64_t DeliveryTimeSum() const { return U64(kDeliveryTimeSum); }
    void SetDeliveryTimeSum(uint64_t sum) { SetU64(kDeliveryTimeSum, sum); }

    // The entry count as stored, and clamped to the table (what every procedure uses).
    uint32_t RawEntryCount() const { return U32(kEntryCount); }
    uint32_t EntryCount() const;
    void SetEntryCount(uint32_t count) { SetU32(kEntryCount, count); }
    uint32_t EntryAddress(uint32_t index) const;
    uint16_t EntryMissCount(uint32_t index) const;
    void SetEntryMissCount(uint32_t index, uint16_t count);
    // Writes the whole entry: address, miss count, reserved words 0.
    void SetEntry(uint32_t index, uint32_t address, uint16_t missCount);
    // Index of the entry with this address by binary search (unsigned order), -1 when absent.
    int FindEntry(uint32_t address) const;

    uint32_t PortMask(int node) const { return NodeWord(kPortMasks, node); }
    void SetPortMask(int node, uint32_t mask) { SetNodeWord(kPortMasks, node, mask); }
    uint32_t NodeMask() const { return U32(kNodeMask); }
    void SetNodeMask(uint32_t mask) { SetU32(kNodeMask, mask); }

    uint32_t PacketSender() const { return U32(kPacketSender); }
    void SetPacketSender(uint32_t address) { SetU32(kPacketSender, address); }
    uint32_t PacketDestination() const { return U32(kPacketDestination); }
    void SetPacketDestination(uint32_t address) { SetU32(kPacketDestination, address); }
    uint32_t DeliveryDeadline() const { return U32(kDeliveryDeadline); }
    void SetDeliveryDeadline(uint32_t tick) { SetU32(kDeliveryDeadline, tick); }
    uint32_t PostTick() const { return U32(kPostTick); }
    void SetPostTick(uint32_t tick) { SetU32(kPostTick, tick); }
    uint32_t AckPortMask(int node) const { return NodeWord(kAckPortMasks, node); }
    void SetAckPortMask(int node, uint32_t mask) { SetNodeWord(kAckPortMasks, node, mask); }
    uint32_t AckNodeMask() const { return U32(kAckNodeMask); }
    void SetAckNodeMask(uint32_t mask) { SetU32(kAckNodeMask, mask); }
    uint64_t PostTime() const { return U64(kPostTime); }
    void SetPostTime(uint64_t counter) { SetU64(kPostTime, counter); }

    // As stored: another program wrote it, so callers check it against kMaxPayload.
    uint32_t PayloadLength() const { return U32(kPayloadLength); }
    void SetPayloadLength(uint32_t length) { SetU32(kPayloadLength, length); }
    // False (nothing copied) for a length above kMaxPayload.
    bool ReadPayload(void* out, uint32_t length) const;
    bool WritePayload(const void* bytes, uint32_t length);

    // Zeroes all kSize bytes.
    void Clear();

private:
    uint16_t U16(uint32_t offset) const;
    uint32_t U32(uint32_t offset) const;
    uint64_t U64(uint32_t offset) const;
    void SetU16(uint32_t offset, uint16_t value);
    void SetU32(uint32_t offset, uint32_t value);
    void SetU64(uint32_t offset, uint64_t value);
    uint32_t NodeWord(uint32_t array, int node) const;
    void SetNodeWord(uint32_t array, int node, uint32_t value);

    uint8_t* m_base;
};
