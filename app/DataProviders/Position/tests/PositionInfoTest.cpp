#include "CPositionInfo.h"

#include "DirectionSector.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace UserDataObjects;

const QString kDegree = QString(QChar(0x00B0));

// Answers with fixed relations and records what it was asked.
class ProviderDouble : public IPositionInfoProvider {
public:
    double GetPosition(const PositionRecord& position, bool follow) override
    {
        asked.push_back(follow);
        return follow ? sourceAltitude : (IsValidAltitude(position.altitude) ? position.altitude : terrainAltitude);
    }
    PositionRelation GetCurrentPosition(const PositionRecord&) override { return fromLatest; }
    PositionRelation GetRelation(const PositionRecord& from, const PositionRecord&) override
    {
        PositionRelation r = between;
        r.from = from;
        return r;
    }
    void GetAscentDescent(const PositionRecord&, const PositionRecord&, double& up, double& down) override
    {
        up = ascent;
        down = descent;
    }

    double sourceAltitude = 420.0;
    double terrainAltitude = 1234.0;
    PositionRelation fromLatest;
    PositionRelation between;
    double ascent = -9999.0;
    double descent = -9999.0;
    std::vector<bool> asked;
};

// Magnetic north 10 degrees west of true north; counts who holds it.
class NavigationDouble : public INavigationFieldsAccess, public INavigationFields {
public:
    INavigationFields* Acquire() override
    {
        if (!present)
            return nullptr;
        ++held;
        return this;
    }
    void Release(INavigationFields*) override { --held; }
    double ApplyNorthReference(double bearing, int mode) override { return mode == 1 ? bearing + 10.0 : bearing; }
    int32_t CourseValue() override { return course; }
    int HardwareFlag() override { return 0; }

    bool present = true;
    int held = 0;
    int32_t course = 0;
};

TEST(DirectionSectors, BearingsFallIntoEightSectorsFromNorthClockwise)
{
    struct Case {
        double bearing;
        int sector;
    };
    for (const Case& c : {Case{22.5, 1}, Case{22.4999, 0}, Case{-10, 0}, Case{359.9, 0}, Case{720, 0}, Case{0, 0},
                          Case{67.5, 2}, Case{180, 4}, Case{337.4999, 7}, Case{337.5, 0}, Case{-90, 6},
                          Case{-400, 0}}) {
        SCOPED_TRACE(c.bearing);
        EXPECT_EQ(DirectionSector(c.bearing), c.sector);
    }
    EXPECT_EQ(TranslatedText(4), QStringLiteral("S"));
    EXPECT_EQ(TranslatedText(7), QStringLiteral("NW"));
    EXPECT_TRUE(TranslatedText(8).isEmpty());
    EXPECT_TRUE(TranslatedText(-1).isEmpty());
}

class PositionInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider.between.bearing = 80.0;  // 90 with the north reference
        info.SetObjectPosition({46.0, 9.0, -9999.0});
        info.SetCurrentPosition({45.5, 9.2, 300.0});
    }

    ProviderDouble provider;
    NavigationDouble navigation;
    UnitFormatter formatter;
    CPositionInfo info{&provider, &navigation, &formatter};
};

TEST_F(PositionInfoTest, UpdateTakesAltitudesAndTheRelationFromTheProvider)
{
    info.Update();
    EXPECT_EQ(provider.asked, (std::vector<bool>{false, false}));
    EXPECT_EQ(info.CurrentPosition().altitude, 300.0);
    EXPECT_EQ(info.ObjectPosition().altitude, 1234.0);  // looked up: the stored one is missing
    EXPECT_EQ(info.Relation().from.latitude, 45.5);

    // Following: the relation starts at the provider's latest position, which becomes current.
    provider.fromLatest.from = {47.0, 8.0, 0.0};
    info.SetFollow(true);
    info.Update();
    EXPECT_EQ(provider.asked.back(), false);
    EXPECT_EQ(provider.asked[2], true);
    EXPECT_EQ(info.CurrentPosition().latitude, 47.0);

    CPositionInfo idle(nullptr, &navigation, &formatter);
    idle.SetCurrentPosition({1.0, 2.0, 3.0});
    idle.Update();
    EXPECT_EQ(idle.CurrentPosition().altitude, 3.0);
    QString up = QStringLiteral("kept");
    QString down;
    idle.GetAscentDescentTexts(up, down);
    EXPECT_EQ(up, QStringLiteral("kept"));
}

TEST_F(PositionInfoTest, BearingsUseTheNorthReferenceAndTheHeading)
{
    info.Update();
    QString text;
    info.GetBearingText(text);
    EXPECT_EQ(text, QStringLiteral("90") + kDegree);
    EXPECT_EQ(info.GetBearingSector(), 2);
    navigation.course = 80;  // straight ahead
    EXPECT_EQ(info.GetRelativeSector(), 0);
    navigation.course = 260;  // behind
    EXPECT_EQ(info.GetRelativeSector(), 4);
    EXPECT_EQ(navigation.held, 0) << "every operation gives the provider back";

    navigation.present = false;
    info.GetBearingText(text);
    EXPECT_EQ(text, QStringLiteral("80") + kDegree);
    EXPECT_EQ(info.GetRelativeSector(), 2);
    EXPECT_EQ(navigation.held, 0);

    EXPECT_EQ(info.GetProviderFlag(), 0);
    provider.between.providerFlag = 3;
    info.Update();
    EXPECT_EQ(info.GetProviderFlag(), 3);
}

TEST_F(PositionInfoTest, AscentAndDescentAreElevationsOrPlaceholders)
{
    info.Update();
    QString up;
    QString down;
    info.GetAscentDescentTexts(up, down);
    EXPECT_EQ(up, UnitFormatter::MissingText());
    EXPECT_EQ(down, UnitFormatter::MissingText());
    provider.ascent = 512.3;
    provider.descent = -80.0;
    info.GetAscentDescentTexts(up, down);
    EXPECT_EQ(up, QStringLiteral("512 m"));
    EXPECT_EQ(down, QStringLiteral("-80 m"));
    provider.descent = -9998.99991;
    info.GetAscentDescentTexts(up, down);
    EXPECT_EQ(down, UnitFormatter::MissingText());
}

}  // namespace
