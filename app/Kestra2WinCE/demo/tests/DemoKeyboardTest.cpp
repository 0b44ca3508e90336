// The demo root's keyboard: the root writer puts the English keyboard library and the keyboard
// file that describes it into the 240 x 320 keyboard folder, and the library that file names
// builds its keyboard in the widget library's container.
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"
#include "testing/cvnHostTestRoot.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

class DemoKeyboardTest : public cvnHostTesting::DeviceRootTest {};

TEST_F(DemoKeyboardTest, TheEnglishKeyboardAndItsFileAreInTheScreenSizesFolder)
{
    const int result = QProcess::execute(QStringLiteral(CVN_WRITE_DEMO_ROOT),
        {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA), QStringLiteral("--keyboard"),
            QStringLiteral(KESTRA2_KEYBOARD)});
    ASSERT_EQ(result, 0);
    const std::string folder = "HDD/App/Keyboards/240x320/";
    const std::string library = std::filesystem::path(KESTRA2_KEYBOARD).filename().string();
    ASSERT_TRUE(ExistsHost(folder + library));
    EXPECT_EQ(std::filesystem::file_size(Host(folder + library)), std::filesystem::file_size(KESTRA2_KEYBOARD));

    // The catalog reads the first element below the root, whatever their names.
    QFile file(QString::fromStdString(Host(folder + "Kestra2Keyboard_EN.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QStringLiteral("KEYBOARDS_CONFIGURATION"));
    ASSERT_TRUE(reader.readNextStartElement());
    std::map<std::string, std::string> attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
    const std::map<std::string, std::string> expected = {{"name", "English"}, {"type", "QWERTY"}, {"langID", "EN"},
        {"layout", library}, {"translation", ""}};
    EXPECT_EQ(attributes, expected);

    // Its paths as the catalog makes them: the file's folder followed by the attribute.
    const QString device = QStringLiteral("\\HDD\\App\\Keyboards\\240x320\\");
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(device + QString::fromStdString(attributes["layout"]),
                            device + QString::fromStdString(attributes["translation"]));
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("Kestra2Kestra2Keyboard_EN"));
    EXPECT_EQ(container->keyboard()->count(), 3);
}

}  // namespace
