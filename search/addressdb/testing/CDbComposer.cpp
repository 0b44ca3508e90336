#include "CDbComposer.h"

#include <map>
#include <stdexcept>

namespace cvnAddressTesting {

cvnDbTesting::DbLayout ComposeDatabase(const std::string& name, const std::vector<DbPiece>& pieces)
{
    cvnDbTesting::DbSchema schema;
    schema.name = name;
    cvnDbTesting::DbContent content;
    for (const DbPiece& piece : pieces) {
        const auto& records = piece.layout.schema.records;
        if (piece.first < 0 || piece.count < 0 || static_cast<size_t>(piece.first + piece.count) > records.size())
            throw std::invalid_argument("a piece names record types its database does not have");
        const int shift = static_cast<int>(schema.records.size()) - piece.first;
        const auto inside = [&](int type) { return type >= piece.first && type < piece.first + piece.count; };
        for (int r = piece.first; r < piece.first + piece.count; ++r) {
            const auto& source = records[static_cast<size_t>(r)];
            cvnDbTesting::DbFileDef file = piece.layout.schema.files.at(static_cast<size_t>(source.file));
            file.name = name + ".d" + std::to_string(schema.files.size());
            schema.files.push_back(file);
            cvnDbTesting::DbRecordDef record = source;
            record.file = static_cast<int>(schema.files.size()) - 1;
            schema.records.push_back(record);
        }
        std::map<size_t, size_t> rows;
        for (size_t i = 0; i < piece.layout.content.rows.size(); ++i) {
            cvnDbTesting::DbRow row = piece.layout.content.rows[i];
            if (inside(row.type)) {
                rows[i] = content.rows.size();
                row.type += shift;
                content.rows.push_back(row);
            }
        }
        std::map<int, int> sets;
        for (size_t s = 0; s < piece.layout.schema.sets.size(); ++s) {
            cvnDbTesting::DbSetDef set = piece.layout.schema.sets[s];
            bool all = inside(set.owner);
            for (const int member : set.members)
                all = all && inside(member);
            if (!all)
                continue;
            set.owner += shift;
            for (int& member : set.members)
                member += shift;
            sets[static_cast<int>(s)] = static_cast<int>(schema.sets.size());
            schema.sets.push_back(set);
        }
        for (const cvnDbTesting::DbLink& link : piece.layout.content.links) {
            if (sets.count(link.set) != 0 && rows.count(link.owner) != 0 && rows.count(link.member) != 0)
                content.links.push_back(cvnDbTesting::DbLink{sets[link.set], rows[link.owner], rows[link.member]});
        }
    }
    return cvnDbTesting::CDbWriter::Layout(schema, content);
}

}  // namespace cvnAddressTesting
