// The POI visibility filter's stored text and codes, over a directory of two known tables.
#include "POIVisibilityFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

class TwoTables : public IPoiTableDirectory {
public:
    TwoTables() { SetPoiTableDirectory(this); }
    ~TwoTables() override { SetPoiTableDirectory(nullptr); }

    PoiTableRef FindTable(const QByteArray& database, const QByteArray& table) override
    {
        for (const auto& [ref, names] : known) {
            if (names.first == database && names.second == table)
                return ref;
        }
        return nullptr;
    }
    bool GetNames(PoiTableRef table, QByteArray& database, QByteArray& tableName) override
    {
        const auto found = known.find(table);
        if (found == known.end())
            return false;
        database = found->second.first;
        tableName = found->second.second;
        return true;
    }

    // Tables are only compared, never read: two addresses stand for them.
    char storage[2] = {};
    PoiTableRef tab = reinterpret_cast<PoiTableRef>(&storage[0]);
    PoiTableRef tab2 = reinterpret_cast<PoiTableRef>(&storage[1]);
    std::map<PoiTableRef, std::pair<QByteArray, QByteArray>> known{{tab, {"db", "tab"}}, {tab2, {"db\xe9", "tab2"}}};
};

TEST(PoiVisibilityFilter, StoredTextsParseAndWriteBack)
{
    TwoTables tables;
    struct Case {
        const char* what;
        QString text;
        bool all;
        int tables;
        QString written;
    };
    const Case cases[] = {
        {"default", QStringLiteral("[default]"), true, 0, QStringLiteral("[none]")},
        {"none", QStringLiteral("[none]"), false, 0, QStringLiteral("[none]")},
        {"empty", QString(), false, 0, QStringLiteral("[none]")},
        {"one table", QStringLiteral("db|tab|00000006,00030006||"), false, 1, QStringLiteral("db|tab|00000006,00030006||")},
        {"two tables, Latin-1 name", QStringLiteral("db|tab|00000006||||db\u00e9|tab2|00010001||"), false, 2,
         QStringLiteral("db|tab|00000006||||db\u00e9|tab2|00010001||")},
        {"a bad item", QStringLiteral("db|tab|6,zz,30006||"), false, 1, QStringLiteral("db|tab|00000006,00030006||")},
        {"unknown tables dropped", QStringLiteral("db|gone|00000006||||x|y|1||||db\u00e9|tab2|2||"), false, 1,
         QStringLiteral("db\u00e9|tab2|00000002||")},
        {"same table twice", QStringLiteral("db|tab|1||||db|tab|2,1||"), false, 1,
         QStringLiteral("db|tab|00000001,00000002,00000001||")},
        {"no codes read", QStringLiteral("db|tab|zz||"), false, 1, QStringLiteral("db|tab|||")},
        {"not three fields", QStringLiteral("db|tab||||db|tab|1|2||"), false, 0, QStringLiteral("[none]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        POIVisibilityFilter filter;
        filter.Parse(c.text);
        EXPECT_EQ(filter.IsAll(), c.all);
        EXPECT_EQ(filter.GetTableCount(), c.tables);
        EXPECT_EQ(filter.ToText(), c.written);
        EXPECT_EQ(filter.IsVisible(tables.tab, 1234, 77), c.all);
    }
}

TEST(PoiVisibilityFilter, CodesPackInUnsignedArithmeticAndAnswerVisibility)
{
    EXPECT_EQ(PackPoiCode(5, -1), 0x00000006);
    EXPECT_EQ(PackPoiCode(5, 2), 0x00030006);
    EXPECT_EQ(static_cast<uint32_t>(PackPoiCode(32767, 32767)), 0x80008000u);
    EXPECT_EQ(PackPoiCode(-1, -1), 0);

    TwoTables tables;
    POIVisibilityFilter filter;
    filter.AddCode(tables.tab, 32767, 32767);
    filter.AddCodes({{tables.tab2, 5, -1}, {tables.tab, 5, 2}, {nullptr, 1, 1}});
    EXPECT_EQ(filter.ToText(), QStringLiteral("db|tab|80008000,00030006||||db\u00e9|tab2|00000006||"));
    EXPECT_EQ(filter.FindTable(tables.tab2), 1);
    EXPECT_EQ(filter.FindTable(nullptr), -1);
    EXPECT_EQ(filter.GetTable(1), tables.tab2);
    EXPECT_EQ(filter.GetTable(2), nullptr);
    EXPECT_EQ(filter.GetTable(-1), nullptr);
    EXPECT_EQ(filter.GetCodes(0), (QList<int32_t>{PackPoiCode(32767, 32767), 0x00030006}));
    EXPECT_TRUE(filter.GetCodes(-1).isEmpty());

    EXPECT_TRUE(filter.IsVisible(tables.tab, 5, 2));
    EXPECT_FALSE(filter.IsVisible(tables.tab, 5, -1));  // that code is the other table's
    EXPECT_TRUE(filter.IsVisible(tables.tab2, 5, -1));
    EXPECT_TRUE(filter.IsAnyVisible({{tables.tab, 1, 1}, {tables.tab2, 5, -1}}));
    EXPECT_FALSE(filter.IsAnyVisible({{tables.tab, 1, 1}}));
    EXPECT_FALSE(filter.IsAnyVisible({}));
}

TEST(PoiVisibilityFilter, WithoutTheMapsEveryTableIsDropped)
{
    POIVisibilityFilter filter;
    filter.Parse(QStringLiteral("db|tab|00000006||"));
    EXPECT_EQ(filter.GetTableCount(), 0);
    EXPECT_EQ(filter.ToText(), QStringLiteral("[none]"));
}

}  // namespace
