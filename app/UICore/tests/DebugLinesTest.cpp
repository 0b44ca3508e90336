#include "AppEnvironment.h"
#include "bvErrorLog.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

QStringList g_captured;

void Capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    g_captured << QString::number(static_cast<int>(type)) + QLatin1Char(' ') + message;
}

class DebugLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("cvn-debuglines-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(m_root / "HDD" / "APP" / "Log");
        cvnHost::SetDeviceRoot(m_root.string());
        bvErrorLog_ResetForTest();
        g_captured.clear();
        m_before = qInstallMessageHandler(&Capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_before);
        bvErrorLog_ResetForTest();
        fs::remove_all(m_root);
    }
    std::string DebugFile() const
    {
        std::ifstream in(m_root / "HDD" / "APP" / "Log" / "bvDebuglog1.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_root;
    QtMessageHandler m_before = nullptr;
};

TEST_F(DebugLines, DebugAndInfoGoToTheErrorLogWarningsKeepTheirHandler)
{
    ASSERT_EQ(bvErrorLog_Init("\\HDD\\APP\\Log\\", 0), 0);
    {
        const DebugLinesToErrorLog routing;
        qDebug("CvnList::keyPressEvent(QKeyEvent * event)");
        qInfo() << "an info line";
        qWarning("a warning");
        EXPECT_EQ(g_captured, QStringList{QStringLiteral("1 a warning")}) << "only the warning reaches the console";
    }
    const std::string file = DebugFile();
    EXPECT_NE(file.find("CvnList::keyPressEvent(QKeyEvent * event)\n"), std::string::npos) << file;
    EXPECT_NE(file.find("an info line\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("a warning"), std::string::npos) << file;

    // Once it ends, the handler before it has every line again.
    qDebug("after");
    EXPECT_EQ(g_captured.size(), 2);
    EXPECT_EQ(g_captured.last(), QStringLiteral("0 after"));
    EXPECT_EQ(DebugFile().find("after"), std::string::npos);
}

TEST_F(DebugLines, LinesBeforeTheLogOpensAreDroppedNotPrinted)
{
    const DebugLinesToErrorLog routing;
    qDebug("too early");
    EXPECT_TRUE(g_captured.isEmpty());
    EXPECT_FALSE(fs::exists(m_root / "HDD" / "APP" / "Log" / "bvDebuglog1.txt"));
}

}  // namespace
