// The marine type map the engine start-up makes is bound to the engine's layers: its handlers
// read the bound context, and the sessions' contexts get copies of it.
#include "CFeatureCursor.h"
#include "CLentMapSessionSet.h"
#include "CMapContext.h"
#include "CMapEngine.h"
#include "CMapSession.h"
#include "CMarineTypeMap.h"
#include "CTwoMapSetWriter.h"
#include "MapDbSetTest.h"

#include <gtest/gtest.h>

namespace {

const cvnMapTesting::TwoMapLayer kLayers[] = {
    {"Depths", 13, {{0, {{50, 50}, {950, 500}}}}},
    {"Extra", 13, {{0, {{0, 500}, {1000, 520}}}}},
};

class MarineStartupTest : public cvnMapTesting::MapDbSetTest {};

TEST_F(MarineStartupTest, TheStartedEnginesMarineMapIsBoundAndCopiedForSessions)
{
    cvnMapTesting::TwoMapSet set;
    set.base = {kLayers[0]};
    set.addOn = {kLayers[1]};
    set.baseSections = {{"GA_INFO", {{"NUMBER", "1"}, {"0", "!DEPTH_LINE! 1 13 5"}}}};
    ASSERT_NO_FATAL_FAILURE(OpenWritten(cvnMapTesting::CTwoMapSetWriter::Build(set), 2));

    CMapContext& context = CMapEngine::Instance()->Context();
    auto* marine = dynamic_cast<CMarineTypeMap*>(context.marineTable);
    ASSERT_NE(marine, nullptr);
    EXPECT_EQ(marine->GetCode(13, 5), kMarineDepthLine);
    EXPECT_TRUE(marine->Context().IsComplete());
    const CMarineHandler* handler = marine->GetHandler(kMarineDepthLine);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->context, &marine->Context());
    EXPECT_EQ(marine->FindHandler(13, 5, 0), handler);

    CMapContext* session = CMapContext::CloneForSession(context, 0, 0);
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->marineTable, nullptr) << "an unbound map gives the session no copy";
    session->Release();
    delete session;
}

// The map service reads a session's records through cursors that classify them by the session's
// marine types: the first session shares the engine's map, a second one has its own bound copy.
TEST_F(MarineStartupTest, ASessionsFeatureCursorsClassifyByTheSessionsMarineTypes)
{
    cvnMapTesting::TwoMapSet set;
    set.base = {kLayers[0]};
    set.addOn = {kLayers[1]};
    set.baseSections = {{"GA_INFO", {{"NUMBER", "1"}, {"0", "!DEPTH_LINE! 1 13 5"}}}};
    ASSERT_NO_FATAL_FAILURE(OpenWritten(cvnMapTesting::CTwoMapSetWriter::Build(set), 2));
    CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    std::unique_ptr<CMapSession> first(CMapSession::Open(lent.SessionSet(), {}, "Marine", false));
    std::unique_ptr<CMapSession> second(CMapSession::Open(lent.SessionSet(), {}, "Marine", false));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (CMapSession* session : {first.get(), second.get()}) {
        std::unique_ptr<CFeatureCursor> cursor(session->CreateFeatureCursor());
        ASSERT_NE(cursor, nullptr);
        CMarineTypeMap* marine = cursor->MarineTypes();
        ASSERT_NE(marine, nullptr) << "the cursor classifies no marine records";
        EXPECT_EQ(marine, dynamic_cast<CMarineTypeMap*>(session->GetContext()->marineTable));
        EXPECT_TRUE(marine->Context().IsComplete());
        EXPECT_EQ(marine->GetCode(13, 5), kMarineDepthLine);
    }
    EXPECT_NE(second->GetContext()->marineTable, CMapEngine::Instance()->Context().marineTable);
}

}  // namespace
