// The voice memo list, row, details and media settings layouts, built through the loaded layouts
// library over stand-in pictures: every child the screens bind by name is there with its class,
// nothing spills out of its screen, the list's two bar pages, and the fixed sort label.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include "CvnTextBox.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MediaMemoListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;

// The children the screens bind by name, by class and parent; their places are the screens'.
std::vector<cvnLayoutTesting::Tree> Trees()
{
    const std::string list = Proxy("MediaVoiceMemoListScreen");
    const std::string item = Proxy("MediaVoiceMemoListItem");
    const std::string details = Proxy("MediaVoiceMemoDetailsScreen");
    const std::string settings = Proxy("MediaSettingsScreen");
    const char* const form = "scrollAreaWidgetContents";
    return {
        {"MediaVoiceMemoListScreen", QSize(240, 320),
            {{"listMemo", "CvnList", list}, {"btnBack", "CvnPushButton", "statusBar"},
                {"btnContextMenu", "CvnPushButton", "pageMenu"}, {"btnConfirm", "CvnPushButton", "pageConfirm"},
                {"txtNumOfMemo", "CvnTextBox", "icon"}, {"txtCurPage", "CvnTextBox", "icon"},
                {"stackedWidget", "QStackedWidget", "statusBar"}, {"ScrollButtonsWidget", "QWidget", "statusBar"}}},
        {"MediaVoiceMemoListItem", QSize(226, 53),
            {{"btnPlayPause", "CvnPushButton", item}, {"txtMemoName", "CvnTextBox", item},
                {"txtDate", "CvnTextBox", item}, {"txtDuration", "CvnTextBox", item},
                {"chkIsSelected", "CvnCheckBox", item}, {"iconMemo", "CvnIcon", item},
                {"progressBar", "CvnProgressBar", item}}},
        {"MediaVoiceMemoDetailsScreen", QSize(240, 320),
            {{"btnBack", "CvnPushButton", "statusBar"}, {"btnContextMenu", "CvnPushButton", "statusBar"},
                {"btnCenter", "CvnPushButton", "statusBar"}, {"btnREW", "CvnPushButton", "statusBar"},
                {"btnFF", "CvnPushButton", "statusBar"}, {"txtFile", "CvnTextBox", "icon"},
                {"txtDate", "CvnTextBox", details}, {"txtMemo", "CvnTextBox", details},
                {"txtFormat", "CvnTextBox", details}, {"txtSize", "CvnTextBox", details},
                {"txtDuration", "CvnTextBox", details}, {"txtPosition", "CvnTextBox", details},
                {"txtPrimary", "CvnTextBox", details}, {"txtDatum", "CvnTextBox", details},
                {"txtLat", "CvnTextBox", details}, {"txtLong", "CvnTextBox", details},
                {"txtSecondary", "CvnTextBox", details}, {"txtDatum_2", "CvnTextBox", details},
                {"txtLat_2", "CvnTextBox", details}, {"txtLong_2", "CvnTextBox", details},
                {"progressBar", "CvnProgressBar", details}}},
        {"MediaSettingsScreen", QSize(240, 320),
            {{"scrollArea", "CvnScrollArea", settings}, {form, "QWidget", "qt_scrollarea_viewport"},
                {"lblMode", "CvnTextBox", form}, {"comboMode", "CvnComboBox", form},
                {"lblSizeTime", "CvnTextBox", form}, {"comboSizeTime", "CvnComboBox", form},
                {"lblQualityDisplay", "CvnTextBox", form}, {"comboQualityDisplay", "CvnComboBox", form},
                {"comboSortBy", "CvnComboBox", form}, {"lblSaveTo", "CvnTextBox", form},
                {"comboSaveTo", "CvnComboBox", form}, {"btnBack", "CvnPushButton", "statusBar"}}},
    };
}

TEST_F(MediaMemoListLayoutsTest, EveryBoundChildIsThereWithItsClassAndInsideTheScreen)
{
    for (const cvnLayoutTesting::Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        // The looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, tree,
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .listedOnly = true});

        for (const Object& child : tree.objects) {
            SCOPED_TRACE(child.name);
            QWidget* widget = target->findChild<QWidget*>(QString::fromStdString(child.name));
            ASSERT_NE(widget, nullptr);
            // The form and its widgets scroll: they are higher than their viewport.
            const QString form = QStringLiteral("scrollAreaWidgetContents");
            if (widget->objectName() == form ||
                (widget->parentWidget() != nullptr && widget->parentWidget()->objectName() == form))
                continue;
            const QRect at(widget->mapTo(target, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), tree.size).contains(at)) << at.x() << "," << at.y();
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
