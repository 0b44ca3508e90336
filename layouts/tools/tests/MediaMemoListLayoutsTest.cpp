// The voice memo list, row, details and media settings layouts, built through the loaded layouts
// library over stand-in pictures: every child the screens bind by name is there with its class,
// nothing spills out of its screen, the list's two bar pages, and the fixed sort label.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include "CvnTextBox.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MediaMemoListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

struct Child {
    const char* name;
    const char* className;
};

TEST_F(MediaMemoListLayoutsTest, EveryBoundChildIsThereWithItsClassAndInsideTheScreen)
{
    const struct {
        std::string base;
        QSize size;
        std::vector<Child> children;
    } layouts[] = {
        {"MediaVoiceMemoListScreen", QSize(240, 320),
         {{"listMemo", "CvnList"}, {"btnBack", "CvnPushButton"}, {"btnContextMenu", "CvnPushButton"},
          {"btnConfirm", "CvnPushButton"}, {"txtNumOfMemo", "CvnTextBox"}, {"txtCurPage", "CvnTextBox"},
          {"stackedWidget", "QStackedWidget"}, {"ScrollButtonsWidget", "QWidget"}}},
        {"MediaVoiceMemoListItem", QSize(226, 53),
         {{"btnPlayPause", "CvnPushButton"}, {"txtMemoName", "CvnTextBox"}, {"txtDate", "CvnTextBox"},
          {"txtDuration", "CvnTextBox"}, {"chkIsSelected", "CvnCheckBox"}, {"iconMemo", "CvnIcon"},
          {"progressBar", "CvnProgressBar"}}},
        {"MediaVoiceMemoDetailsScreen", QSize(240, 320),
         {{"btnBack", "CvnPushButton"}, {"btnContextMenu", "CvnPushButton"}, {"btnCenter", "CvnPushButton"},
          {"btnREW", "CvnPushButton"}, {"btnFF", "CvnPushButton"}, {"txtFile", "CvnTextBox"},
          {"txtDate", "CvnTextBox"}, {"txtMemo", "CvnTextBox"}, {"txtFormat", "CvnTextBox"},
          {"txtSize", "CvnTextBox"}, {"txtDuration", "CvnTextBox"}, {"txtPosition", "CvnTextBox"},
          {"txtPrimary", "CvnTextBox"}, {"txtDatum", "CvnTextBox"}, {"txtLat", "CvnTextBox"},
          {"txtLong", "CvnTextBox"}, {"txtSecondary", "CvnTextBox"}, {"txtDatum_2", "CvnTextBox"},
          {"txtLat_2", "CvnTextBox"}, {"txtLong_2", "CvnTextBox"}, {"progressBar", "CvnProgressBar"}}},
        {"MediaSettingsScreen", QSize(240, 320),
         {{"scrollArea", "CvnScrollArea"}, {"scrollAreaWidgetContents", "QWidget"}, {"lblMode", "CvnTextBox"},
          {"comboMode", "CvnComboBox"}, {"lblSizeTime", "CvnTextBox"}, {"comboSizeTime", "CvnComboBox"},
          {"lblQualityDisplay", "CvnTextBox"}, {"comboQualityDisplay", "CvnComboBox"},
          {"comboSortBy", "CvnComboBox"}, {"lblSaveTo", "CvnTextBox"}, {"comboSaveTo", "CvnComboBox"},
          {"btnBack", "CvnPushButton"}}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(layout.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        EXPECT_EQ(target->size(), layout.size);
        for (const Child& child : layout.children) {
            SCOPED_TRACE(child.name);
            QWidget* widget = target->findChild<QWidget*>(QLatin1String(child.name));
            ASSERT_NE(widget, nullptr);
            EXPECT_STREQ(widget->metaObject()->className(), child.className);
            // The form and its widgets scroll: they are higher than their viewport.
            const QString form = QStringLiteral("scrollAreaWidgetContents");
            if (widget->objectName() == form ||
                (widget->parentWidget() != nullptr && widget->parentWidget()->objectName() == form))
                continue;
            const QRect at(widget->mapTo(target, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), layout.size).contains(at)) << at.x() << "," << at.y();
        }
    }
}

TEST_F(MediaMemoListLayoutsTest, TheListBarHoldsTheMenuAndTheConfirmPageAndTheSortLabelIsFixed)
{
    QWidget* list = Build("MediaVoiceMemoListScreen");
    ASSERT_NE(list, nullptr);
    auto* pages = list->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->widget(0)->objectName(), QStringLiteral("pageMenu"));
    EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("pageConfirm"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(list->findChild<QWidget*>(QStringLiteral("btnConfirm"))->parentWidget(), pages->widget(1));

    QWidget* settings = Build("MediaSettingsScreen");
    ASSERT_NE(settings, nullptr);
    auto* sortBy = settings->findChild<CvnTextBox*>(QStringLiteral("lblSortBy"));
    ASSERT_NE(sortBy, nullptr);
    EXPECT_EQ(sortBy->content(), QStringLiteral("Sort By"));
}

}  // namespace
