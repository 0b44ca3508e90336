#include "CDbWriter.h"

#include "CContainerImageWriter.h"
#include "CHostFileWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace cvnDbTesting {

namespace {

constexpr int16_t kSlotHeader = 6;
constexpr int16_t kPageHeader = 4;
constexpr int16_t kSetPointer = 12;
constexpr int16_t kTimestampedSetPointer = 16;
constexpr int16_t kMemberPointer = 12;
constexpr int16_t kIndexSlot = 8;
constexpr uint16_t kDeleted = 0x8000;
constexpr uint16_t kNextPositionFlag = 0x2;

void Put16At(std::string& out, size_t at, uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32At(std::string& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string Fit(const std::string& value, size_t length)
{
    std::string out = value.substr(0, length);
    out.resize(length, '\0');
    return out;
}

int16_t FieldLength(const DbRecordDef& record, const DbFieldDef& field)
{
    if (field.type != 'k') {
        return field.length;
    }
    int32_t length = 0;
    for (const auto& component : field.components) {
        length += record.fields.at(static_cast<size_t>(component.first)).length;
    }
    return static_cast<int16_t>(length);
}

// A plain file's bytes: page zero with the next free slot, then the pages of slots.
std::string PlainFile(int16_t pageSize, int16_t slotsPerPage, int16_t slotSize, uint32_t nextFree,
                      const std::vector<std::string>& slots)
{
    std::string out(static_cast<size_t>(pageSize), '\0');
    Put32At(out, 4, nextFree);
    const uint32_t used = nextFree - 1;
    const uint32_t pages = (used + static_cast<uint32_t>(slotsPerPage) - 1) / static_cast<uint32_t>(slotsPerPage);
    for (uint32_t n = 1; n <= pages; ++n) {
        std::string page(static_cast<size_t>(pageSize), '\0');
        for (uint32_t j = 0; j < static_cast<uint32_t>(slotsPerPage); ++j) {
            const uint32_t s = (n - 1) * static_cast<uint32_t>(slotsPerPage) + j + 1;
            if (s <= slots.size()) {
                page.replace(kPageHeader + j * static_cast<uint32_t>(slotSize), static_cast<size_t>(slotSize),
                             Fit(slots[s - 1], static_cast<size_t>(slotSize)));
            }
        }
        out += page;
    }
    return out;
}

}  // namespace

// ---- Layout --------------------------------------------------------------------------------

DbLayout CDbWriter::Layout(const DbSchema& schema, const DbContent& content)
{
    DbLayout layout;
    layout.name = schema.name;
    layout.schema = schema;
    layout.content = content;
    DbdImage& dbd = layout.dictionary;
    dbd.version = schema.version;
    const bool header = DbdImage::HasSlotHeader(schema.version);

    // Record layouts.
    for (size_t r = 0; r < schema.records.size(); ++r) {
        const DbRecordDef& desc = schema.records[r];
        DbRecordLayout record;
        int32_t at = header ? kSlotHeader : 0;
        at += desc.timestamps ? 8 : 0;
        at += (desc.optionalKeys + 7) / 8;
        record.dataOffset = static_cast<int16_t>(at);
        for (const DbFieldDef& field : desc.fields) {
            record.fieldOffsets.push_back(field.type == 'k' ? 0 : static_cast<int16_t>(at));
            at += field.type == 'k' ? 0 : field.length;
        }
        for (size_t s = 0; s < schema.sets.size(); ++s) {
            if (schema.sets[s].owner == static_cast<int>(r)) {
                record.setPointers[static_cast<int>(s)] = static_cast<int16_t>(at);
                at += schema.sets[s].timestamp ? kTimestampedSetPointer : kSetPointer;
            }
        }
        for (size_t s = 0; s < schema.sets.size(); ++s) {
            const auto& members = schema.sets[s].members;
            if (std::find(members.begin(), members.end(), static_cast<int>(r)) != members.end()) {
                record.memberPointers[static_cast<int>(s)] = static_cast<int16_t>(at);
                at += kMemberPointer;
            }
        }
        record.length = static_cast<int16_t>(at);
        layout.records.push_back(record);
    }

    // Files: each compacted file is followed by its index file in the table.
    std::vector<int16_t> slotSizes;
    std::vector<int16_t> slotsPerPage;
    int16_t largest = 0;
    for (size_t i = 0; i < schema.files.size(); ++i) {
        const DbFileDef& desc = schema.files[i];
        int16_t slotSize = desc.slotSize;
        if (slotSize == 0) {
            slotSize = 1;
            for (size_t r = 0; r < schema.records.size(); ++r) {
                if (schema.records[r].file == static_cast<int>(i)) {
                    slotSize = std::max(slotSize, layout.records[r].length);
                }
            }
        }
        const int16_t spp = desc.slotsPerPage != 0 ? desc.slotsPerPage
                                                   : static_cast<int16_t>(std::max(1, (desc.pageSize - kPageHeader) / slotSize));
        slotSizes.push_back(slotSize);
        slotsPerPage.push_back(spp);
        largest = std::max(largest, desc.pageSize);

        DbFileImage image;
        image.tableIndex = static_cast<int>(dbd.files.size());
        image.compaction = desc.compaction;
        layout.files.push_back(image);
        uint16_t flags = 0;
        if (desc.compaction) {
            flags = static_cast<uint16_t>(desc.compaction->formatFlags | (desc.compaction->nextPosition ? kNextPositionFlag : 0));
        }
        dbd.files.push_back(DbdFile{desc.name, desc.openState, desc.type, spp, slotSize, desc.pageSize, flags});
        if (desc.compaction) {
            const int16_t indexPage = desc.compaction->indexPageSize;
            dbd.files.push_back(DbdFile{desc.compaction->indexName, 'c', 'd',
                                        static_cast<int16_t>((indexPage - kPageHeader) / kIndexSlot), kIndexSlot, indexPage, 0});
        }
    }
    dbd.pageSize = largest;

    // Dictionary tables.
    std::vector<int16_t> firstField;
    for (size_t r = 0; r < schema.records.size(); ++r) {
        const DbRecordDef& desc = schema.records[r];
        firstField.push_back(static_cast<int16_t>(dbd.fields.size()));
        dbd.records.push_back(DbdRecord{static_cast<int16_t>(layout.files.at(static_cast<size_t>(desc.file)).tableIndex),
                                        layout.records[r].length, layout.records[r].dataOffset,
                                        static_cast<int16_t>(dbd.fields.size()),
                                        static_cast<int16_t>(desc.system ? -1 : static_cast<int>(desc.fields.size())),
                                        static_cast<int16_t>(desc.timestamps ? 1 : 0)});
        for (size_t f = 0; f < desc.fields.size(); ++f) {
            const DbFieldDef& field = desc.fields[f];
            DbdField entry;
            entry.keyType = field.keyType;
            entry.type = field.type;
            entry.length = FieldLength(desc, field);
            entry.dims = field.dims;
            entry.record = static_cast<int16_t>(r);
            entry.flags = field.flags;
            entry.offset = layout.records[r].fieldOffsets[f];
            dbd.fields.push_back(entry);
        }
    }
    for (size_t r = 0; r < schema.records.size(); ++r) {
        const DbRecordDef& desc = schema.records[r];
        for (size_t f = 0; f < desc.fields.size(); ++f) {
            const DbFieldDef& field = desc.fields[f];
            if (field.type != 'k') {
                continue;
            }
            const int16_t keyField = static_cast<int16_t>(firstField[r] + f);
            dbd.fields[static_cast<size_t>(keyField)].offset = static_cast<int16_t>(dbd.keys.size());
            int16_t position = 0;
            for (const auto& [component, order] : field.components) {
                dbd.keys.push_back(DbdKey{keyField, static_cast<int16_t>(firstField[r] + component), position, order});
                position = static_cast<int16_t>(position + desc.fields.at(static_cast<size_t>(component)).length);
            }
        }
    }
    for (size_t s = 0; s < schema.sets.size(); ++s) {
        const DbSetDef& set = schema.sets[s];
        dbd.sets.push_back(DbdSet{0, static_cast<int16_t>(set.owner),
                                  layout.records.at(static_cast<size_t>(set.owner)).setPointers.at(static_cast<int>(s)),
                                  static_cast<int16_t>(dbd.members.size()), static_cast<int16_t>(set.members.size()),
                                  static_cast<int16_t>(set.timestamp ? 1 : 0)});
        for (int member : set.members) {
            dbd.members.push_back(DbdMember{static_cast<int16_t>(member),
                                            layout.records.at(static_cast<size_t>(member)).memberPointers.at(static_cast<int>(s)),
                                            0, 0});
        }
    }
    for (const DbRecordDef& record : schema.records) {
        dbd.names.push_back(record.name);
    }
    for (const DbRecordDef& record : schema.records) {
        for (const DbFieldDef& field : record.fields) {
            dbd.names.push_back(field.name);
        }
    }
    for (const DbSetDef& set : schema.sets) {
        dbd.names.push_back(set.name);
    }

    // Rows: slots of each file in row order.
    for (size_t row = 0; row < content.rows.size(); ++row) {
        const DbRow& data = content.rows[row];
        const DbRecordDef& desc = schema.records.at(static_cast<size_t>(data.type));
        const DbRecordLayout& record = layout.records[static_cast<size_t>(data.type)];
        DbFileImage& file = layout.files.at(static_cast<size_t>(desc.file));
        const uint32_t slot = file.nextFree++;
        const uint32_t address = static_cast<uint32_t>(file.tableIndex) << 24 | slot;
        layout.addresses.push_back(address);
        std::string bytes(static_cast<size_t>(slotSizes[static_cast<size_t>(desc.file)]), '\0');
        size_t at = 0;
        if (header) {
            Put16At(bytes, 0, static_cast<uint32_t>(data.type) | data.headerBits | (data.deleted ? kDeleted : 0));
            Put32At(bytes, 2, address);
            at = kSlotHeader;
        }
        if (desc.timestamps) {
            Put32At(bytes, at, data.stamps[0]);
            Put32At(bytes, at + 4, data.stamps[1]);
            at += 8;
        }
        bytes.replace(at, data.optionalKeyBits.size(), data.optionalKeyBits);
        for (size_t f = 0; f < desc.fields.size() && f < data.values.size(); ++f) {
            if (desc.fields[f].type != 'k') {
                bytes.replace(static_cast<size_t>(record.fieldOffsets[f]), static_cast<size_t>(desc.fields[f].length),
                              Fit(data.values[f], static_cast<size_t>(desc.fields[f].length)));
            }
        }
        file.slots.push_back(bytes);
    }

    // Set connections: members in link order.
    std::map<std::pair<int, size_t>, std::vector<size_t>> chains;
    for (const DbLink& link : content.links) {
        chains[{link.set, link.owner}].push_back(link.member);
    }
    for (const auto& [key, members] : chains) {
        const auto& [set, owner] = key;
        std::string& ownerSlot = layout.Slot(owner);
        const int16_t at = layout.records.at(static_cast<size_t>(content.rows.at(owner).type)).setPointers.at(set);
        Put32At(ownerSlot, static_cast<size_t>(at), static_cast<uint32_t>(members.size()));
        Put32At(ownerSlot, static_cast<size_t>(at) + 4, layout.addresses.at(members.front()));
        Put32At(ownerSlot, static_cast<size_t>(at) + 8, layout.addresses.at(members.back()));
        for (size_t i = 0; i < members.size(); ++i) {
            std::string& memberSlot = layout.Slot(members[i]);
            const int16_t mp =
                layout.records.at(static_cast<size_t>(content.rows.at(members[i]).type)).memberPointers.at(set);
            Put32At(memberSlot, static_cast<size_t>(mp), layout.addresses.at(owner));
            Put32At(memberSlot, static_cast<size_t>(mp) + 4, i > 0 ? layout.addresses.at(members[i - 1]) : 0);
            Put32At(memberSlot, static_cast<size_t>(mp) + 8, i + 1 < members.size() ? layout.addresses.at(members[i + 1]) : 0);
        }
    }
    return layout;
}

// ---- Answers -------------------------------------------------------------------------------

std::string& DbLayout::Slot(size_t row)
{
    const DbRecordDef& desc = schema.records.at(static_cast<size_t>(content.rows.at(row).type));
    return files.at(static_cast<size_t>(desc.file)).slots.at((addresses.at(row) & 0xFFFFFFu) - 1);
}

size_t DbLayout::SlotOffset(size_t row) const
{
    const DbRecordDef& desc = schema.records.at(static_cast<size_t>(content.rows.at(row).type));
    const DbdFile& entry = TableEntry(desc.file);
    const uint32_t s = (addresses.at(row) & 0xFFFFFFu) - 1;
    const uint32_t page = s / static_cast<uint32_t>(entry.slotsPerPage) + 1;
    return size_t{page} * static_cast<size_t>(entry.pageSize) + kPageHeader +
           (s % static_cast<uint32_t>(entry.slotsPerPage)) * static_cast<size_t>(entry.slotSize);
}

std::string DbLayout::RecordData(size_t row) const
{
    const int type = content.rows.at(row).type;
    const DbRecordLayout& record = records.at(static_cast<size_t>(type));
    const DbRecordDef& desc = schema.records.at(static_cast<size_t>(type));
    const std::string& slot =
        files.at(static_cast<size_t>(desc.file)).slots.at((addresses.at(row) & 0xFFFFFFu) - 1);
    return slot.substr(static_cast<size_t>(record.dataOffset), static_cast<size_t>(record.length - record.dataOffset));
}

std::string DbLayout::FieldValue(size_t row, int field) const
{
    const int type = content.rows.at(row).type;
    const DbRecordLayout& record = records.at(static_cast<size_t>(type));
    const DbRecordDef& desc = schema.records.at(static_cast<size_t>(type));
    const std::string& slot =
        files.at(static_cast<size_t>(desc.file)).slots.at((addresses.at(row) & 0xFFFFFFu) - 1);
    const DbFieldDef& f = desc.fields.at(static_cast<size_t>(field));
    if (f.type != 'k') {
        return slot.substr(static_cast<size_t>(record.fieldOffsets[static_cast<size_t>(field)]), static_cast<size_t>(f.length));
    }
    std::string value;
    for (const auto& component : f.components) {
        const auto at = static_cast<size_t>(component.first);
        value += slot.substr(static_cast<size_t>(record.fieldOffsets[at]), static_cast<size_t>(desc.fields[at].length));
    }
    return value;
}

std::string DbLayout::PageImage(int file, uint32_t page) const
{
    const DbdFile& entry = TableEntry(file);
    const DbFileImage& image = files.at(static_cast<size_t>(file));
    std::string out(static_cast<size_t>(entry.pageSize), '\0');
    for (uint32_t j = 0; j < static_cast<uint32_t>(entry.slotsPerPage); ++j) {
        const uint32_t s = (page - 1) * static_cast<uint32_t>(entry.slotsPerPage) + j + 1;
        if (s < image.nextFree) {
            out.replace(kPageHeader + j * static_cast<uint32_t>(entry.slotSize), static_cast<size_t>(entry.slotSize),
                        Fit(image.slots[s - 1], static_cast<size_t>(entry.slotSize)));
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> DbLayout::Files() const
{
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back(name + ".dbd", dictionary.Build());
    for (size_t i = 0; i < files.size(); ++i) {
        const DbFileImage& image = files[i];
        const DbFileDef& desc = schema.files[i];
        const DbdFile& entry = TableEntry(static_cast<int>(i));
        if (desc.content) {
            out.emplace_back(entry.name, *desc.content);
            continue;
        }
        if (!image.compaction) {
            out.emplace_back(entry.name,
                             PlainFile(entry.pageSize, entry.slotsPerPage, entry.slotSize, image.nextFree, image.slots));
            continue;
        }
        const DbCompaction& c = *image.compaction;
        const uint32_t pages = entry.type == 'k' ? image.nextFree - 1
                                                 : (image.nextFree - 1) / static_cast<uint32_t>(entry.slotsPerPage) + 1;
        std::string bytes(12, '\0');
        Put32At(bytes, 4, image.nextFree);
        std::vector<std::string> index;
        for (uint32_t n = 1; n <= pages; ++n) {
            const auto form = c.forms.count(n) ? c.forms.at(n) : DbPageForm::Deflated;
            int32_t word0 = 0;
            uint32_t word1 = 0;
            if (form != DbPageForm::Missing) {
                const std::string plain = PageImage(static_cast<int>(i), n);
                const std::string encoded =
                    c.rawPages.count(n) ? c.rawPages.at(n) : (form == DbPageForm::Deflated ? CDbWriter::Deflate(plain) : plain);
                const auto position = static_cast<int32_t>(bytes.size());
                word0 = form == DbPageForm::Deflated ? position : ~position;
                word1 = static_cast<uint32_t>(encoded.size());
                bytes += encoded;
            }
            if (c.positions.count(n)) {
                word0 = c.positions.at(n);
            }
            if (c.lengths.count(n)) {
                word1 = c.lengths.at(n);
            }
            std::string slot(kIndexSlot, '\0');
            Put32At(slot, 0, static_cast<uint32_t>(word0));
            Put32At(slot, 4, word1);
            index.push_back(slot);
        }
        out.emplace_back(entry.name, bytes);
        const DbdFile& ix = dictionary.files.at(static_cast<size_t>(image.tableIndex) + 1);
        out.emplace_back(ix.name, PlainFile(ix.pageSize, ix.slotsPerPage, ix.slotSize,
                                            static_cast<uint32_t>(index.size()) + 1, index));
    }
    return out;
}

// ---- Helpers ---------------------------------------------------------------------------------

std::string CDbWriter::Deflate(const std::string& bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(length);
    return out;
}

std::string CDbWriter::KeyFile(int16_t pageSize, int16_t valueLength, const std::vector<KeySlot>& keys)
{
    const size_t slotSize = 4 + 2 + static_cast<size_t>(valueLength) + 4;
    if (6 + (keys.size() + 1) * slotSize > static_cast<size_t>(pageSize)) {
        throw std::invalid_argument("the keys do not fit one page");
    }
    std::string out(static_cast<size_t>(pageSize), '\0');
    Put32At(out, 4, 2);   // one page in use
    std::string page(static_cast<size_t>(pageSize), '\0');
    Put16At(page, 4, static_cast<uint32_t>(keys.size()));
    size_t at = 6;
    for (const KeySlot& key : keys) {
        Put32At(page, at, 0xFFFFFFFFu);
        Put16At(page, at + 4, static_cast<uint16_t>(key.keyNumber));
        page.replace(at + 6, static_cast<size_t>(valueLength), Fit(key.value, static_cast<size_t>(valueLength)));
        Put32At(page, at + 6 + static_cast<size_t>(valueLength), key.address);
        at += slotSize;
    }
    Put32At(page, at, 0xFFFFFFFFu);
    return out + page;
}

bool CDbWriter::WriteToFolder(const DbLayout& layout, const std::string& hostFolder)
{
    for (const auto& [name, bytes] : layout.Files()) {
        if (!cvnMapTesting::CHostFileWriter::Write(bytes, hostFolder + "/" + name)) {
            return false;
        }
    }
    return true;
}

std::vector<cvnMapTesting::ContainerFile> CDbWriter::ContainerFiles(const DbLayout& layout)
{
    std::vector<cvnMapTesting::ContainerFile> out;
    for (const auto& [name, bytes] : layout.Files()) {
        out.push_back(cvnMapTesting::ContainerFile{name, bytes});
    }
    return out;
}

}  // namespace cvnDbTesting
