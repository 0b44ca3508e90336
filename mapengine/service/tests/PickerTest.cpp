// A map view's picking and view control over one session on two layers of the layer-cursor
// doubles (text features at points, lines): skip counts, the two duplicate rules, the result
// list's bounds, describing the n-th feature under a point; centring, scales and the map's
// scale limits shared by every session on it.
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CMapSession.h"
#include "CPicker.h"
#include "CScaleTable.h"
#include "CViewControl.h"
#include "EngGeoHelpers.h"
#include "PickerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace cvnPickTesting;

using PickerTest = PickerFixture;

TEST_F(PickerTest, SkippedHitsAreLeftOutAndEachPickReplacesTheLast)
{
    Show(kTextIndex);
    CPicker picker(session_);
    // Squares of growing size about a few points: each pick keeps the hits after the skipped ones.
    bool sawThree = false;
    for (int32_t half = 1; half <= 30; ++half) {
        for (const ScreenPoint at : {ScreenPoint{100, 100}, ScreenPoint{50, 130}, ScreenPoint{170, 20}}) {
            const std::vector<CFeaturePos> met = Met({at.x - half, at.y - half, at.x + half, at.y + half});
            SCOPED_TRACE(half);
            ASSERT_EQ(picker.PickAt(at, half, 0, 0), met.size());
            const uint16_t kept = picker.PickAt(at, half, 0, 2);
            ASSERT_EQ(kept, met.size() > 2 ? met.size() - 2 : 0);
            for (uint16_t i = 0; i < kept; ++i)
                EXPECT_EQ(KeyOf(picker.GetAt(i)), KeyOf(met[i + 2u]));
            EXPECT_EQ(picker.GetAt(kept), nullptr);
            EXPECT_EQ(picker.IsEmpty(), kept == 0);
            if (met.size() == 3) {
                sawThree = true;
                EXPECT_EQ(kept, 1);
            }
        }
    }
    EXPECT_TRUE(sawThree);

    // A pick that meets nothing empties the list; Clear does too.
    ASSERT_GT(picker.PickAt({100, 100}, 40, 0, 0), 0);
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, nullptr), Met({0, 0, 0, 0}).size());
    ASSERT_GT(picker.PickAt({100, 100}, 40, 0, 0), 0);
    picker.Clear();
    EXPECT_TRUE(picker.IsEmpty());
    EXPECT_EQ(picker.GetAt(0), nullptr);
}

TEST_F(PickerTest, AMergingLayerKeepsOneHitPerGroupAndOtherLayersKeepDistinctLabels)
{
    const IntRect all{0, 0, 200, 200};
    Show(kTextIndex);
    const std::vector<CFeaturePos> met = Met(all);
    ASSERT_GT(met.size(), 20u);
    std::set<uint32_t> groups;   // the record index is the name record the label shows
    std::vector<Key> firstOfGroup;
    for (const CFeaturePos& pos : met) {
        if (groups.insert(pos.recordIndex).second)
            firstOfGroup.push_back(KeyOf(pos));
    }
    ASSERT_LT(groups.size(), met.size());

    CPicker picker(session_);
    // Without the merge flag: every label differs in extent and text, so each hit stays.
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), met.size());
    // With it: the first hit of each group.
    slots_[kTextIndex].typeIndex = 1;
    ASSERT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), groups.size());
    EXPECT_EQ(Results(picker), firstOfGroup);

    // Lines share groups too (their identifiers) but are no text features: nothing merges.
    slots_[kLineIndex].typeIndex = 1;
    Show(kLineIndex);
    EXPECT_EQ(picker.PickInRect({0, 0}, 0, 0, 0, &all), Met(all).size());
}

TEST_F(PickerTest, PicksAboutAGeographicPointCoverTheRadius)
{
    Show(kTextIndex);
    CPicker picker(session_);
    // 6 km about 8.5 E 45.5 N: the projected box of the radius on either axis, in the session's
    // plane (y minus the latitude).
    const double dx = std::fabs(GeoDistanceApprox(6000.0, 45.5));
    const double dy = std::fabs(GeoMetersPerDegree(6000.0));
    const IntRect rect = session_->Projection().ProjectBox({8.5 - dx, 8.5 + dx, -45.5 - dy, -45.5 + dy});
    const std::vector<CFeaturePos> met = Met(rect);
    ASSERT_GT(met.size(), 1u);
    ASSERT_EQ(picker.PickAtGeo(8.5, -45.5, 6000.0, 0x100, 1), met.size() - 1);
    EXPECT_EQ(KeyOf(picker.GetAt(0)), KeyOf(met[1]));
}

TEST_F(PickerTest, DescribingBindsTheRecordToTheNthFeatureOrLeavesItAlone)
{
    Show(kTextIndex);
    CPicker picker(session_);
    const double dx = std::fabs(GeoDistanceApprox(6000.0, 45.5));
    const double dy = std::fabs(GeoMetersPerDegree(6000.0));
    // About 8.5 E 45.5 N in the session's plane.
    const std::vector<CFeaturePos> met =
        Met(session_->Projection().ProjectBox({8.5 - dx, 8.5 + dx, -45.5 - dy, -45.5 + dy}));
    ASSERT_GT(met.size(), 2u);
    for (uint32_t index : {0u, 2u}) {
        CFeatureRecord record;
        const char* text = picker.DescribeAt(8.5, -45.5, &record, 6000.0, 0, index);
        ASSERT_NE(record.Cursor(), nullptr);
        EXPECT_EQ(KeyOf(&record), KeyOf(met[index]));
        EXPECT_EQ(text, record.GetFullName());   // no extended record here
    }
    CFeatureRecord untouched;
    EXPECT_EQ(picker.DescribeAt(8.5, -45.5, &untouched, 6000.0, 0, static_cast<uint32_t>(met.size())), nullptr);
    EXPECT_EQ(untouched.Cursor(), nullptr);
}

TEST_F(PickerTest, TheViewControlCentresKeepsOrSetsTheScaleAndSharesTheMapsLimits)
{
    CViewControl control(session_);
    const double scale = session_->Scale();
    ASSERT_GT(scale, 0.0);
    // Centres in the plane, whose y is minus the latitude: over the square.
    control.SetCenter(8.6, -45.4, 0, 0.0);
    EXPECT_NEAR(control.GetCenter().x, 8.6, 1e-9);
    EXPECT_NEAR(control.GetCenter().y, -45.4, 1e-9);
    EXPECT_NEAR(session_->Scale(), scale, scale * 1e-9);
    control.SetCenterAndRotation(8.5, -45.5, 0.0, 0.0);
    EXPECT_NEAR(session_->Scale(), scale, scale * 1e-9);
    control.SetCenterAndRotation(8.5, -45.5, scale / 2, 0.0);
    EXPECT_NEAR(session_->Scale(), scale / 2, scale * 1e-9);
    const double level = CScaleTable::GetInstance()->GetScale(0xFFFF, 3);
    control.SetCenter(8.5, -45.5, 3, 0.0);
    EXPECT_NEAR(session_->Scale(), level, level * 1e-9);
    MapBox box{};
    control.GetViewBox(&box);
    EXPECT_NEAR((box.minX + box.maxX) / 2, 8.5, 1e-9);

    // A limit set through one view holds for the other view of the same map.
    CMapSession* other = Open();
    ASSERT_NE(other, nullptr);
    const double before = other->Scale();
    control.SetMinScale(before / 2);
    other->ZoomByAtCentre(100.0);
    EXPECT_NEAR(other->Scale(), before / 2, before * 1e-9);
    control.SetMaxScale(before * 3);
    other->ZoomByAtCentre(0.001);
    EXPECT_NEAR(other->Scale(), before * 3, before * 1e-9);
    EXPECT_EQ(session_->MapMinScale(), before / 2);
}

TEST_F(PickerTest, TheTransformModeHoldsOnBothProjectionsAndAcrossTheLocalOne)
{
    CViewControl control(session_);
    EXPECT_EQ(control.GetTransformMode(), 0);
    control.SetTransformMode(1);
    EXPECT_EQ(control.GetTransformMode(), 1);
    // Entering the local projection keeps the choice, and so does leaving it.
    control.EnableLocalProjection(1);
    control.SetLocalProjectionScale(session_->Scale() * 2);
    session_->Refresh(0);
    ASSERT_NE(session_->SpareProjection(), nullptr);
    EXPECT_EQ(session_->SpareProjection()->IsFastPathEnabled(), 1);
    EXPECT_EQ(control.GetTransformMode(), 1);
    control.SetTransformMode(0);
    EXPECT_EQ(session_->SpareProjection()->IsFastPathEnabled(), 0);
    control.SetTransformMode(1);
    control.Zoom(0.5);   // every view change leaves the local projection first
    EXPECT_EQ(control.GetTransformMode(), 1);

    // A session that is not open keeps nothing.
    session_->Release();
    control.SetTransformMode(0);
    EXPECT_EQ(control.GetTransformMode(), 0);
}

}  // namespace
