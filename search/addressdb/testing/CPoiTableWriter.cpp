#include "CPoiTableWriter.h"

#include <algorithm>
#include <cstring>

namespace cvnAddressTesting {

namespace {

cvnDbTesting::DbFieldDef Bytes(const std::string& name, int16_t length)
{
    cvnDbTesting::DbFieldDef field;
    field.name = name;
    field.type = 'c';
    field.length = length;
    field.dims = {length, 0, 0};
    return field;
}

void Put32(std::string& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

void PutName(std::string& out, size_t at, const std::string& name)
{
    std::memcpy(out.data() + at, name.data(), std::min<size_t>(name.size(), 25));
}

constexpr int kFieldRecord = 0;
constexpr int kSubFieldRecord = 1;
constexpr int kRowRecord = 2;
constexpr int kTextRecord = 3;
constexpr int kValueRecord = 4;

}  // namespace

cvnDbTesting::DbLayout CPoiTableWriter::Build(const PoiTableContents& contents)
{
    cvnDbTesting::DbSchema schema;
    schema.name = contents.name;
    const char* names[] = {"FIELD", "SUBFIELD", "ROW", "TEXT", "VALUE"};
    const int16_t sizes[] = {200, 192, 12, 248, 26};
    for (int k = 0; k < 5; ++k) {
        schema.files.push_back(cvnDbTesting::DbFileDef{.name = contents.name + ".d0" + std::to_string(k), .pageSize = 1024});
        schema.records.push_back(cvnDbTesting::DbRecordDef{.name = names[k], .file = k, .fields = {Bytes(std::string(names[k]) + "_DATA", sizes[k])}});
    }
    schema.sets.push_back(cvnDbTesting::DbSetDef{.name = "FIELD_SUBFIELDS", .owner = kFieldRecord, .members = {kSubFieldRecord}});
    schema.sets.push_back(cvnDbTesting::DbSetDef{.name = "FIELD_VALUES", .owner = kFieldRecord, .members = {kValueRecord}});
    schema.sets.push_back(cvnDbTesting::DbSetDef{.name = "SUBFIELD_VALUES", .owner = kSubFieldRecord, .members = {kValueRecord}});

    cvnDbTesting::DbContent content;
    auto add = [&content](int type, std::string bytes) {
        content.rows.push_back(cvnDbTesting::DbRow{.type = type, .values = {std::move(bytes)}});
        return content.rows.size() - 1;
    };
    auto value = [](const PoiValue& v) {
        std::string bytes(26, '\0');
        PutName(bytes, 0, v.text);
        bytes[25] = static_cast<char>(v.flag);
        return bytes;
    };
    for (const PoiField& field : contents.fields) {
        std::string bytes(200, '\0');
        const int64_t count = field.rowCount >= 0 ? field.rowCount : int64_t{field.lastRow} - field.firstRow + 1;
        Put32(bytes, 0, static_cast<uint32_t>(count));
        Put32(bytes, 4, field.firstRow);
        Put32(bytes, 8, field.lastRow);
        for (size_t i = 0; i < field.letters.size(); ++i) {
            Put32(bytes, 12 + 4 * i, field.letters[i]);
        }
        Put32(bytes, 168, field.displayNameId);
        PutName(bytes, 172, field.name);
        bytes[197] = static_cast<char>(field.type);
        const size_t owner = add(kFieldRecord, bytes);
        for (const PoiValue& v : field.common) {
            content.links.push_back({1, owner, add(kValueRecord, value(v))});
        }
        for (const PoiSubField& sub : field.subFields) {
            std::string subBytes(192, '\0');
            Put32(subBytes, 0, sub.displayNameId);
            PutName(subBytes, 164, sub.name);
            subBytes[189] = static_cast<char>(sub.type);
            const size_t subRow = add(kSubFieldRecord, subBytes);
            content.links.push_back({0, owner, subRow});
            for (const PoiValue& v : sub.values) {
                content.links.push_back({2, subRow, add(kValueRecord, value(v))});
            }
        }
    }
    for (const PoiRow& row : contents.rows) {
        std::string bytes(12, '\0');
        Put32(bytes, 0, row.nameId);
        Put32(bytes, 4, static_cast<uint32_t>(row.value));
        bytes[8] = static_cast<char>(row.value2 & 0xFF);
        bytes[9] = static_cast<char>(row.value2 >> 8);
        bytes[10] = static_cast<char>(row.field);
        bytes[11] = static_cast<char>(row.subField);
        add(kRowRecord, bytes);
    }
    for (const std::string& record : contents.texts.Records()) {
        add(kTextRecord, record);
    }
    return cvnDbTesting::CDbWriter::Layout(schema, content);
}

}  // namespace cvnAddressTesting
