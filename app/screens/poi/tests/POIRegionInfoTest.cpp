#include "PoiListScreenFixture.h"

#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "HeaderItems.h"
#include "POIRegionInfoScreen.h"
#include "PoiRowTexts.h"

#include <QImage>
#include <QTemporaryDir>

namespace poiscreentest {
namespace {

class POIRegionInfoTest : public PoiListScreenTest {
protected:
    POIRegionInfoScreen* OpenRegions(const QStringList& regions)
    {
        NewQuery(0)->regions = regions;
        auto* screen = new POIRegionInfoScreen(flow_.get(), flow_.get(), query_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    // A picture file of that size.
    QString Picture(int width, int height)
    {
        const QString path = dir_.filePath(QStringLiteral("icon%1x%2.png").arg(width).arg(height));
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A tools list row: an icon at (6, 2), a name and a value.
    static std::unique_ptr<QWidget> ToolsRow(bool withIcon = true)
    {
        auto row = std::make_unique<QWidget>();
        row->resize(226, 40);
        if (withIcon) {
            auto* icon = new CvnIcon(row.get());
            icon->setObjectName(QStringLiteral("icon"));
            icon->setGeometry(6, 2, 30, 30);
        }
        auto* name = new CvnTextBox(row.get());
        name->setObjectName(QStringLiteral("txtName"));
        auto* value = new CvnTextBox(row.get());
        value->setObjectName(QStringLiteral("txtValue"));
        return row;
    }
    static CvnIcon* Icon(QWidget* row) { return row->findChild<CvnIcon*>(QStringLiteral("icon")); }

    QTemporaryDir dir_;
};

TEST_F(POIRegionInfoTest, TheRegionsShowOnePerLineUnderTheRegionsHeader)
{
    struct Case {
        const char* name;
        QStringList regions;
        QString shown;
        bool png;
    };
    const Case cases[] = {
        {"none", {}, QString(), false},
        {"two", {QStringLiteral("Alps"), QStringLiteral("Jura")}, QStringLiteral("Alps\nJura"), true},
        {"a name that looks like markup", {QStringLiteral("Bays & <b>Coves</b>"), QStringLiteral("Fjords")},
         QStringLiteral("Bays & <b>Coves</b>\nFjords"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        POIRegionInfoScreen* screen = OpenRegions(c.regions);
        auto* regions = cvnLayoutHostTesting::Find<CvnTextArea>(screen, "txtRegions");
        ASSERT_NE(regions, nullptr);
        EXPECT_EQ(regions->toPlainText(), c.shown);
        auto* header = qobject_cast<POIHeaderItem*>(cvnLayoutHostTesting::Find<QWidget>(screen, "headerControl"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header, screen->Header());
        EXPECT_EQ(Text(header, "txtPOIName"), QStringLiteral("Regions"));
        auto* icon = cvnLayoutHostTesting::Find<CvnIcon>(header, "iconPOI");
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->image().isNull());
        if (c.png)
            SaveScreen(*screen, QStringLiteral("POIRegionInfoScreen"));
    }
}

TEST_F(POIRegionInfoTest, ARowIconIsSizedToItsPictureAndCentredButNeverAboveTheRow)
{
    struct Case {
        const char* name;
        int height;  // of the picture; 0: no path
        QPoint at;
        QSize size;
    };
    const Case cases[] = {
        {"shorter than the row", 20, QPoint(6, 10), QSize(20, 20)},
        {"as tall as the row", 40, QPoint(6, 0), QSize(20, 40)},
        {"taller than the row", 60, QPoint(6, 0), QSize(20, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = ToolsRow();
        SetRowIcon(row.get(), Picture(20, c.height));
        EXPECT_EQ(Icon(row.get())->pos(), c.at);
        EXPECT_EQ(Icon(row.get())->size(), c.size);
        EXPECT_FALSE(Icon(row.get())->image().isNull());
    }

    // An empty path clears the picture; a row without an icon is left alone.
    auto row = ToolsRow();
    SetRowIcon(row.get(), Picture(20, 20));
    SetRowIcon(row.get(), QString());
    EXPECT_TRUE(Icon(row.get())->image().isNull());
    auto bare = ToolsRow(false);
    SetRowIcon(bare.get(), Picture(20, 20));
    EXPECT_EQ(bare->findChildren<QWidget*>().size(), 2);
    SetRowIcon(nullptr, Picture(20, 20));
}

TEST_F(POIRegionInfoTest, ARowValueShowsOnlyWhileItHasTextAndTheNameKeepsThatSo)
{
    auto row = ToolsRow();
    row->show();
    QWidget* value = row->findChild<QWidget*>(QStringLiteral("txtValue"));
    SetRowValue(row.get(), QString());
    EXPECT_FALSE(value->isVisibleTo(row.get()));
    SetRowValue(row.get(), QStringLiteral("12 km"));
    EXPECT_TRUE(value->isVisibleTo(row.get()));
    EXPECT_EQ(Text(row.get(), "txtValue"), QStringLiteral("12 km"));
    SetRowValue(row.get(), QString());
    EXPECT_FALSE(value->isVisibleTo(row.get()));

    // Text written into a hidden value shows once the name is set.
    qobject_cast<CvnTextBox*>(value)->setContent(QStringLiteral("3 h"));
    SetRowName(row.get(), QStringLiteral("Trip time"));
    EXPECT_EQ(Text(row.get(), "txtName"), QStringLiteral("Trip time"));
    EXPECT_TRUE(value->isVisibleTo(row.get()));
    qobject_cast<CvnTextBox*>(value)->setContent(QString());
    SetRowName(row.get(), QStringLiteral("Odometer"));
    EXPECT_FALSE(value->isVisibleTo(row.get()));
}

}  // namespace
}  // namespace poiscreentest
