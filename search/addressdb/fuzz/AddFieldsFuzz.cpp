// libFuzzer target of the additional-fields table: the field-type records, stream A's field
// lists and stream B's descriptions, texts and schemes all come from the input, served through
// a record-serving double of the database calls. Field lists are decoded into slots and items,
// the first fields of kinds are looked up and house-number ranges read through the table.
// Whatever the bytes, every read must stay in its buffers and every text must end.
#include "AddFieldsDiversity.h"
#include "AddFieldsFuzzInput.h"
#include "FuzzBytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace cvnAddFieldsFuzz;

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Serves the input's records: file 6 stream A, file 7 stream B, file 8 the field types.
class RecordServer final : public IEngDbCalls {
public:
    std::vector<std::string> sets[3];

    int32_t OpenTask(EngDbTask*, void*) override { return -1; }
    int32_t CloseTask(EngDbTask) override { return 0; }
    int32_t Open(const char*, const char*, EngDbTask) override { return -1; }
    int32_t Close(EngDbTask) override { return 0; }
    int32_t Clone(EngDbTask*, EngDbTask) override { return -1; }
    int32_t DbNum(const char*, EngDbTask) override { return kEngDbUnknownName; }
    int32_t SetDb(int32_t, EngDbTask) override { return 0; }
    int32_t Internals(EngDbTask, int32_t, int32_t, int32_t, void*, size_t) override { return -1; }
    int32_t RecFirst(int32_t type, EngDbTask, int32_t) override
    {
        m_walk = 0;
        return type == kFieldTypeType && !sets[2].empty() ? 0 : -1;
    }
    int32_t RecLast(int32_t type, EngDbTask, int32_t) override
    {
        const int which = type - kStreamAType;
        if (which < 0 || which > 2 || sets[which].empty()) {
            return -1;
        }
        m_last = static_cast<uint32_t>(kStreamAFile + which) << 24 | static_cast<uint32_t>(sets[which].size());
        return 0;
    }
    int32_t RecNext(EngDbTask, int32_t) override { return ++m_walk < sets[2].size() ? 0 : -1; }
    int32_t RecRead(void* buffer, size_t size, EngDbTask, int32_t) override
    {
        if (m_walk >= sets[2].size() || size < kFieldTypeBytes) {
            return -1;
        }
        std::memcpy(buffer, sets[2][m_walk].data(), kFieldTypeBytes);
        return 0;
    }
    int32_t CrGet(uint32_t* address, EngDbTask, int32_t) override
    {
        *address = m_last;
        return 0;
    }
    int32_t BeginRecordAt(int32_t, uint32_t file, uint32_t slot, EngDbTask) override
    {
        const int which = static_cast<int>(file) - kStreamAFile;
        if (which < 0 || which > 1 || slot == 0 || slot > sets[which].size()) {
            return -1;
        }
        m_current = &sets[which][slot - 1];
        return 0;
    }
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask) override
    {
        if (m_current == nullptr || m_current->size() > size) {
            return -1;
        }
        std::memcpy(buffer, m_current->data(), m_current->size());
        return 0;
    }
    int32_t End(EngDbTask) override
    {
        m_current = nullptr;
        return 0;
    }

private:
    const std::string* m_current = nullptr;
    uint32_t m_last = 0;
    size_t m_walk = 0;
};

void CheckEnded(const char* text, size_t room)
{
    Check(text == nullptr || std::memchr(text, '\0', room) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordServer server;
    EngSetDbCalls(&server);
    FuzzBytes in(data, size);
    for (std::vector<std::string>& set : server.sets) {
        set.clear();
    }
    const size_t types = std::min<size_t>(in.Byte(), kMaxFieldTypes);
    for (size_t i = 0; i < types; ++i) {
        std::string record = in.Bytes(kFieldTypeBytes);
        record.resize(kFieldTypeBytes, '\0');
        server.sets[2].push_back(record);
    }
    const size_t blocksB = std::min<size_t>(in.Byte(), kMaxStreamBBlocks);
    for (size_t i = 0; i < blocksB; ++i) {
        std::string block = in.Bytes(kBlockBytes);
        block.resize(kBlockBytes, '\0');
        server.sets[1].push_back(block);
    }
    const std::string streamA = in.Rest();
    for (size_t at = 0; at < streamA.size(); at += kBlockBytes) {
        std::string block = streamA.substr(at, kBlockBytes);
        block.resize(kBlockBytes, '\0');
        server.sets[0].push_back(block);
    }

    AddFieldsDiversity fields(nullptr);
    fields.Init(0, {kStreamAFile, kStreamAType}, {kStreamBFile, kStreamBType}, {kFieldTypeFile, kFieldTypeType},
                nullptr);
    // Lists at the start of each of the first blocks of stream A and behind the first list.
    std::vector<uint32_t> positions;
    for (uint32_t block = 1; block <= std::min<size_t>(server.sets[0].size(), 4); ++block) {
        positions.push_back(block);
    }
    if (!streamA.empty()) {
        positions.push_back(static_cast<uint32_t>(std::min<size_t>(streamA[0] & 0xFF, kBlockBytes - 1)) << 24 | 1);
    }
    for (uint32_t position : positions) {
        fields.ReadAllFields(position);
        Check(fields.SlotCount() <= AddFieldsDiversity::kMaxSlots);
        for (uint32_t i = 0; i < fields.SlotCount(); ++i) {
            Check(fields.Slot(i) != nullptr);
            CheckEnded(fields.SlotLabel(i), CAddressFieldDecoder::kDescriptionBytes);
        }
        const uint32_t reference = 0x80000000u | (position >> 24) << 23 | (position & 0x007FFFFFu);
        fields.DecodeItems(reference);
        for (uint32_t i = 0; i < fields.ItemCount(); ++i) {
            CheckEnded(fields.ItemText(i), CAddressFieldSlot::kValueBytes);
            CheckEnded(fields.ItemLabel(i), CAddressFieldDecoder::kDescriptionBytes);
        }
        for (uint32_t kind : {12u, 13u, 14u, 1u}) {
            char out[8] = {};
            fields.ReadFieldOfKind(position, kind, out, sizeof out);
        }
        CAddressRange range(&fields, nullptr);
        range.Clear();
        range.SetRecord(reference, 1);
        if (range.ReadFull(nullptr)) {
            range.Normalize();
            std::vector<CHouseSubRange> stretches;
            range.GetSideList(stretches, 0);
            range.GetSideList(stretches, 1);
            int side = 0;
            double where = 0;
            char nearest[16] = {};
            range.FindNumber("12", &side, &where, nearest, sizeof nearest);
            CheckEnded(nearest, sizeof nearest);
        }
    }
    EngSetDbCalls(nullptr);
    return 0;
}
