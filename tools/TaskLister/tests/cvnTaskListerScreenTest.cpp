// The process manager's dialog on the receiver's own screen, 240 x 320: narrower than the
// dialog's 280 pixels, it must still show the dialog whole, the left edge's text included.
#include "cvnTaskListerDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class TwoTasks final : public cvnITaskSource {
public:
    std::vector<Task> Tasks() override { return {{0x2ff5, u"TaskLister", 1}, {0x7d60, u"Xvfb", 1}}; }
    std::vector<ThreadTime> Threads(uint32_t) override { return {}; }
    std::vector<Module> Modules(uint32_t) override { return {}; }
    std::optional<Mapping> MappedMemory(uint32_t) override { return std::nullopt; }
    uint32_t TickCount() override { return 0; }
    uint32_t IdleTime() override { return 0; }
    Space Memory() override { return {1000, 500}; }
    Space Storage() override { return {1000, 500}; }
    bool End(const Task&) override { return false; }
};

// The widget's rectangle on the screen.
QRect OnScreen(const QWidget* widget, QRect rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

TEST(TaskListerOnTheDeviceScreen, TheDialogAndEverythingInItLieOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen, QRect(0, 0, 240, 320));
    TwoTasks source;
    cvnTaskListerDialog dialog(source);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/tasklister_device_screen.png"));

    EXPECT_TRUE(screen.contains(dialog.geometry())) << dialog.geometry().x();
    EXPECT_EQ(dialog.geometry().top(), 50) << "centred in height as on the device";
    for (int tab = 0; tab < dialog.Tabs()->count(); ++tab) {
        SCOPED_TRACE(dialog.Tabs()->tabText(tab).toStdString());
        EXPECT_TRUE(screen.contains(OnScreen(dialog.Tabs(), dialog.Tabs()->tabRect(tab))))
            << OnScreen(dialog.Tabs(), dialog.Tabs()->tabRect(tab)).x() << "+" << dialog.Tabs()->tabRect(tab).width();
    }
    QTreeWidget* list = dialog.List();
    EXPECT_TRUE(screen.contains(OnScreen(&dialog, list->geometry())));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Every column shows whole in the list: no part of a row waits behind a scroll bar.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const QRect cell = list->visualRect(list->model()->index(0, column));
        EXPECT_TRUE(list->viewport()->rect().contains(cell));
        EXPECT_TRUE(screen.contains(OnScreen(list->viewport(), cell)));
    }
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Xvfb");

    dialog.Tabs()->setCurrentIndex(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dialog.Gauge(i)->isVisible());
        EXPECT_TRUE(screen.contains(OnScreen(&dialog, dialog.Gauge(i)->geometry())));
        if (i > 0) {
            EXPECT_EQ(dialog.Gauge(i)->x(), dialog.Gauge(i - 1)->geometry().right() + 1) << "side by side";
        }
    }
    dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/tasklister_device_screen_performance.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    // The receiver's screen, whatever platform the run asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DEVICE_SCREEN_CONFIG);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
