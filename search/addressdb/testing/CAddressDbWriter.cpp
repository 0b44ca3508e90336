#include "CAddressDbWriter.h"

#include <algorithm>
#include <stdexcept>

namespace cvnAddressTesting {

namespace {

using cvnDbTesting::DbFieldDef;

DbFieldDef Field(const std::string& name, char type, int16_t length, int16_t dimension = 0)
{
    DbFieldDef field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.dims = {dimension, 0, 0};
    return field;
}

std::string Word(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return out;
}

}  // namespace

uint32_t CNameTextWriter::Add(const std::string& text, bool terminate)
{
    const uint32_t id = IdAt(m_bytes.size());
    m_bytes += text;
    if (terminate) {
        m_bytes.push_back('\0');
    }
    return id;
}

void CNameTextWriter::PadTo(uint32_t offset)
{
    if (offset >= kNameTextBytes) {
        throw std::invalid_argument("offset beyond a name-text record");
    }
    while (m_bytes.size() % kNameTextBytes != offset) {
        m_bytes.push_back('\0');
    }
}

std::vector<std::string> CNameTextWriter::Records() const
{
    std::vector<std::string> records;
    for (size_t at = 0; at < m_bytes.size() || records.empty(); at += kNameTextBytes) {
        std::string record = m_bytes.substr(std::min(at, m_bytes.size()), kNameTextBytes);
        record.resize(kNameTextBytes, '\0');
        records.push_back(record);
    }
    return records;
}

int32_t CAddressDbWriter::TextZip(uint32_t nameId)
{
    if ((nameId & 0x00800000u) != 0) {
        throw std::invalid_argument("a text zip cannot name a record above 0x7FFFFF");
    }
    return static_cast<int32_t>(0x80000000u | (nameId >> 24) << 23 | (nameId & 0x007FFFFFu));
}

cvnDbTesting::DbLayout CAddressDbWriter::Build(const AddressDbContents& contents)
{
    cvnDbTesting::DbSchema schema;
    schema.name = contents.name;
    schema.files.push_back(cvnDbTesting::DbFileDef{.name = contents.name + ".d00", .pageSize = 512});
    schema.files.push_back(cvnDbTesting::DbFileDef{.name = contents.name + ".d01", .pageSize = 1024});

    cvnDbTesting::DbRecordDef zip{.name = "ZIP", .file = kZipFile};
    zip.fields = {Field("ZIP_VALUE", 'l', 4), Field("CITY_ID", 'l', 4)};
    if (contents.extended) {
        zip.fields.push_back(Field("SETTLEMENT_ID", 'l', 4));
        zip.fields.push_back(Field("STATE_ID", 'l', 4));
    }
    schema.records.push_back(zip);
    schema.records.push_back(cvnDbTesting::DbRecordDef{
        .name = "NAME_TEXT", .file = kNameTextFile, .fields = {Field("TEXT", 'c', kNameTextBytes, kNameTextBytes)}});

    const bool withPlaces = contents.allTypes || contents.streams || !contents.places.empty() ||
                            !contents.zipIndex.empty() || !contents.index.empty() ||
                            !contents.pure.empty();
    const size_t zipIndexWords = contents.zipIndex.empty() ? 2 : contents.zipIndex.front().size();
    if (withPlaces) {
        for (int f = 2; f <= 5; ++f) {
            schema.files.push_back(cvnDbTesting::DbFileDef{.name = contents.name + ".d0" + std::to_string(f), .pageSize = 512});
        }
        auto words = [](const std::string& prefix, size_t count) {
            std::vector<DbFieldDef> fields;
            for (size_t i = 0; i < count; ++i) {
                fields.push_back(Field(prefix + "_" + std::to_string(i), 'l', 4));
            }
            return fields;
        };
        schema.records.push_back(cvnDbTesting::DbRecordDef{
            .name = "PLACE", .file = kPlaceFile, .fields = words("PLACE", contents.placeGroupLayout ? (contents.placeCoordinates ? 3 : 1) : (contents.placeCoordinates ? 5 : 3))});
        schema.records.push_back(
            cvnDbTesting::DbRecordDef{.name = "ZIP_INDEX", .file = kZipIndexFile, .fields = words("ZIPIDX", zipIndexWords)});
        schema.records.push_back(cvnDbTesting::DbRecordDef{.name = "INDEX", .file = kIndexFile, .fields = words("INDEX", 2)});
        schema.records.push_back(cvnDbTesting::DbRecordDef{.name = "PURE", .file = kPureFile, .fields = words("PURE", 5)});
    }

    if (contents.streams) {
        for (int f = kFieldTypeFile; f <= kStreamAFile; ++f) {
            schema.files.push_back(
                cvnDbTesting::DbFileDef{.name = contents.name + ".d0" + std::to_string(f), .pageSize = 1024});
        }
        schema.records.push_back(cvnDbTesting::DbRecordDef{
            .name = "FIELD_TYPE", .file = kFieldTypeFile, .fields = {Field("ENTRY", 'c', 6, 6)}});
        schema.records.push_back(cvnDbTesting::DbRecordDef{
            .name = "STREAM_B", .file = kStreamBFile, .fields = {Field("BLOCK", 'c', kNameTextBytes, kNameTextBytes)}});
        schema.records.push_back(cvnDbTesting::DbRecordDef{
            .name = "STREAM_A", .file = kStreamAFile, .fields = {Field("BLOCK", 'c', kNameTextBytes, kNameTextBytes)}});
    }

    cvnDbTesting::DbContent content;
    for (const ZipRow& row : contents.zips) {
        cvnDbTesting::DbRow out{.type = 0, .values = {Word(static_cast<uint32_t>(row.zip)), Word(row.city)}};
        if (contents.extended) {
            out.values.push_back(Word(row.settlement));
            out.values.push_back(Word(row.state));
        }
        content.rows.push_back(out);
    }
    for (const std::string& record : contents.names.Records()) {
        content.rows.push_back(cvnDbTesting::DbRow{.type = 1, .values = {record}});
    }
    auto row = [&content](int type, const std::vector<uint32_t>& values) {
        cvnDbTesting::DbRow out{.type = type};
        for (uint32_t value : values) {
            out.values.push_back(Word(value));
        }
        content.rows.push_back(out);
    };
    for (const PlaceRow& place : contents.places) {
        std::vector<uint32_t> values = {place.nameReference};
        if (!contents.placeGroupLayout) {
            values.push_back(place.value1);
            values.push_back(place.value2);
        }
        if (contents.placeCoordinates) {
            values.push_back(static_cast<uint32_t>(place.x));
            values.push_back(static_cast<uint32_t>(place.y));
        }
        row(2, values);
    }
    for (const std::vector<uint32_t>& record : contents.zipIndex) {
        if (record.size() != zipIndexWords) {
            throw std::invalid_argument("zip index records of differing lengths");
        }
        row(3, record);
    }
    for (const auto& [w0, w1] : contents.index) {
        row(4, {w0, w1});
    }
    for (const std::vector<uint32_t>& record : contents.pure) {
        if (record.size() != 5) {
            throw std::invalid_argument("a pure zip record has five words");
        }
        row(5, record);
    }
    if (contents.streams) {
        // Position little-endian, then the type code's high and low byte.
        for (const auto& [position, code] : contents.fieldTypes) {
            std::string entry = Word(position);
            entry.push_back(static_cast<char>(code >> 8));
            entry.push_back(static_cast<char>(code & 0xFF));
            content.rows.push_back(cvnDbTesting::DbRow{.type = 6, .values = {entry}});
        }
        for (const std::string& block : contents.streamB.Records()) {
            content.rows.push_back(cvnDbTesting::DbRow{.type = 7, .values = {block}});
        }
        for (const std::string& block : contents.streamA.Records()) {
            content.rows.push_back(cvnDbTesting::DbRow{.type = 8, .values = {block}});
        }
    }
    return cvnDbTesting::CDbWriter::Layout(schema, content);
}

}  // namespace cvnAddressTesting
