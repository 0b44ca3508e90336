#include "CLayerTableWriter.h"

#include <cstring>

namespace cvnAddressTesting {

namespace {

cvnDbTesting::DbFieldDef Field(const std::string& name, char type, int16_t length)
{
    cvnDbTesting::DbFieldDef field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.dims = {type == 'c' ? length : int16_t{0}, 0, 0};
    return field;
}

}  // namespace

std::string CLayerTableWriter::Bytes32(uint32_t value)
{
    std::string out(4, '\0');
    for (size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return out;
}

std::string CLayerTableWriter::Bytes16(uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string CLayerTableWriter::BytesDouble(double value)
{
    std::string out(sizeof value, '\0');
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

cvnDbTesting::DbLayout CLayerTableWriter::Build(const LayerTableContents& contents)
{
    cvnDbTesting::DbSchema schema;
    schema.name = contents.name;
    for (int f = 0; f < 5; ++f) {
        schema.files.push_back(
            cvnDbTesting::DbFileDef{.name = contents.name + ".d0" + std::to_string(f), .pageSize = 1024});
    }
    cvnDbTesting::DbRecordDef main{.name = "LAYER", .file = kLayerFile};
    main.fields = {Field("NAME_ID", 'l', 4), Field("FEATURE", 'l', 4), Field("SUBVALUE", 's', 2), Field("GROUP", 'c', 1)};
    for (const LayerAttribute& attribute : contents.attributes) {
        main.fields.push_back(Field(attribute.name, attribute.type, attribute.length));
        main.fields.back().flags = attribute.flags;
    }
    schema.records.push_back(main);
    schema.records.push_back(cvnDbTesting::DbRecordDef{
        .name = "MEMBER", .file = kMemberFile, .fields = {Field("FEATURE_RECORD", 'l', 4), Field("FEATURE_SUB", 's', 2)}});
    schema.records.push_back(
        cvnDbTesting::DbRecordDef{.name = "NAME_TEXT", .file = kLayerNameFile, .fields = {Field("TEXT", 'c', kNameTextBytes)}});
    cvnDbTesting::DbRecordDef zip{.name = "ZIP", .file = kLayerZipFile};
    zip.fields = {Field("ZIP_VALUE", 'l', 4), Field("CITY_ID", 'l', 4)};
    if (contents.extended) {
        zip.fields.push_back(Field("SETTLEMENT_ID", 'l', 4));
        zip.fields.push_back(Field("STATE_ID", 'l', 4));
    }
    schema.records.push_back(zip);
    schema.records.push_back(cvnDbTesting::DbRecordDef{
        .name = "ZIP_TEXT", .file = kLayerZipNameFile, .fields = {Field("TEXT", 'c', kNameTextBytes)}});

    cvnDbTesting::DbContent content;
    for (const LayerRow& row : contents.rows) {
        cvnDbTesting::DbRow out{.type = 0,
                                .values = {Bytes32(row.nameId), Bytes32(static_cast<uint32_t>(row.feature)),
                                           Bytes16(row.subValue), std::string(1, static_cast<char>(row.group))}};
        for (size_t f = 0; f < contents.attributes.size(); ++f) {
            out.values.push_back(f < row.fields.size() ? row.fields[f] : std::string());
        }
        content.rows.push_back(out);
    }
    for (const auto& [feature, sub] : contents.members) {
        content.rows.push_back(
            cvnDbTesting::DbRow{.type = 1, .values = {Bytes32(static_cast<uint32_t>(feature)), Bytes16(sub)}});
    }
    for (const std::string& record : contents.names.Records()) {
        content.rows.push_back(cvnDbTesting::DbRow{.type = 2, .values = {record}});
    }
    for (const ZipRow& row : contents.zips) {
        cvnDbTesting::DbRow out{.type = 3, .values = {Bytes32(static_cast<uint32_t>(row.zip)), Bytes32(row.city)}};
        if (contents.extended) {
            out.values.push_back(Bytes32(row.settlement));
            out.values.push_back(Bytes32(row.state));
        }
        content.rows.push_back(out);
    }
    for (const std::string& record : contents.zipNames.Records()) {
        content.rows.push_back(cvnDbTesting::DbRow{.type = 4, .values = {record}});
    }
    return cvnDbTesting::CDbWriter::Layout(schema, content);
}

}  // namespace cvnAddressTesting
