// The satellite view: its layout at 240 x 242, the sky images and the signal bars read on the
// grabbed pixels, and records that claim more satellites than there are.
#include <QPainter>

#include "cvnSatelliteView.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

// The view with its layout and helpers in reach.
class SatelliteView : public cvnSatelliteView {
public:
    using cvnSatelliteView::cvnSatelliteView;
    using cvnSatelliteView::BarHeight;
    using cvnSatelliteView::NumberText;
    using cvnSatelliteView::SkyLabel;
    QRect Outer() const { return m_outer; }
    QRect Sky() const { return m_sky; }
    QRect BarArea() const { return m_barArea; }
    QRect BarCell() const { return m_barCell; }
    QFont NumbersFont() const { return m_numbersFont; }
};

// A round satellite picture of one colour.
QPixmap Dot(QColor colour)
{
    QPixmap dot(8, 8);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(1, 1, 6, 6);
    return dot;
}

const QColor kNoSat(250, 250, 250), kWeakSat(240, 0, 0), kMedSat(240, 240, 0), kStrongSat(0, 240, 0);
const QColor kSbasNoSat(128, 128, 128), kSbasWeakSat(160, 0, 160), kSbasMedSat(0, 160, 160),
    kSbasStrongSat(255, 128, 0);

cvnSatelliteDetails Sat(uint8_t prn, uint16_t azimuth, uint8_t elevation, uint16_t snr, bool used = true)
{
    return cvnSatelliteDetails{prn, azimuth, elevation, snr, static_cast<uint8_t>(used)};
}

class SatelliteViewTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        // The view fits its fonts by point size: give it one in points.
        Screen().setFont(QFont(QString::fromLatin1(cvnWidgetTesting::kLayoutFamily), 9));
    }

    SatelliteView* MakeView()
    {
        auto* view = new SatelliteView(&Screen());
        view->setGeometry(0, 0, 240, 242);
        view->setNoSat(Dot(kNoSat));
        view->setWeakSat(Dot(kWeakSat));
        view->setMedSat(Dot(kMedSat));
        view->setStrongSat(Dot(kStrongSat));
        view->setSBASNoSat(Dot(kSbasNoSat));
        view->setSBASWeakSat(Dot(kSbasWeakSat));
        view->setSBASMedSat(Dot(kSbasMedSat));
        view->setSBASStrongSat(Dot(kSbasStrongSat));
        view->show();
        Settle();
        return view;
    }

    static cvnSatellites Record(std::initializer_list<cvnSatelliteDetails> sats)
    {
        cvnSatellites record{};
        int i = 0;
        for (const cvnSatelliteDetails& s : sats) {
            record.sats[i] = s;
            record.present[i] = 1;
            record.list[i] = s.prn;
            ++i;
        }
        record.satCount = record.listLength = static_cast<uint8_t>(i);
        return record;
    }

    // The top row of the bar in a column and its colour: scanned up from the row above the
    // labels at the column's left edge, which the labels leave free.
    static int BarTop(const QImage& shown, int column, QColor colour)
    {
        const int x = column * 17;
        int top = -1;
        for (int y = 240; y >= 170; --y)
            if (shown.pixelColor(x, y) == colour)
                top = y;
            else if (top >= 0)
                break;
        return top;
    }
};

TEST_F(SatelliteViewTest, TheLayoutAt240x242)
{
    SatelliteView* view = MakeView();
    EXPECT_EQ(view->Outer(), QRect(29, 0, 181, 181));
    EXPECT_EQ(view->Sky(), QRect(41, 12, 157, 157));  // m = 12, R = 78
    EXPECT_EQ(view->BarArea(), QRect(0, 182, 239, 59));
    EXPECT_EQ(view->BarCell(), QRect(0, 182, 17, 59));
    // "00" fits the cell with 30 % to spare, one point more does not.
    QFont font = view->NumbersFont();
    EXPECT_LE(int(QFontMetrics(font).horizontalAdvance(QStringLiteral("00")) * 1.3), 17);
    font.setPointSize(font.pointSize() + 1);
    EXPECT_GT(int(QFontMetrics(font).horizontalAdvance(QStringLiteral("00")) * 1.3), 17);
}

TEST_F(SatelliteViewTest, BarsShowTheSignalInTheStatesColour)
{
    SatelliteView* view = MakeView();
    const cvnSatellites record = Record({Sat(7, 0, 45, 15), Sat(12, 0, 45, 16), Sat(35, 0, 45, 50),
                                         Sat(20, 0, 45, 25), Sat(3, 0, 45, 45, false), Sat(9, 0, 45, 99)});
    view->setData(&record);
    const QImage shown = Render(*view);
    const struct {
        int column;
        QColor colour;
        int height;
    } bars[] = {
        {0, QColor(255, 0, 0), 8},     // 15: 15 % of 59, weak
        {1, QColor(255, 0, 0), 18},    // 16: 32 %, still weak
        {2, QColor(0, 255, 0), 59},    // 50: full, strong
        {3, QColor(255, 255, 0), 29},  // 25: medium
        {4, QColor(255, 255, 255), 53},  // not used: no signal whatever the snr
        {5, QColor(0, 255, 0), 59},    // above 50: still full
    };
    for (const auto& b : bars)
        EXPECT_EQ(BarTop(shown, b.column, b.colour), 240 - b.height) << "column " << b.column;

    const struct {
        uint16_t snr;
        int height;
    } heights[] = {{0, 8}, {15, 8}, {16, 18}, {49, 57}, {50, 59}, {65535, 59}};
    for (const auto& h : heights)
        EXPECT_EQ(SatelliteView::BarHeight(59, h.snr), h.height) << h.snr;
}

TEST_F(SatelliteViewTest, SatellitesStandAtTheirAzimuthAndElevation)
{
    SatelliteView* view = MakeView();
    // The sky's centre is (119, 90), its radius 78.
    const cvnSatellites record = Record({Sat(1, 0, 90, 40), Sat(2, 90, 0, 10), Sat(3, 180, 0, 30),
                                         Sat(4, 270, 60, 40, false), Sat(35, 0, 0, 45), Sat(48, 90, 60, 25)});
    view->setData(&record);
    const QImage shown = Render(*view);
    cvnWidgetTesting::SaveScreenshot(*view, QStringLiteral("satellite_view_positions"));
    const struct {
        QPoint at;
        QColor image;
    } cases[] = {
        {{119, 90}, kStrongSat},        // zenith: the centre
        {{197, 90}, kWeakSat},          // east on the horizon
        {{119, 168}, kMedSat},          // south on the horizon
        {{80, 90}, kNoSat},             // west at 60: r = 39, not used
        {{119, 12}, kSbasStrongSat},    // north on the horizon, SBAS
        {{158, 90}, kSbasMedSat},       // east at 60, SBAS
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown.pixelColor(c.at), c.image) << c.at.x() << "," << c.at.y();

    const struct {
        uint8_t prn;
        const char *sky, *bar;
    } labels[] = {{7, "07", "07"}, {35, "W", "35"}, {33, "W", "33"}, {34, "34", "34"}, {51, "W", "51"}, {120, "120", "120"}};
    for (const auto& l : labels) {
        EXPECT_EQ(SatelliteView::SkyLabel(l.prn), QString::fromLatin1(l.sky)) << int(l.prn);
        EXPECT_EQ(SatelliteView::NumberText(l.prn), QString::fromLatin1(l.bar)) << int(l.prn);
    }
}

TEST_F(SatelliteViewTest, OnlyPresentEntriesTakeAColumn)
{
    SatelliteView* view = MakeView();
    cvnSatellites record = Record({Sat(5, 0, 45, 15), Sat(6, 0, 45, 50), Sat(8, 0, 45, 25)});
    record.present[0] = 0;
    view->setData(&record);
    const QImage shown = Render(*view);
    EXPECT_EQ(BarTop(shown, 0, QColor(0, 255, 0)), 181) << "satellite 1 in the first column";
    EXPECT_EQ(BarTop(shown, 1, QColor(255, 255, 0)), 211);
    EXPECT_EQ(BarTop(shown, 2, QColor(255, 255, 0)), -1);
    EXPECT_EQ(BarTop(shown, 2, QColor(255, 0, 0)), -1);
}

TEST_F(SatelliteViewTest, ThePictureIsDrawnAgainOnlyForNewDataOrSize)
{
    SatelliteView* view = MakeView();
    const cvnSatellites record = Record({Sat(6, 0, 45, 50)});
    view->setData(&record);
    view->setclrStrongSignal(QColor(0, 0, 255));
    EXPECT_EQ(BarTop(Render(*view), 0, QColor(0, 255, 0)), 181) << "the old colour until a redraw";
    view->setData(&record);
    EXPECT_EQ(BarTop(Render(*view), 0, QColor(0, 0, 255)), 181);
    view->setclrStrongSignal(QColor(0, 255, 0));
    view->resize(241, 242);
    EXPECT_EQ(BarTop(Render(*view), 0, QColor(0, 255, 0)), 181) << "redrawn after the resize";
    view->setData(nullptr);
    EXPECT_EQ(BarTop(Render(*view), 0, QColor(0, 255, 0)), 181);
}

// The count is a byte and a bad record may claim up to 255: only 14 are copied.
TEST_F(SatelliteViewTest, ARecordClaimingTooManyShowsFourteen)
{
    SatelliteView* view = MakeView();
    cvnSatellites record{};
    const uint8_t prns[] = {1, 33, 5, 35, 9, 12, 14, 17, 19, 48, 22, 25, 28, 31};
    const uint16_t snrs[] = {12, 18, 22, 28, 33, 36, 40, 44, 48, 51, 16, 30, 45, 20};
    for (int i = 0; i < 14; ++i) {
        record.sats[i] = Sat(prns[i], static_cast<uint16_t>(i * 26), static_cast<uint8_t>(10 + i * 6), snrs[i], i != 6);
        record.present[i] = 1;
        record.list[i] = prns[i];
    }
    record.listLength = 14;
    record.satCount = 200;
    view->setData(&record);
    const QImage shown = Render(*view);
    cvnWidgetTesting::SaveScreenshot(*view, QStringLiteral("satellite_view"));
    // The last column holds the fourteenth satellite (snr 20: medium, 23 high).
    EXPECT_EQ(BarTop(shown, 13, QColor(255, 255, 0)), 240 - 23);
    // Column 6 is the unused one.
    EXPECT_EQ(BarTop(shown, 6, QColor(255, 255, 255)), 240 - 47);
}

}  // namespace
