#include "CDbCallsDouble.h"
#include "CEngSyncProvider.h"
#include "CTrafficDbSet.h"
#include "EngHooks.h"

#include <gtest/gtest.h>

namespace {

using cvnMapTesting::CDbCallsDouble;

class TrafficDbSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngSetRWLockProvider(&provider);
        db.Install();
    }
    void TearDown() override { EngSetRWLockProvider(nullptr); }

    CEngSyncProvider provider;
    // "b" has a changed header (its first two words differ).
    CDbCallsDouble db{{{"a.db", CDbCallsDouble::Le32({7, 7}), {}}, {"b.db", CDbCallsDouble::Le32({7, 8}), {}}}};
};

TEST_F(TrafficDbSet, OpensTheNamedDatabasesInOneTaskOnce)
{
    CTrafficDbSet set(4);
    EXPECT_EQ(CTrafficDbSet::Instance(), &set);
    EXPECT_EQ(set.Open(), 0);   // nothing registered
    ASSERT_EQ(set.SetDatabase(0, "a.db", 1, 1, 0), 1);
    ASSERT_EQ(set.SetDatabase(2, "b.db", 1, 1, 1), 1);
    EXPECT_EQ(set.SetDatabase(4, "c.db", 0, 0, 0), 0);   // beyond the maps
    EXPECT_EQ(set.AddLocation(4, {}), 0);
    ASSERT_EQ(set.AddLocation(2, {10, 20, 1, 11}), 1);
    EXPECT_EQ(set.GetEntry(0), nullptr);   // not open yet

    ASSERT_EQ(set.Open(), 1);
    EXPECT_EQ(db.LastOpenNames(), "a.db;b.db");
    EXPECT_EQ(set.IsMapOpen(0), 1);
    EXPECT_EQ(set.IsMapOpen(1), 0);   // no database: number -1
    EXPECT_EQ(set.GetEntry(1), nullptr);
    ASSERT_NE(set.GetEntry(2), nullptr);
    EXPECT_EQ(set.GetEntry(0)->changed, 0);
    EXPECT_EQ(set.GetEntry(2)->changed, 1);
    EXPECT_EQ(set.GetEntry(2)->version4, 1);
    ASSERT_EQ(set.GetEntry(2)->locations.size(), 1u);
    EXPECT_EQ(set.GetEntry(2)->locations[0].letter, 11);

    const int opens = db.Calls(CDbCallsDouble::kOpen);
    EXPECT_EQ(set.Open(), 1);   // already open: the databases are not touched
    EXPECT_EQ(db.Calls(CDbCallsDouble::kOpen), opens);
    set.Close();
    EXPECT_EQ(set.IsMapOpen(0), 0);
    EXPECT_EQ(db.OpenTasks(), 0);
}

TEST_F(TrafficDbSet, AnUnknownNameOrAFailingHeaderLeavesTheSetClosed)
{
    {
        CTrafficDbSet set(2);
        set.SetDatabase(0, "a.db", 0, 0, 0);
        set.SetDatabase(1, "missing.db", 0, 0, 0);
        EXPECT_EQ(set.Open(), 0);
        EXPECT_FALSE(set.IsOpen());
        EXPECT_EQ(set.IsMapOpen(0), 0);
    }
    EXPECT_EQ(CTrafficDbSet::Instance(), nullptr);
    EXPECT_EQ(db.OpenTasks(), 0);
    CTrafficDbSet set(1);
    set.SetDatabase(0, "b.db", 0, 0, 0);
    db.FailFrom(CDbCallsDouble::kInternals, 1);
    EXPECT_EQ(set.Open(), 0);
    EXPECT_EQ(set.IsMapOpen(0), 0);
    EXPECT_EQ(set.Open(), 0);   // the task it left behind is no open set
}

}  // namespace
