// The demo root's keyboards: the root writer puts each keyboard library and the keyboard file
// that describes it (English unless told otherwise) into the 240 x 320 keyboard folder, and the
// library that file names builds its keyboard in the widget library's container; the Russian
// language file names the Russian keyboard's file.
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

class DemoKeyboardTest : public cvnHostTesting::DeviceRootTest {
protected:
    // The attributes of the keyboard element of a keyboard file in the root.
    std::map<std::string, std::string> KeyboardAttributes(const std::string& relative)
    {
        std::map<std::string, std::string> attributes;
        QFile file(QString::fromStdString(Host(relative)));
        if (!file.open(QIODevice::ReadOnly))
            return attributes;
        QXmlStreamReader reader(&file);
        if (reader.readNextStartElement() && reader.readNextStartElement()) {
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                attributes[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
        }
        return attributes;
    }
};

TEST_F(DemoKeyboardTest, TheEnglishKeyboardAndItsFileAreInTheScreenSizesFolder)
{
    const int result = cvnHostTesting::RunToEnd(CVN_WRITE_DEMO_ROOT, {root_, LAYOUT_KESTRA, "--keyboard", KESTRA2_KEYBOARD});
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

TEST_F(DemoKeyboardTest, TheRussianKeyboardIsDescribedAsGivenAndItsLanguageNamesIt)
{
    const QString russian = QStringLiteral(KESTRA2_KEYBOARD_RU);
    const int result = cvnHostTesting::RunToEnd(CVN_WRITE_DEMO_ROOT,
        {root_, LAYOUT_KESTRA, "--language", DEMO_RUSSIAN, "--keyboard", KESTRA2_KEYBOARD, "--keyboard",
            russian.toStdString() + ",Russian,QWERTY,RU"});
    ASSERT_EQ(result, 0);
    const std::string folder = "HDD/App/Keyboards/240x320/";
    EXPECT_TRUE(ExistsHost(folder + "Kestra2Keyboard_RU.so"));
    const std::map<std::string, std::string> expected = {{"name", "Russian"}, {"type", "QWERTY"}, {"langID", "RU"},
        {"layout", "Kestra2Keyboard_RU.so"}, {"translation", ""}};
    const std::map<std::string, std::string> attributes = KeyboardAttributes(folder + "Kestra2Keyboard_RU.xml");
    EXPECT_EQ(attributes, expected);
    EXPECT_EQ(KeyboardAttributes(folder + "Kestra2Keyboard_EN.xml").at("langID"), "EN");

    // The language file: Russian by its Qt 4 number, naming that keyboard file.
    QTranslator language;
    ASSERT_TRUE(language.load(QString::fromStdString(Host("HDD/App/Lang/Russian.qm"))));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_QT_LANGID"), QStringLiteral("96"));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_KEYBOARD"), QStringLiteral("Kestra2Keyboard_RU.xml"));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_NAME"),
              QString::fromUtf8("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"));

    const QString device = QStringLiteral("\\HDD\\App\\Keyboards\\240x320\\");
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(device + QString::fromStdString(attributes.at("layout")), QString());
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("Kestra2Keyboard_RU"));
    EXPECT_EQ(container->keyboard()->count(), 2);
}

TEST_F(DemoKeyboardTest, TheKoreanKeyboardIsDescribedAsGivenAndItsLanguageNamesIt)
{
    const int result = cvnHostTesting::RunToEnd(CVN_WRITE_DEMO_ROOT,
        {root_, LAYOUT_KESTRA, "--language", DEMO_KOREAN, "--keyboard", KESTRA2_KEYBOARD, "--keyboard",
            KESTRA2_KEYBOARD_KOR ",Korean,Hangul,KR"});
    ASSERT_EQ(result, 0);
    const std::string folder = "HDD/App/Keyboards/240x320/";
    EXPECT_TRUE(ExistsHost(folder + "Kestra2Keyboard_KOR.so"));
    const std::map<std::string, std::string> expected = {{"name", "Korean"}, {"type", "Hangul"}, {"langID", "KR"},
        {"layout", "Kestra2Keyboard_KOR.so"}, {"translation", ""}};
    const std::map<std::string, std::string> attributes = KeyboardAttributes(folder + "Kestra2Keyboard_KOR.xml");
    EXPECT_EQ(attributes, expected);

    // The language file: Korean by its Qt 4 number, naming that keyboard file, under its own name.
    QTranslator language;
    ASSERT_TRUE(language.load(QString::fromStdString(Host("HDD/App/Lang/Korean.qm"))));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_QT_LANGID"), QStringLiteral("66"));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_KEYBOARD"), QStringLiteral("Kestra2Keyboard_KOR.xml"));
    EXPECT_EQ(language.translate("ResourceManager", "LANG_NAME"), QString::fromUtf8("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"));

    const QString device = QStringLiteral("\\HDD\\App\\Keyboards\\240x320\\");
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(device + QString::fromStdString(attributes.at("layout")), QString());
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("Kestra2Keyboard_KOR"));
    EXPECT_EQ(container->keyboard()->count(), 3);
}

TEST_F(DemoKeyboardTest, AKeyboardDescriptionItCannotWriteSafelyIsRefused)
{
    const QString library = QStringLiteral(KESTRA2_KEYBOARD_RU);
    for (const QString& suffix : {QStringLiteral(",Russian,QWERTY"), QStringLiteral(",Rus\"sian,QWERTY,RU"),
                                  QStringLiteral(",Russian,<QWERTY>,RU"), QStringLiteral(",,QWERTY,RU")}) {
        SCOPED_TRACE(suffix.toStdString());
        const int result = cvnHostTesting::RunToEnd(CVN_WRITE_DEMO_ROOT,
            {root_, LAYOUT_KESTRA, "--keyboard", (library + suffix).toStdString()});
        EXPECT_EQ(result, 2);
        EXPECT_FALSE(ExistsHost("HDD/App/Keyboards/240x320/Kestra2Keyboard_RU.xml"));
    }
}

}  // namespace
