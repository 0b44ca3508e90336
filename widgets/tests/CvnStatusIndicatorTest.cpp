// The status indicator shows the picture of its 1-based status, kept within the pictures it
// could load.
#include <QDir>
#include <QTemporaryDir>

#include "CvnStatusIndicator.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kColors[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};

class StatusIndicator : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
    }

    // Writes one picture file per colour (16 x 12) and returns their names.
    QStringList WritePictures(const QString& prefix, int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << m_folder.filePath(QStringLiteral("%1%2.png").arg(prefix).arg(i));
            EXPECT_TRUE(Solid(QSize(16, 12), kColors[i % 4]).save(names.back()));
        }
        return names;
    }

    QTemporaryDir m_folder;
};

TEST_F(StatusIndicator, StatusStaysWithinOneAndTheNumberOfPictures)
{
    CvnStatusIndicator indicator;
    indicator.setImages(WritePictures(QStringLiteral("bars"), 4));
    ASSERT_EQ(indicator.getMaxStatusValue(), 4);
    const struct {
        int requested, status;
    } cases[] = {{0, 1}, {-3, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& c : cases) {
        indicator.setStatus(c.requested);
        EXPECT_EQ(indicator.status(), c.status) << "requested " << c.requested;
    }

    CvnStatusIndicator empty;
    empty.setStatus(9);
    EXPECT_EQ(empty.getStatus(), 0) << "no pictures bound the status to none";
    empty.setStatus(0);
    EXPECT_EQ(empty.getStatus(), 1);
}

TEST_F(StatusIndicator, AutoChangeStepsUntilAnEnd)
{
    CvnStatusIndicator indicator;
    indicator.setImages(WritePictures(QStringLiteral("battery"), 4));
    indicator.setStatus(4);
    EXPECT_FALSE(indicator.autoChangeStatus(true));
    EXPECT_EQ(indicator.status(), 4);
    EXPECT_TRUE(indicator.autoChangeStatus(false));
    EXPECT_EQ(indicator.status(), 3);
    indicator.setStatus(1);
    EXPECT_FALSE(indicator.autoChangeStatus(false));
    EXPECT_TRUE(indicator.autoChangeStatus(true));
    EXPECT_EQ(indicator.status(), 2);
}

TEST_F(StatusIndicator, DrawsTheCurrentPictureCentredAndNothingWithoutPictures)
{
    auto* indicator = new CvnStatusIndicator(&Screen());
    EXPECT_EQ(indicator->sizeHint(), QSize(20, 20));
    indicator->setGeometry(0, 0, 30, 30);
    indicator->show();
    const QColor background = Render(*indicator).pixelColor(15, 15);
    EXPECT_TRUE(indicator->getImage().isNull());

    indicator->setImages(WritePictures(QStringLiteral("signal"), 4));
    EXPECT_EQ(indicator->sizeHint(), QSize(16, 12));
    indicator->setStatus(3);
    const QImage shown = Render(*indicator);
    cvnWidgetTesting::SaveScreenshot(*indicator, QStringLiteral("status_indicator_3"));
    // 30 / 2 - 16 / 2 = 7 and 30 / 2 - 12 / 2 = 9.
    EXPECT_EQ(shown.pixelColor(7, 9), kColors[2]);
    EXPECT_EQ(shown.pixelColor(22, 20), kColors[2]);
    EXPECT_EQ(shown.pixelColor(6, 9), background);
    EXPECT_EQ(shown.pixelColor(7, 21), background);
}

TEST_F(StatusIndicator, PicturesThatDoNotLoadAreLeftOutAndNewNamesReplaceTheOld)
{
    CvnStatusIndicator indicator;
    QStringList names = WritePictures(QStringLiteral("rec"), 3);
    names.insert(1, m_folder.filePath(QStringLiteral("missing.png")));
    indicator.setImages(names);
    EXPECT_EQ(indicator.getMaxStatusValue(), 3);
    EXPECT_EQ(indicator.images(), names);
    indicator.setStatus(2);
    EXPECT_EQ(indicator.getImage().toImage().pixelColor(0, 0), kColors[1]) << "the missing one is skipped";

    indicator.setImages(WritePictures(QStringLiteral("gps"), 2));
    EXPECT_EQ(indicator.getMaxStatusValue(), 2);
    EXPECT_EQ(indicator.GetImageList().size(), 2);
}

TEST_F(StatusIndicator, NamesThatDidNotLoadAreTriedAgainWhenShown)
{
    const QString name = m_folder.filePath(QStringLiteral("late.png"));
    auto* indicator = new CvnStatusIndicator(&Screen());
    indicator->setImages({name});
    EXPECT_EQ(indicator->getMaxStatusValue(), 0);
    ASSERT_TRUE(Solid(QSize(16, 12), kColors[0]).save(name));
    indicator->show();
    EXPECT_EQ(indicator->getMaxStatusValue(), 1);
}

}  // namespace
