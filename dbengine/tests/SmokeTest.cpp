#include "DbFixtures.h"
#include "DbTestFixture.h"

using namespace cvnDbTesting;

class Smoke : public DbTest {};

TEST_F(Smoke, OpensAndScans)
{
    for (bool compacted : {false, true}) {
        DbLayout towns = TownsFixture::Build(compacted);
        const std::string path = WriteDatabase(towns, compacted ? "c" : "p");
        rdmTask task = OpenTask();
        ASSERT_EQ(d_open(path.c_str(), "s", task), 0) << (TakeReports().empty() ? "" : TakeReports()[0].text);
        int count = 0;
        for (int32_t s = d_recfrst(kTown, task, 0); s == 0; s = d_recnext(task, 0)) {
            char buffer[128];
            ASSERT_EQ(d_crread(kTownName, buffer, sizeof buffer, task, 0), 0);
            ++count;
        }
        EXPECT_EQ(count, 25);
        for (auto& r : TakeReports()) ADD_FAILURE() << r.text;
        d_close(task);
    }
}
