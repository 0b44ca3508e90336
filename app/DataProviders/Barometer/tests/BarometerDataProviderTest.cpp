// The barometer graph data over a fixed clock and the unit formatter double (local time one
// hour ahead of UTC, times "HH:MM", dates "MM/DD/YY", pressures "<pascals> Pa").
#include "CBarometerDataProvider.h"

#include "BarometerSourceNode.h"
#include "FakeUnitFormatter.h"
#include "ProviderTestBus.h"
#include "cvnAltimeterData.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnHost.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 239;
constexpr int kHeight = 240;
constexpr int kSlots = BarometerHistoryRecord::kSlots;
const QString kNoValue = QStringLiteral(" ----- ");

cvnHost::SystemTime Now()
{
    cvnHost::SystemTime t;
    t.year = 2026;
    t.month = 6;
    t.day = 1;
    t.hour = 10;
    return t;
}

using NavInfoNode = providertest::BarometerSourceNode;

class UpdateReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> updates;
public slots:
    void OnUpdate(int what) { updates.push_back(what); }
};

class BarometerDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cvnHost::SetSystemTimeSource(&Now);
        formatter.zoneMinutes = 60;
        provider = std::make_unique<CBarometerDataProvider>(kWidth, kHeight);
    }
    void TearDown() override
    {
        provider.reset();
        manager.Shutdown();
        cvnHost::SetSystemTimeSource(nullptr);
    }

    // Puts the record into the provider's item, as a delivery does, and announces it.
    template <class TRecord>
    void Deliver(uint32_t id, const TRecord& record)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(provider->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        provider->OnDataArrived(static_cast<int>(id), 0);
    }
    void History(int16_t slot, const std::vector<int32_t>& samples)
    {
        BarometerHistoryRecord record;
        record.lastUpdate = 1780308000;
        record.currentSlot = slot;
        std::copy(samples.begin(), samples.end(), record.samples);
        Deliver(CBarometerDataProvider::kHistoryId, record);
    }
    void Current(double pascals)
    {
        cvnAltimeterData_t record;
        record.reading = pascals;
        Deliver(CBarometerDataProvider::kCurrentId, record);
    }
    QVector<QPoint> Graph()
    {
        QVector<QPoint> points;
        provider->BuildGraph(points);
        return points;
    }
    static int LowestY(const QVector<QPoint>& points)
    {
        int y = INT_MAX;
        for (const QPoint& p : points)
            y = std::min(y, p.y());
        return y;
    }
    // Every point on the bottom line, one per column of the whole day.
    void ExpectFlat(const QVector<QPoint>& points)
    {
        ASSERT_EQ(points.size(), provider->Span());
        for (int j = 0; j < points.size(); ++j) {
            EXPECT_EQ(points[j].x(), j);
            EXPECT_EQ(points[j].y(), kHeight) << "column " << j;
        }
        EXPECT_EQ(provider->YScale(), 1.0);
    }
    QString CursorValueText(int x, int y)
    {
        QString time;
        QString value;
        provider->GetCursorTexts(x, y, time, value);
        return value;
    }
    QString CursorTimeText(int x)
    {
        QString time;
        QString value;
        provider->GetCursorTexts(x, kHeight, time, value);
        return time;
    }

    providertest::BusManager manager;
    FakeUnitFormatter formatter;
    std::unique_ptr<CBarometerDataProvider> provider;
};

std::vector<int32_t> Samples(int32_t value) { return std::vector<int32_t>(kSlots, value); }

TEST_F(BarometerDataProviderTest, EmptyHistoryIsFlatOnTheBottomLine)
{
    ExpectFlat(Graph());  // before any history
    History(95, Samples(BarometerHistoryRecord::kEmptySlot));
    ExpectFlat(Graph());
    // Zero and pressures below the offset lie on the bottom line too.
    std::vector<int32_t> low = Samples(0);
    low[10] = 95000;
    low[11] = 96000;
    History(95, low);
    ExpectFlat(Graph());
    provider->ZoomIn(100);
    ExpectFlat(Graph());
}

TEST_F(BarometerDataProviderTest, DayPeakReachesFourFifthsOfTheHeight)
{
    std::vector<int32_t> samples = Samples(101000);
    samples[48] = 102000;
    History(95, samples);
    const QVector<QPoint> points = Graph();
    ASSERT_EQ(points.size(), kWidth);
    EXPECT_DOUBLE_EQ(provider->YScale(), 240 * 0.8 / 6000);
    EXPECT_EQ(LowestY(points), 48);
    // 5000 above the offset at the scale: 160 pixels up.
    EXPECT_EQ(points.front().y(), 80);
    EXPECT_EQ(points.back().y(), 80);
}

TEST_F(BarometerDataProviderTest, OldestSlotFollowsTheCurrentOne)
{
    std::vector<int32_t> samples = Samples(101000);
    samples[11] = 102000;  // the slot after the current one is the oldest: the left end
    History(10, samples);
    QVector<QPoint> points = Graph();
    EXPECT_EQ(points.front().y(), 48);
    EXPECT_EQ(points.back().y(), 80);

    samples = Samples(101000);
    samples[10] = 102000;  // the current slot: the graph rises at the right end
    History(10, samples);
    points = Graph();
    EXPECT_EQ(points.front().y(), 80);
    EXPECT_LT(points.back().y(), 80);
    EXPECT_EQ(LowestY(points.mid(0, kWidth - 4)), 80);
}

TEST_F(BarometerDataProviderTest, SlotIndexOutsideTheRingDrawsAnEmptyGraph)
{
    for (const int16_t slot : {int16_t{96}, int16_t{-1}, int16_t{-200}, int16_t{INT16_MAX}, int16_t{INT16_MIN}}) {
        SCOPED_TRACE(slot);
        History(slot, Samples(102000));
        ExpectFlat(Graph());
        // The cursor reads the flat scale, not a stale one.
        EXPECT_EQ(CursorValueText(0, kHeight - 10), QStringLiteral("96010 Pa"));
    }
    // A valid index after them draws again.
    History(95, Samples(102000));
    EXPECT_EQ(LowestY(Graph()), 48);
}

TEST_F(BarometerDataProviderTest, SpanTextIsTheTimeOnView)
{
    EXPECT_EQ(provider->GetRangeText(0, kWidth - 1), QStringLiteral("24:00"));
    const char* expected[] = {"12:00", "6:00", "3:00"};
    for (const char* text : expected) {
        provider->ZoomIn(provider->CursorPosition());
        EXPECT_EQ(provider->GetRangeText(0, kWidth - 1), QString::fromLatin1(text));
    }
    EXPECT_EQ(provider->Span(), 1912);
}

TEST_F(BarometerDataProviderTest, ZoomSteps)
{
    struct Step {
        bool in;
        int cursor;
        int result;
        int zoom;
        int span;
        int panStart;
    };
    // In at 200: the view runs 281..520 of a span of 478, unclamped on the right. Out from 4x
    // at 600 keeps its pan (239 + 181 < 478); out to 1x always pans to 0, and so does a pan
    // whose view would end past the span (out from 8x at 1900: 831 + 239 >= 956).
    const Step steps[] = {
        {true, 200, 400, 2, 478, 281},  {true, 400, 800, 4, 956, 681},  {false, 600, 300, 2, 478, 181},
        {false, 460, 230, 1, 239, 0},   {false, 230, -1, 1, 239, 0},    {true, 50, 100, 2, 478, 0},
        {true, 100, 200, 4, 956, 81},   {true, 200, 400, 8, 1912, 281}, {true, 400, -1, 8, 1912, 281},
        {false, 1900, 950, 4, 956, 0}, {false, 100, 50, 2, 478, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        const int result = s.in ? provider->ZoomIn(s.cursor) : provider->ZoomOut(s.cursor);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(provider->Zoom(), s.zoom);
        EXPECT_EQ(provider->Span(), s.span);
        EXPECT_EQ(provider->PanStart(), s.panStart);
        if (s.result != -1) {
            EXPECT_EQ(provider->CursorPosition(), s.result);
        }
    }
    // A refused zoom changed nothing: the cursor is the last accepted one.
    EXPECT_EQ(provider->CursorPosition(), 50);
    EXPECT_EQ(Graph().size(), 478);
}

TEST_F(BarometerDataProviderTest, EdgeTextsSpanTheDayBeforeTheHistoryArrived)
{
    History(95, Samples(101000));  // arrives at 11:00 local, June 1st
    EXPECT_EQ(provider->GetStartText(0), QStringLiteral("11:00 05/31/26"));
    EXPECT_EQ(provider->GetEndText(kWidth - 1), QStringLiteral("11:00 06/01/26"));

    // 2x at 200: the view runs 281..520 of 478 pixels, 847 and 1567 minutes into the day.
    provider->ZoomIn(200);
    EXPECT_EQ(provider->GetStartText(281), QStringLiteral("01:07 06/01/26"));
    EXPECT_EQ(provider->GetEndText(477), QStringLiteral("13:07 06/01/26"));

    // The texts follow the pan the screen sets.
    UpdateReceiver receiver;
    ASSERT_TRUE(provider->ConnectDataUpdated(&receiver, SLOT(OnUpdate(int))));
    provider->SetPanning(0, 120);
    EXPECT_EQ(receiver.updates, std::vector<int>{120});
    EXPECT_EQ(provider->CursorPosition(), 120);
    EXPECT_EQ(provider->GetStartText(0), QStringLiteral("11:00 05/31/26"));
    EXPECT_EQ(provider->GetEndText(238), QStringLiteral("23:00 05/31/26"));
}

TEST_F(BarometerDataProviderTest, CursorTimeAcrossTheDay)
{
    History(95, Samples(101000));
    // 1x: the day's last minute two pixels in from the right end; zoomed: one pixel past it.
    EXPECT_EQ(CursorTimeText(0), QStringLiteral("11:00 05/31/26"));
    EXPECT_EQ(CursorTimeText(237), QStringLiteral("11:00 06/01/26"));
    provider->ZoomIn(100);
    EXPECT_EQ(CursorTimeText(479), QStringLiteral("11:00 06/01/26"));
    EXPECT_EQ(CursorTimeText(0), QStringLiteral("11:00 05/31/26"));
}

TEST_F(BarometerDataProviderTest, CursorValueAndPressureChange)
{
    EXPECT_EQ(provider->GetCurrentPressureText(), kNoValue);
    EXPECT_EQ(provider->GetPressureChangeText(), kNoValue);

    History(95, Samples(BarometerHistoryRecord::kEmptySlot));
    Graph();  // scale 1.0: one pixel per pascal
    EXPECT_EQ(CursorValueText(10, 100), QStringLiteral("96140 Pa"));
    EXPECT_EQ(provider->CursorValue(), 96140);
    EXPECT_EQ(provider->GetPressureChangeText(), kNoValue);  // no current pressure yet

    Current(96500.9);
    EXPECT_EQ(provider->GetCurrentPressureText(), QStringLiteral("96500.9 Pa"));
    EXPECT_EQ(provider->GetPressureChangeText(), QStringLiteral("360 Pa"));
    EXPECT_EQ(CursorValueText(10, kHeight - 1), QStringLiteral("96001 Pa"));

    // On the bottom line and below it: no value, and so no change.
    for (const int y : {kHeight, kHeight + 5}) {
        EXPECT_EQ(CursorValueText(10, y), kNoValue);
        EXPECT_EQ(provider->CursorValue(), CBarometerDataProvider::kNoCursorValue);
        EXPECT_EQ(provider->GetPressureChangeText(), kNoValue);
    }

    Current(CBarometerDataProvider::kNoPressure);
    EXPECT_EQ(provider->GetCurrentPressureText(), kNoValue);
}

TEST_F(BarometerDataProviderTest, ReadingsOutsideAnyPressureStayBounded)
{
    // One slot at the largest sample: the scale shrinks until a pixel is worth millions.
    std::vector<int32_t> samples = Samples(101000);
    samples[0] = INT32_MAX;
    History(95, samples);
    const QVector<QPoint> points = Graph();
    EXPECT_EQ(LowestY(points), 48);
    for (const QPoint& p : points)
        EXPECT_LE(p.y(), kHeight);
    // The top of the graph: a value, never the no-value marker.
    EXPECT_NE(CursorValueText(0, -kHeight), kNoValue);
    EXPECT_LT(provider->CursorValue(), CBarometerDataProvider::kNoCursorValue);
    EXPECT_GT(provider->CursorValue(), 2000000000);
    Current(1e300);
    EXPECT_EQ(provider->GetPressureChangeText(), QStringLiteral("%1 Pa").arg(1e300 - provider->CursorValue()));

    // A cursor far outside the day keeps its time text within reach.
    EXPECT_FALSE(CursorTimeText(INT_MAX).isEmpty());
    EXPECT_FALSE(CursorTimeText(INT_MIN).isEmpty());

    for (const double reading : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Current(reading);
        EXPECT_EQ(provider->GetCurrentPressureText(), kNoValue);
        EXPECT_EQ(provider->GetPressureChangeText(), kNoValue);
    }
}

TEST_F(BarometerDataProviderTest, BusDeliveriesUpdateTheScreen)
{
    auto* node = new NavInfoNode;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, node), 0);
    UpdateReceiver receiver;
    ASSERT_TRUE(provider->ConnectDataUpdated(&receiver, SLOT(OnUpdate(int))));
    provider->SubscribeAll();
    EXPECT_EQ(node->subscribed[CBarometerDataProvider::kHistoryId], 1);
    EXPECT_EQ(node->subscribed[CBarometerDataProvider::kCurrentId], 1);

    std::vector<int32_t> samples = Samples(101000);
    samples[48] = 102000;
    node->PublishHistory(95, samples);
    node->PublishReading(101500.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.updates, (std::vector<int>{-1, 0}));
    EXPECT_EQ(LowestY(Graph()), 48);
    EXPECT_EQ(provider->GetCurrentPressureText(), QStringLiteral("101500 Pa"));

    ASSERT_TRUE(provider->DisconnectDataUpdated(&receiver, SLOT(OnUpdate(int))));
    node->PublishReading(101400.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.updates.size(), 2u);

    provider.reset();
    EXPECT_EQ(node->unsubscribed[CBarometerDataProvider::kHistoryId], 1);
    EXPECT_EQ(node->unsubscribed[CBarometerDataProvider::kCurrentId], 1);
}

}  // namespace

#include "BarometerDataProviderTest.moc"
