// A small run's whole trace against the stored text: every extraction, successor, admission and
// connection line in the order the run writes them. On a difference the run's text is written
// beside the test's temporary files, so that a deliberate change can be looked at and stored.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "TraceRecorder.h"
#include "cvnRCLevelRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TraceFile, SmallRunEqualsTheStoredText)
{
    GridConfig config;
    GridNetwork net(5, 5, 3);
    // Corner to corner, so that the fronts grow a while before they meet.
    const uint32_t last = net.RoadCount() - 1;
    const GridEndpoint start{0, net.RoadAt(0).a, net.RoadAt(0).cost / 2};
    const GridEndpoint destination{last, net.RoadAt(last).b, net.RoadAt(last).cost / 2};
    TraceRecorder sink;
    GridSearch search(net, start, destination, {1, 1}, &sink);
    uint32_t cost = kRCExcludedCost;
    ASSERT_EQ(search.Run(cost), cvnRCLevelRun::kConnected);
    EXPECT_EQ(cost, GridDijkstra(net).Query(start, destination));

    const std::string expected = ReadText(std::string(CVN_ROUTING_SEARCH_DATA) + "/level_run_trace.txt");
    ASSERT_FALSE(expected.empty());
    if (sink.text != expected) {
        const std::string actual = ::testing::TempDir() + "level_run_trace.txt";
        std::ofstream(actual, std::ios::binary) << sink.text;
        ADD_FAILURE() << "the trace differs from the stored text; this run's is in " << actual;
    }
}

}  // namespace
