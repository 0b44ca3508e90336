#include "CDbdImage.h"

#include <stdexcept>

namespace cvnDbTesting {

namespace {

void Put16(std::string& out, int32_t value)
{
    const auto v = static_cast<uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

int16_t CountOf(const std::optional<int16_t>& given, size_t actual)
{
    return given.value_or(static_cast<int16_t>(actual));
}

}  // namespace

int DbdImage::EntrySize(const std::string& version)
{
    if (version == "V3.00" || version == "V3.10") {
        return 60;
    }
    if (version == "V3.01" || version == "V3.11") {
        return 72;
    }
    if (version == "V5.00" || version == "V5.10") {
        return 560;
    }
    if (version == "U5.00" || version == "U5.10") {
        return 1084;
    }
    // Any other text: the smallest entry, so that a test of an unknown version still writes one.
    return 60;
}

int DbdImage::AttributeOffset(const std::string& version)
{
    return EntrySize(version) >= 560 ? 536 : 50;
}

bool DbdImage::HasSlotHeader(const std::string& version)
{
    return version.size() < 4 || version[3] != '1';
}

std::string DbdImage::Build() const
{
    if (version.size() != 5) {
        throw std::invalid_argument("a version text has five characters");
    }
    std::string out = version;
    out.push_back('\x1A');
    Put16(out, pageSize);
    Put16(out, CountOf(counts[0], files.size()));
    Put16(out, CountOf(counts[1], records.size()));
    Put16(out, CountOf(counts[2], fields.size()));
    Put16(out, CountOf(counts[3], sets.size()));
    Put16(out, CountOf(counts[4], members.size()));
    Put16(out, CountOf(counts[5], sorts.size()));
    Put16(out, CountOf(counts[6], keys.size()));

    const size_t entrySize = static_cast<size_t>(EntrySize(version));
    const size_t attributes = static_cast<size_t>(AttributeOffset(version));
    for (const DbdFile& file : files) {
        std::string entry(entrySize, '\0');
        entry.replace(0, std::min(file.name.size(), attributes), file.name.substr(0, attributes));
        std::string a;
        a.push_back(file.openState);
        a.push_back(file.type);
        Put16(a, file.slotsPerPage);
        Put16(a, file.slotSize);
        Put16(a, file.pageSize);
        Put16(a, file.flags);
        entry.replace(attributes, a.size(), a);
        out += entry;
    }
    for (const DbdRecord& r : records) {
        for (int16_t w : {r.file, r.length, r.dataOffset, r.firstField, r.fieldCount, r.flags}) {
            Put16(out, w);
        }
    }
    for (const DbdField& f : fields) {
        out.push_back(f.keyType);
        out.push_back(f.type);
        for (int16_t w : {f.length, f.dims[0], f.dims[1], f.dims[2], f.unused[0], f.unused[1], f.offset, f.record,
                          f.flags}) {
            Put16(out, w);
        }
    }
    for (const DbdSet& s : sets) {
        for (int16_t w : {s.unused, s.owner, s.pointerOffset, s.firstMember, s.memberCount, s.flags}) {
            Put16(out, w);
        }
    }
    for (const DbdMember& m : members) {
        for (int16_t w : {m.record, m.pointerOffset, m.firstSort, m.sortCount}) {
            Put16(out, w);
        }
    }
    for (const DbdSort& s : sorts) {
        Put16(out, s.field);
        Put16(out, s.set);
    }
    for (const DbdKey& k : keys) {
        for (int16_t w : {k.keyField, k.field, k.position, k.order}) {
            Put16(out, w);
        }
    }
    for (const std::string& name : names) {
        out += name;
        out.push_back('\n');
    }
    return out + tail;
}

}  // namespace cvnDbTesting
