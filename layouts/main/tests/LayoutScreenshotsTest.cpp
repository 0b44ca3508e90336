// Every layout with a row table, built through the loaded layouts library over the stand-in
// pictures: each picture its rows name is in the set and loads, and each layout's screenshot is
// written as screenshots/layouts/<name>.png for review.
#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutKestra::kLayouts;
using cvnLayoutKestra::LayoutRecord;
using cvnLayoutKestra::PictureUse;

const char16_t* LibraryPath()
{
    static const std::u16string path = QString::fromUtf8(LAYOUT_KESTRA).toStdU16String();
    return path.c_str();
}

std::vector<const LayoutRecord*> TabledLayouts()
{
    std::vector<const LayoutRecord*> records;
    for (const LayoutRecord& record : kLayouts) {
        if (record.table != nullptr)
            records.push_back(&record);
    }
    return records;
}

class LayoutScreenshotsTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(PICTURES)));
        m_registered = true;
        ASSERT_EQ(m_registry.LoadLibrary(LibraryPath()), 1);
    }
    void TearDown() override
    {
        // The proxies' code is the library's: the trees go before it.
        m_targets.clear();
        m_registry.UnloadLibrary(LibraryPath());
        if (m_registered)
            QResource::unregisterResource(QStringLiteral(PICTURES));
        ScreenTest::TearDown();
    }

    cvnCLayoutRegistry m_registry;
    std::vector<std::unique_ptr<QWidget>> m_targets;
    bool m_registered = false;
};

TEST_F(LayoutScreenshotsTest, EveryPictureOfTheRowTablesIsInTheStandInSet)
{
    const std::vector<const LayoutRecord*> records = TabledLayouts();
    ASSERT_FALSE(records.empty());
    int pictures = 0;
    for (const LayoutRecord* record : records) {
        cvnLayoutKestra::ForEachPicture(*record->table, record->width, record->height, [&](const PictureUse& use) {
            if (use.path == nullptr || use.path[0] != ':')
                return;
            ++pictures;
            const QPixmap picture(QString::fromLatin1(use.path));
            EXPECT_FALSE(picture.isNull()) << record->baseName << " " << use.object << " " << use.path;
        });
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(LayoutScreenshotsTest, ScreenshotOfEveryLayoutWithATable)
{
    const QString folder = QStringLiteral(LAYOUT_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const LayoutRecord* record : TabledLayouts()) {
        SCOPED_TRACE(record->baseName);
        cvnILayoutFactory* factory = m_registry.FindLayout((std::string(record->baseName) + "240x320").c_str());
        ASSERT_NE(factory, nullptr);
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        QWidget* target = m_targets.back().get();
        factory->Create(0, target);
        target->show();
        Settle();
        const QImage shot = target->grab().toImage();
        // The layout gives its target its design size.
        EXPECT_EQ(shot.size(), QSize(record->width, record->height));
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(record->baseName) + QLatin1String("240x320.png");
        EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
        target->hide();
    }
}

}  // namespace
