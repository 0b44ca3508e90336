// The place search's category icons through the program's installation: a category whose symbol
// number is a custom POI picture's id shows that picture, any other the default icon, and so
// does every category once the installation is taken back.
#include "CategoryIconFiles.h"
#include "CPoiPictureIndex.h"
#include "CustomCategoryQuery.h"
#include "ObjectIcons.h"
#include "UgdsRecords.h"
#include "cvnTestUserStore.h"
#include "testing/cvnHostTestRoot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using ns_PlaceSearch::CCategoryEntry;

class CategoryIconFilesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        for (const auto& [folder, colour] : {std::pair{"HDD/USR/POI", Qt::green}, std::pair{"HDD/USR/POI/Sub", Qt::red}}) {
            std::filesystem::create_directories(Host(folder));
            QImage picture(12, 10, QImage::Format_ARGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(QString::fromStdString(Host(std::string(folder) + "/pic.png"))));
        }
        ASSERT_TRUE(store_->Open());
    }
    void TearDown() override
    {
        RemoveCategoryIconFiles();
        store_.reset();
        DeviceRootTest::TearDown();
    }

    static QImage IconOf(int symbol)
    {
        std::shared_ptr<CategoryRecord> record = CreateCategoryRecord();
        record->SetValue(ns_PlaceSearch::kCategorySymbolField, QString::number(symbol));
        CCategoryEntry entry(record);
        QPixmap icon;
        entry.GetIcon(icon, 16, 16);
        return icon.toImage();
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
};

TEST_F(CategoryIconFilesTest, ASymbolThatIsAPictureIdShowsThatPicture)
{
    const UserDataObjects::CPoiPictureIndex* index = store_->Manager().PictureIndex();
    ASSERT_NE(index, nullptr);
    const int top = index->Find(QStringLiteral("\\HDD\\USR\\POI\\pic.png"));
    const int sub = index->Find(QStringLiteral("\\HDD\\USR\\POI\\Sub\\pic.png"));
    ASSERT_NE(top, 0);
    ASSERT_NE(sub, 0);
    const QImage fallback = ns_PlaceSearch::GetDefaultObjectIcon().toImage();
    EXPECT_EQ(IconOf(top), fallback) << "nothing before the installation";

    InstallCategoryIconFiles(store_->Manager());
    const struct {
        int symbol;
        QColor colour;  // invalid: the default icon
    } cases[] = {{top, Qt::green}, {sub, Qt::red}, {0, {}}, {7, {}}, {62000, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const QImage icon = IconOf(c.symbol);
        if (c.colour.isValid()) {
            ASSERT_EQ(icon.size(), QSize(12, 10));
            EXPECT_EQ(icon.pixelColor(3, 3), c.colour);
        } else {
            EXPECT_EQ(icon, fallback);
        }
    }

    RemoveCategoryIconFiles();
    EXPECT_EQ(IconOf(top), fallback);
}

}  // namespace
