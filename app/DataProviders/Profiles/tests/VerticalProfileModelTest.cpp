// The profile model: marks, modes, texts and outside columns; the resampling into columns and
// polylines; zoom, pan and the end columns.
#include "CProfileSampler.h"
#include "FakeUnitFormatter.h"
#include "ProfileTestSeries.h"
#include "cvnSimpleGraphView.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWidth = 50;
constexpr int kHeight = 105;

std::unique_ptr<TestProfile> MakeProfile(std::unique_ptr<CProfileSeries> series, int width = kWidth)
{
    auto profile = std::make_unique<TestProfile>(std::move(series));
    profile->SetGraphSize(QSize(width, kHeight));
    return profile;
}

std::unique_ptr<TestProfile> Ramp(int count = 201, float step = 10.0f)
{
    return MakeProfile(MakeSeries(count, step, [](int i) { return 100.0 + i; }));
}

int VisibleSpanColumns(CVerticalProfile& p)
{
    return p.GetVisibleEnd() - p.GetVisibleStart();
}

double VisibleSpanX(CVerticalProfile& p)
{
    return p.GetSample(p.GetVisibleEnd()).x - p.GetSample(p.GetVisibleStart()).x;
}

}  // namespace

TEST(VerticalProfileModel, MarksKeepTheirOrder)
{
    struct Case {
        int start, end;
        bool setStart;
        int value;
        int wantStart, wantEnd;
    };
    const Case cases[] = {
        {-1, -1, true, 7, 7, -1},   // no end yet: plain store
        {10, 20, true, 15, 15, 20},
        {10, 20, true, 25, 20, 25},  // past the end: the old end becomes the start
        {10, 20, false, 30, 10, 30},
        {10, 20, false, 4, 4, 10},   // before the start: swapped
        {10, -1, false, 12, 10, 12},
    };
    for (const Case& c : cases) {
        TestProfile p;
        p.SetMarkEnd(c.end);
        p.SetMarkStart(c.start);
        QSignalSpy spy(&p, &CVerticalProfile::MarkRangeChanged);
        if (c.setStart)
            p.SetMarkStart(c.value);
        else
            p.SetMarkEnd(c.value);
        EXPECT_EQ(p.GetMarkStart(), c.wantStart) << c.start << " " << c.end << " " << c.value;
        EXPECT_EQ(p.GetMarkEnd(), c.wantEnd) << c.start << " " << c.end << " " << c.value;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.wantStart);
        EXPECT_EQ(spy.at(0).at(1).toInt(), c.wantEnd);
    }
}

TEST(VerticalProfileModel, ViewModeEmitsEvenWhenUnchanged)
{
    TestProfile p;
    QSignalSpy spy(&p, &CVerticalProfile::ViewModeChanged);
    p.SetViewMode(VerticalProfiles::evmNormal);
    p.SetViewMode(VerticalProfiles::evmZoom);
    p.SetViewMode(VerticalProfiles::evmZoom);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(p.GetViewMode(), VerticalProfiles::evmZoom);
}

TEST(VerticalProfileModel, AnswersBothNamesOfMetacast)
{
    TestProfile p;
    EXPECT_EQ(p.qt_metacast("CVerticalProfile"), static_cast<void*>(static_cast<CVerticalProfile*>(&p)));
    EXPECT_EQ(p.qt_metacast("IVerticalProfile"), static_cast<void*>(static_cast<IVerticalProfile*>(&p)));
    EXPECT_EQ(qobject_cast<IVerticalProfile*>(&p), static_cast<IVerticalProfile*>(&p));
}

TEST(VerticalProfileModel, ZoomMarkersAtBothEndsMeanTheWholeLength)
{
    FakeUnitFormatter formatter;
    auto p = Ramp();
    p->ShowAll();
    p->SetViewMode(VerticalProfiles::evmZoom);
    p->SetMarkStart(0);
    p->SetMarkEnd(p->GetVisibleEnd());
    QString text;
    p->GetDistanceText(&text);
    EXPECT_EQ(text, formatter.FormatDistanceText(2000.0, false));
    // Inner markers give their own span.
    p->SetMarkStart(10);
    p->SetMarkEnd(20);
    p->GetDistanceText(&text);
    const double span = static_cast<float>(p->GetSample(20).x) - static_cast<float>(p->GetSample(10).x);
    EXPECT_EQ(text, formatter.FormatDistanceText(span, false));
    EXPECT_LT(span, 2000.0);
}

TEST(VerticalProfileModel, OutsideColumnsGiveNothing)
{
    FakeUnitFormatter formatter;
    auto p = Ramp();
    // Before any rebuild nothing is in use.
    QPointF point;
    EXPECT_FALSE(p->GetPoint(0, &point));
    EXPECT_TRUE(p->IsOutsidePoint(0));
    p->ShowAll();
    const int inUse = p->SamplesInUse();
    ASSERT_GT(inUse, 2);
    for (int column : {-1, inUse, inUse + 100}) {
        EXPECT_FALSE(p->GetPoint(column, &point)) << column;
        EXPECT_TRUE(p->IsOutsidePoint(column)) << column;
        QString text = QStringLiteral("stale");
        p->GetChangeText(&text, 0, column);
        EXPECT_TRUE(text.isEmpty()) << column;
        EXPECT_EQ(p->GetSample(column).from, 0);
        EXPECT_EQ(p->GetSample(column).y, 0.0);
    }
    EXPECT_TRUE(p->GetPoint(inUse - 1, &point));
    EXPECT_FLOAT_EQ(point.x(), 2000.0f);
    EXPECT_FALSE(p->IsOutsidePoint(inUse - 1));
    QString change;
    p->GetChangeText(&change, 0, inUse - 1);
    EXPECT_EQ(change, formatter.FormatElevation(200.0, false));
}

TEST(ProfileSeriesSearch, InnerRangeTable)
{
    VectorSeries s({0, 10, 20, 30, 40}, {1, 2, 3, 4, 5});
    struct Case {
        float a, b;
        int n, first, last;
    };
    const Case cases[] = {
        {0, 40, 3, 1, 3},    // both on samples: strictly inside
        {5, 35, 3, 1, 3},
        {5, 15, 1, 1, 1},
        {12, 18, -1, 2, 1},  // no sample between
        {-5, 45, 5, 0, 4},   // both beyond the ends: every sample
        {41, 50, -1, 5, 4},  // wholly past the series
    };
    for (const Case& c : cases) {
        int first = -9;
        int last = -9;
        const int n = s.GetInnerRange(c.a, c.b, &first, &last);
        EXPECT_EQ(n, c.n) << c.a << " " << c.b;
        EXPECT_EQ(first, c.first) << c.a << " " << c.b;
        if (c.n >= 0) {
            EXPECT_EQ(last, c.last) << c.a << " " << c.b;
        }
    }
    int lower = 3;
    int upper = 1;
    s.FindBrackets(25.0f, &lower, &upper);  // hints in the wrong order are swapped
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 3);
    EXPECT_DOUBLE_EQ(s.GetYAt(25.0f, -1, -1), 3.5);
}

TEST(ProfileResampling, TwoSegmentsGiveTwoPolylinesApartByTheGap)
{
    // Segment 1: x 0..490, segment 2 begins where the first ended (no distance over the break).
    std::vector<float> xs;
    std::vector<double> ys;
    for (int i = 0; i < 50; ++i) {
        xs.push_back(i * 10.0f);
        ys.push_back(i % 7);
    }
    for (int i = 0; i < 50; ++i) {
        xs.push_back(490.0f + i * 10.0f);
        ys.push_back(i % 5);
    }
    auto p = MakeProfile(std::make_unique<VectorSeries>(xs, ys, std::set<int>{49}));
    p->ShowAll();
    const QVector<cvnPointData> lines = p->GetPolylines();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_FALSE(lines[0].isEmpty());
    ASSERT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[1].first().x() - lines[0].last().x(), CVerticalProfile::kGapWidth + 1);
    EXPECT_EQ(lines[0].first().x(), 0);
    EXPECT_LE(lines[1].last().x(), kWidth);
    for (const cvnPointData& line : lines)
        for (const QPoint& pt : line) {
            EXPECT_GE(pt.y(), CVerticalProfile::kTopMargin);
            EXPECT_LE(pt.y(), kHeight);
        }
}

TEST(ProfileResampling, ColumnKeepsItsLargestSample)
{
    auto series = MakeSeries(1000, 1.0f, [](int i) { return i == 437 ? 900.0 : std::sin(i * 0.01) * 10.0; });
    auto p = MakeProfile(std::move(series), 10);
    p->ShowAll();
    bool found = false;
    for (int c = 0; c < p->SamplesInUse(); ++c) {
        const ProfileSample s = p->GetSample(c);
        if (s.y == 900.0) {
            found = true;
            EXPECT_EQ(s.from, 437);
            EXPECT_EQ(s.to, 437);
            EXPECT_GE(s.x, 437.0);
            EXPECT_LT(s.x, 437.0 + 100.0);
        }
    }
    EXPECT_TRUE(found);
    // Sampler alone: between samples a column interpolates and names both brackets.
    VectorSeries coarse({0, 10, 20}, {0, 10, 30});
    CProfileSampler sampler;
    sampler.Init(&coarse, 0);
    ASSERT_TRUE(sampler.Seek(15.0, true));
    EXPECT_DOUBLE_EQ(sampler.Current().y, 20.0);
    EXPECT_EQ(sampler.Current().from, 1);
    EXPECT_EQ(sampler.Current().to, 2);
}

TEST(ProfileResampling, FlatSeriesLiesAtHalfHeight)
{
    auto p = MakeProfile(MakeSeries(30, 5.0f, [](int) { return 42.0; }));
    p->ShowAll();
    const auto lines = p->GetPolylines();
    ASSERT_EQ(lines.size(), 1);
    for (const QPoint& pt : lines[0])
        EXPECT_EQ(pt.y(), static_cast<int>((kHeight - CVerticalProfile::kTopMargin) * 0.5));
}

TEST(ProfileResampling, UnusableSeriesLeaveThePreviousData)
{
    auto p = Ramp();
    p->ShowAll();
    const auto before = p->GetPolylines();
    ASSERT_FALSE(before.isEmpty());
    p->Replace(std::make_unique<VectorSeries>(std::vector<float>{0.0f}, std::vector<double>{5.0}));
    p->ShowAll();
    EXPECT_EQ(p->GetPolylines(), before);
    p->Replace(std::make_unique<VectorSeries>(std::vector<float>{0.0f, 0.0f, 0.0f}, std::vector<double>{1, 2, 3}));
    p->ShowAll();
    EXPECT_EQ(p->GetPolylines(), before);
    // No graph size either.
    TestProfile sizeless(MakeSeries(10, 1.0f, [](int i) { return i; }));
    sizeless.ShowAll();
    EXPECT_TRUE(sizeless.GetPolylines().isEmpty());
    EXPECT_TRUE(sizeless.reasons.empty());
}

TEST(ProfileResampling, ZoomRangeUnderTheMinimumSpanDoesNothing)
{
    // 10 units over 100 columns: a tenth a column, so five columns are half a unit.
    auto p = MakeProfile(MakeSeries(1001, 0.01f, [](int i) { return i % 13; }), 100);
    p->ShowAll();
    QSignalSpy zoomed(p.get(), &CVerticalProfile::ZoomedIn);
    const auto before = p->GetPolylines();
    p->SetMarkStart(30);
    p->SetMarkEnd(35);
    p->ZoomIn();
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_EQ(p->GetPolylines(), before);
    EXPECT_EQ(p->reasons.size(), 1u);
    // A wide enough range does zoom.
    p->SetMarkStart(30);
    p->SetMarkEnd(60);
    p->ZoomIn();
    EXPECT_EQ(zoomed.count(), 1);
    EXPECT_EQ(p->reasons.back(), CVerticalProfile::kRebuildZoomIn);
}

TEST(ProfileResampling, ZoomOutDoublesTheSpanUntilFullExtent)
{
    auto p = Ramp(2001, 1.0f);
    p->ShowAll();
    EXPECT_TRUE(p->IsFullyZoomedOut());
    p->SetMarkStart(20);
    p->SetMarkEnd(25);
    p->ZoomIn();
    EXPECT_FALSE(p->IsFullyZoomedOut());
    const double zoomed = VisibleSpanX(*p);
    EXPECT_NEAR(zoomed, 200.0, 2.0);
    p->ZoomOut();
    EXPECT_NEAR(VisibleSpanX(*p), 2 * zoomed, 2 * zoomed * 0.05);
    p->ZoomOut();
    EXPECT_NEAR(VisibleSpanX(*p), 4 * zoomed, 4 * zoomed * 0.05);
    for (int i = 0; i < 4; ++i)
        p->ZoomOut();
    EXPECT_TRUE(p->IsFullyZoomedOut());
    EXPECT_EQ(p->GetSample(p->GetVisibleStart()).x, 0.0);
    EXPECT_EQ(p->GetSample(p->GetVisibleEnd()).x, 2000.0);
    // Full extent: the operation changes nothing, the slot still sends the unchanged data.
    const auto full = p->GetPolylines();
    const size_t rebuilds = p->reasons.size();
    QSignalSpy data(p.get(), &CVerticalProfile::DoRebuildZoomOutData);
    QSignalSpy out(p.get(), &CVerticalProfile::ZoomedOut);
    p->OnZoomOut();
    EXPECT_EQ(p->reasons.size(), rebuilds);
    EXPECT_EQ(p->GetPolylines(), full);
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(out.count(), 1);
}

TEST(ProfileResampling, ZoomInShowsTheMarkedRange)
{
    auto p = Ramp(2001, 1.0f);
    p->ShowAll();
    const double a = p->GetSample(10).x;
    const double b = p->GetSample(30).x;
    p->SetMarkStart(10);
    p->SetMarkEnd(30);
    QSignalSpy in(p.get(), &CVerticalProfile::ZoomedIn);
    QSignalSpy marks(p.get(), &CVerticalProfile::MarkRangeChanged);
    p->OnZoomIn();
    EXPECT_EQ(in.count(), 2);  // the operation's and the slot's
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(marks.at(0).at(0).toInt(), -1);
    EXPECT_NEAR(p->GetSample(p->GetVisibleStart()).x, a, 1e-3);
    EXPECT_NEAR(p->GetSample(p->GetVisibleEnd()).x, b, (b - a) / kWidth * 1.5);
    // Neighbours on both sides, each column one step apart.
    EXPECT_GT(p->GetVisibleStart(), 0);
    EXPECT_GT(p->SamplesInUse() - 1, p->GetVisibleEnd());
    const double step = (b - a) / (kWidth - 1);
    for (int c = 1; c < p->SamplesInUse(); ++c)
        EXPECT_NEAR(p->GetSample(c).x - p->GetSample(c - 1).x, step, 1e-3) << c;
}

TEST(ProfileResampling, PanMovesTheViewAndEndsInFillers)
{
    auto p = Ramp(2001, 1.0f);
    p->SetFillOutside(true);
    p->ShowAll();
    // After a show-all with fillers, both sides are padded and the whole array is in use.
    EXPECT_EQ(p->SamplesInUse(), 3 * kWidth);
    EXPECT_EQ(p->GetSample(0).kind, ProfileSample::kFillerBefore);
    EXPECT_EQ(p->GetSample(p->SamplesInUse() - 1).kind, ProfileSample::kFillerAfter);
    p->SetMarkStart(p->GetVisibleStart() + 10);
    p->SetMarkEnd(p->GetVisibleStart() + 15);
    p->ZoomIn();
    const int span = VisibleSpanColumns(*p);
    const double xpp = p->XPerPixel();
    const ProfileSample target = p->GetSample(p->GetVisibleStart() + 10);
    ASSERT_EQ(target.from, target.to);
    QSignalSpy panning(p.get(), &CVerticalProfile::ChangeCurrentPanningPos);
    p->OnPanning(p->GetVisibleStart() + 10);
    EXPECT_EQ(panning.count(), 1);
    EXPECT_EQ(p->reasons.back(), CVerticalProfile::kRebuildPan);
    // A column that stands for one source sample starts the view at that sample.
    EXPECT_DOUBLE_EQ(p->GetSample(p->GetVisibleStart()).x, p->Series()->GetX(target.from));
    EXPECT_NEAR(p->GetSample(p->GetVisibleStart() + 1).x - p->GetSample(p->GetVisibleStart()).x, xpp, 1e-3);
    EXPECT_EQ(VisibleSpanColumns(*p), span);

    // Pan far right until a right filler is the target: the view re-anchors at the end.
    for (int guard = 0; guard < 200; ++guard) {
        int c = p->GetVisibleStart() + 1;
        while (c < p->SamplesInUse() && p->GetSample(c).kind != ProfileSample::kFillerAfter)
            ++c;
        if (c < p->SamplesInUse()) {
            p->PanTo(c);
            break;
        }
        p->PanTo(p->SamplesInUse() - 1);
    }
    const ProfileSample anchor = p->GetSample(p->GetVisibleStart());
    EXPECT_FLOAT_EQ(static_cast<float>(anchor.x), 2000.0f);
    EXPECT_DOUBLE_EQ(anchor.y, 100.0 + 2000.0);
    for (int c = p->GetVisibleStart() + 1; c < p->SamplesInUse(); ++c)
        EXPECT_EQ(p->GetSample(c).kind, ProfileSample::kFillerAfter) << c;
    EXPECT_LT(p->GetSample(p->GetVisibleStart() - 1).x, 2000.0);

    // Pan onto the left fillers: the view starts at them, the data begin after.
    p->ShowAll();
    p->SetMarkStart(p->GetVisibleStart() + 2);
    p->SetMarkEnd(p->GetVisibleStart() + 6);
    p->ZoomIn();
    p->PanTo(0);
    EXPECT_EQ(p->GetSample(p->GetVisibleStart()).kind, ProfileSample::kFillerBefore);
}

TEST(ProfileGraphWiring, AttachGraphConnectsBothWays)
{
    // The connection texts resolve against both classes once normalised.
    const char* modelSignals[] = {"DoRebuildData(const QVector<cvnPointData>&)",
                                  "DoRebuildZoomInData(const QVector<cvnPointData>&,int)",
                                  "DoRebuildZoomOutData(const QVector<cvnPointData>&,int)",
                                  "ChangeCurrentPanningPos(int)", "CursorPosChanged(int)", "MarkRangeChanged(int,int)",
                                  "VisibleAreaChanged(int, int)", "ViewModeChanged(VerticalProfiles::EViewMode)",
                                  "ZoomedIn()", "ZoomedOut()", "Panning(int)"};
    for (const char* s : modelSignals)
        EXPECT_GE(CVerticalProfile::staticMetaObject.indexOfSignal(QMetaObject::normalizedSignature(s).constData()), 0)
            << s;
    const char* modelSlots[] = {"OnCursorPosChanged(int)", "OnPanning(int)", "OnZoomIn()", "OnZoomOut()",
                                "OnMarkStartChanged(int)", "OnMarkEndChanged(int)"};
    for (const char* s : modelSlots)
        EXPECT_GE(CVerticalProfile::staticMetaObject.indexOfSlot(QMetaObject::normalizedSignature(s).constData()), 0)
            << s;
    const char* viewSlots[] = {"setData( const QVector<cvnPointData>&)",
                               "setZoomInData( const QVector<cvnPointData>&, int)",
                               "setZoomOutData( const QVector<cvnPointData>&, int)", "setPanningStart(int)"};
    for (const char* s : viewSlots)
        EXPECT_GE(cvnSimpleGraphView::staticMetaObject.indexOfSlot(QMetaObject::normalizedSignature(s).constData()), 0)
            << s;
    const char* viewSignals[] = {"Panning(int)", "markStartChanged(int)", "markEndChanged(int)",
                                 "cursorPosChanged(int)", "activated()"};
    for (const char* s : viewSignals)
        EXPECT_GE(cvnSimpleGraphView::staticMetaObject.indexOfSignal(QMetaObject::normalizedSignature(s).constData()),
                  0)
            << s;

    cvnSimpleGraphView view;
    view.resize(kWidth + 10, kHeight + 10);
    auto p = Ramp();
    p->AttachGraph(&view);
    p->AttachGraph(&view);  // no second connection
    p->ShowAll();
    QSignalSpy cursor(p.get(), &CVerticalProfile::CursorPosChanged);
    emit p->DoRebuildData(p->GetPolylines());
    EXPECT_FALSE(view.IsEmpty());
    view.setCursorPos(3);
    EXPECT_EQ(p->GetCursorPos(), view.cursorPos());
    EXPECT_LE(cursor.count(), 1);
}

TEST(ProfileResampling, ShowFromStartsAtTheGivenScale)
{
    auto p = Ramp(2001, 1.0f);
    p->ShowFrom(500.0, 2.0);
    ASSERT_GT(p->SamplesInUse(), kWidth);
    EXPECT_DOUBLE_EQ(p->GetSample(p->GetVisibleStart()).x, 500.0);
    EXPECT_DOUBLE_EQ(p->GetSample(p->GetVisibleStart()).y, 600.0);
    EXPECT_NEAR(p->GetSample(p->GetVisibleStart() + 1).x, 502.0, 1e-9);
    EXPECT_NEAR(p->GetSample(p->GetVisibleStart() - 1).x, 498.0, 1e-9);
    EXPECT_EQ(p->reasons.back(), CVerticalProfile::kRebuildShow);
    // Past the last x nothing is rebuilt.
    const size_t rebuilds = p->reasons.size();
    p->ShowFrom(5000.0, 2.0);
    EXPECT_EQ(p->reasons.size(), rebuilds);
}
