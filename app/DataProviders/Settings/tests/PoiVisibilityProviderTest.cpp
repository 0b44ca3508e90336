// The POI selection list over a category browser double and a profile on the real store.
#include "CProfileSettingsImp.h"
#include "POIVisibilityProvider.h"
#include "SettingsStoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace SettingsSchema;
using settingstest::Text;

// Tables are only compared: an address stands for the one table.
char g_tableStorage = 0;
const PoiTableRef kTable = reinterpret_cast<PoiTableRef>(&g_tableStorage);

class OneTable : public IPoiTableDirectory {
public:
    OneTable() { SetPoiTableDirectory(this); }
    ~OneTable() override { SetPoiTableDirectory(nullptr); }
    PoiTableRef FindTable(const QByteArray& database, const QByteArray& table) override
    {
        return database == "db" && table == "poi" ? kTable : nullptr;
    }
    bool GetNames(PoiTableRef table, QByteArray& database, QByteArray& tableName) override
    {
        database = "db";
        tableName = "poi";
        return table == kTable;
    }
};

struct Node {
    QString name;
    bool category = true;
    QList<PoiCategoryCode> codes;
    bool hasSub = false;
    std::vector<Node> subs;
};

PoiCategoryCode Code(int primary, int secondary = -1)
{
    return {kTable, static_cast<int16_t>(primary), static_cast<int16_t>(secondary)};
}

class TreeBrowser : public IPoiCategoryBrowser {
public:
    TreeBrowser(const std::vector<Node>& top, int& live) : m_top(top), m_live(live) { ++m_live; }
    ~TreeBrowser() override { --m_live; }

    int GetCount() override { return static_cast<int>(Level().size()); }
    bool IsCategory(int entry) override { return Level()[static_cast<size_t>(entry)].category; }
    QString GetName(int entry) override { return Level()[static_cast<size_t>(entry)].name; }
    QPixmap GetIcon(int, const QSize& size) override { return QPixmap(size); }
    uint16_t GetIdentifier(int entry) override { return static_cast<uint16_t>(100 + entry); }
    PoiCodeList GetCodes(int entry) override
    {
        return PoiCodeList::create(Level()[static_cast<size_t>(entry)].codes);
    }
    bool Enter(int entry) override
    {
        m_entered = entry;
        return m_top[static_cast<size_t>(entry)].hasSub;
    }
    void Leave() override { m_entered = -1; }

private:
    const std::vector<Node>& Level() const
    {
        return m_entered < 0 ? m_top : m_top[static_cast<size_t>(m_entered)].subs;
    }
    const std::vector<Node>& m_top;
    int& m_live;
    int m_entered = -1;
};

class PoiVisibilityProviderTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        // Food: three sub-categories; Fuel: none below it; a non-category entry; Parks: codes
        // of its own only and two sub-lines without codes.
        tree = {{QStringLiteral("Food"), true, {Code(1)}, true,
                 {{QStringLiteral("Cafe"), true, {Code(1, 1)}, false, {}},
                  {QStringLiteral("Pub"), true, {Code(1, 2)}, false, {}},
                  {QStringLiteral("Grill"), true, {Code(1, 3)}, false, {}},
                  {QStringLiteral("More..."), false, {}, false, {}}}},
                {QStringLiteral("Fuel"), true, {Code(2), Code(3)}, false, {}},
                {QStringLiteral("note"), false, {}, false, {}},
                {QStringLiteral("Empty"), true, {}, true, {{QStringLiteral("Nothing"), true, {}, false, {}}}}};
        SetPoiCategoryBrowserFactory([this] { return std::make_unique<TreeBrowser>(tree, live); });
    }
    void TearDown() override
    {
        SetPoiCategoryBrowserFactory(nullptr);
        SettingsStoreTest::TearDown();
    }
    QString Stored()
    {
        const cvnCSettingValue value = store->GetValue(ProfileSettingId(0, Key::POI_VISIBILITY));
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    }
    std::vector<int> States(POIVisibilityProvider& provider)
    {
        std::vector<int> states;
        for (int i = 0; i < provider.GetCount(); ++i)
            states.push_back(provider.GetItem(i)->state);
        return states;
    }

    OneTable tables;
    std::vector<Node> tree;
    int live = 0;
};

TEST_F(PoiVisibilityProviderTest, PartlyShownLinesBecomeWholeAndSaveTheirOwnCodes)
{
    // Cafe and Pub stored, Fuel by one of its codes; the third code is of no open table.
    StartStore({{ProfileSettingId(0, Key::POI_VISIBILITY), Text(u"db|poi|00020002,00030002,00000003||||x|y|1||")}});
    CProfileSettingsImp profile(0, 0);
    POIVisibilityProvider provider;
    EXPECT_EQ(provider.qt_metacast("IPOIVisibility"), static_cast<IPOIVisibility*>(&provider));
    provider.Load(&profile);
    EXPECT_EQ(live, 0);  // the browser went with the load
    ASSERT_EQ(provider.GetCount(), 3);
    EXPECT_EQ(provider.GetItem(0)->name, QStringLiteral("Food"));
    EXPECT_EQ(provider.GetItem(0)->identifier, 100);
    EXPECT_EQ(provider.GetItem(2)->identifier, 103);
    EXPECT_EQ(provider.GetItem(0)->icon.size(), QSize(38, 38));
    EXPECT_EQ(States(provider), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(provider.GetSubCount(0), 3);
    EXPECT_EQ(provider.GetSubCount(1), 0);
    EXPECT_EQ(provider.GetSubCount(3), 0);
    EXPECT_EQ(provider.GetItem(3), nullptr);
    EXPECT_EQ(provider.GetItem(-1), nullptr);

    provider.SetCurrentCategory(0);
    EXPECT_EQ(provider.GetSubCount(0), 0);  // a category is open
    ASSERT_EQ(provider.GetCount(), 3);
    EXPECT_EQ(States(provider), (std::vector<int>{2, 2, 0}));
    provider.SetChecked(2, true);
    provider.SetChecked(3, true);  // outside: nothing
    provider.SetCurrentCategory(-1);
    EXPECT_EQ(provider.GetItem(0)->state, 2);

    provider.Save();
    EXPECT_EQ(Stored(), QStringLiteral("db|poi|00000002,00000003,00000004||"));
}

TEST_F(PoiVisibilityProviderTest, DefaultShowsEveryLineWithCodesAndUncheckingClearsALine)
{
    StartStore({{ProfileSettingId(0, Key::POI_VISIBILITY), Text(u"[default]")}});
    CProfileSettingsImp profile(0, 0);
    POIVisibilityProvider provider;
    provider.Load(&profile);
    EXPECT_EQ(States(provider), (std::vector<int>{2, 2, 0}));
    provider.SetCurrentCategory(2);
    EXPECT_EQ(States(provider), (std::vector<int>{0}));

    // Unchecking one sub-line makes the open line partial; unchecking that line at the top
    // clears it and all below.
    provider.SetCurrentCategory(0);
    provider.SetChecked(1, false);
    provider.SetCurrentCategory(-1);
    EXPECT_EQ(provider.GetItem(0)->state, 1);
    provider.Save();
    EXPECT_EQ(Stored(), QStringLiteral("db|poi|00020002,00040002,00000003,00000004||"));
    provider.SetChecked(0, false);
    EXPECT_EQ(provider.GetItem(0)->state, 0);
    provider.SetCurrentCategory(0);
    EXPECT_EQ(States(provider), (std::vector<int>{0, 0, 0}));
    provider.SetCurrentCategory(-1);
    provider.SetChecked(1, false);
    provider.Save();
    EXPECT_EQ(Stored(), QStringLiteral("[none]"));
}

TEST_F(PoiVisibilityProviderTest, OwnCodesOfALineShowItsSubLinesAndBadPositionsGiveAnEmptyLevel)
{
    StartStore({{ProfileSettingId(0, Key::POI_VISIBILITY), Text(u"db|poi|00000002||")}});
    CProfileSettingsImp profile(0, 0);
    POIVisibilityProvider provider;
    provider.Load(&profile);
    EXPECT_EQ(States(provider), (std::vector<int>{2, 0, 0}));
    provider.SetCurrentCategory(0);
    EXPECT_EQ(States(provider), (std::vector<int>{2, 2, 2}));

    provider.SetCurrentCategory(7);
    EXPECT_EQ(provider.GetCount(), 0);
    EXPECT_EQ(provider.GetItem(0), nullptr);
    provider.SetChecked(0, true);
    provider.Load(&profile);  // the current category stays
    EXPECT_EQ(provider.GetCurrentCategory(), 7);
    provider.SetCurrentCategory(-1);
    EXPECT_EQ(States(provider), (std::vector<int>{2, 0, 0}));

    // Without a profile nothing is built or saved; without a browser the list is empty.
    provider.Load(nullptr);
    EXPECT_EQ(provider.GetCount(), 0);
    provider.Save();
    EXPECT_EQ(Stored(), QStringLiteral("db|poi|00000002||"));
    SetPoiCategoryBrowserFactory(nullptr);
    provider.Load(&profile);
    EXPECT_EQ(provider.GetCount(), 0);
    provider.Save();
    EXPECT_EQ(Stored(), QStringLiteral("[none]"));
}

}  // namespace
