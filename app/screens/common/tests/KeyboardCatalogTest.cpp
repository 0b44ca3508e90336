// The keyboard catalog over keyboard roots written here: which files it finds (as find does),
// which it skips (as xmlwf rejects them, and the file without a keyboard element), the text and
// coordinate choices by language file and screen size, the process catalog read once, and the
// English keyboard of the demo root chosen on the 240 x 320 screen, its Russian one under Russian.
#include "AppEnvironment.h"
#include "KeyboardCatalog.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"
#include "testing/cvnHostTestRoot.h"

#include <QDir>
#include <QProcess>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kKeyboards = QStringLiteral("\\HDD\\App\\Keyboards\\");
const std::string kKeyboardsHost = "HDD/App/Keyboards";

std::string Keyboard(const char* type, const char* lang, const char* name = "k")
{
    return std::string("<KEYBOARDS_CONFIGURATION>\n  <KEYBOARD name=\"") + name + "\" type=\"" + type +
           "\" langID=\"" + lang + "\" layout=\"lib\\Kb.dll\" translation=\"Kb.qm\"/>\n</KEYBOARDS_CONFIGURATION>\n";
}

class KeyboardCatalogTest : public cvnHostTesting::DeviceRootTest {
protected:
    using Files = std::vector<std::pair<std::string, std::string>>;

    void Write(const Files& files)
    {
        std::filesystem::create_directories(Host(kKeyboardsHost));
        for (const auto& [relative, content] : files)
            WriteHost(kKeyboardsHost + "/" + relative, content);
    }
    // A found device path as "folder/name.xml" below the keyboard root.
    static std::string Relative(const QString& path)
    {
        QString relative = path.mid(kKeyboards.size());
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return relative.toStdString();
    }
    static std::vector<std::string> Relative(const QStringList& paths)
    {
        std::vector<std::string> out;
        for (const QString& path : paths)
            out.push_back(Relative(path));
        return out;
    }
    // What find lists, in its order, below the keyboard root.
    std::vector<std::string> Find() const
    {
        QProcess find;
        const QString root = QString::fromStdString(Host(kKeyboardsHost));
        find.start(QStringLiteral("find"), {root, QStringLiteral("-maxdepth"), QStringLiteral("3"), QStringLiteral("-type"),
                                           QStringLiteral("f"), QStringLiteral("-iname"), QStringLiteral("*.xml")});
        EXPECT_TRUE(find.waitForFinished());
        std::vector<std::string> out;
        for (const QString& line : QString::fromUtf8(find.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out.push_back(line.mid(root.size() + 1).toStdString());
        return out;
    }
    // Whether xmlwf reports the file as not well-formed.
    bool XmlwfRejects(const std::string& relative) const
    {
        QProcess xmlwf;
        xmlwf.start(QStringLiteral(XMLWF), {QString::fromStdString(Host(kKeyboardsHost + "/" + relative))});
        EXPECT_TRUE(xmlwf.waitForFinished());
        return !xmlwf.readAllStandardOutput().trimmed().isEmpty();
    }
    static std::string Chosen(const KeyboardDescriptor& descriptor)
    {
        QString folder = descriptor.folder;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return descriptor.IsEmpty() ? std::string("(none)")
                                    : (folder.isEmpty() ? std::string() : folder.toStdString() + "/") +
                                          descriptor.fileName.toStdString();
    }
};

TEST_F(KeyboardCatalogTest, ChoosesTheTextAndCoordinateKeyboardsByFileFolderAndLanguage)
{
    struct Case {
        const char* name;
        Files files;
        const char* languageFile;
        const char* size;
        const char* text;   // chosen "folder/file", "(none)", or "first EN" (the first EN file found)
        const char* coord;
    };
    const Case cases[] = {
        {"empty root", {}, "de.xml", "240x320", "(none)", "(none)"},
        {"two files for one language: the first found wins",
         {{"one.xml", Keyboard("QWERTY", "EN", "one")}, {"two.xml", Keyboard("QWERTY", "EN", "two")}}, "xx.xml",
         "240x320", "first EN", "(none)"},
        {"the size folder before the root",
         {{"de.xml", Keyboard("QWERTZ", "DE")}, {"240x320/de.xml", Keyboard("QWERTZ", "DE")},
          {"coord.xml", Keyboard("Coord", "EN")}, {"240x320/coord.xml", Keyboard("Coord", "EN")}},
         "DE.XML", "240x320", "240x320/de.xml", "240x320/coord.xml"},
        {"another size takes the root's",
         {{"de.xml", Keyboard("QWERTZ", "DE")}, {"240x320/de.xml", Keyboard("QWERTZ", "DE")},
          {"coord.xml", Keyboard("Coord", "EN")}, {"240x320/coord.xml", Keyboard("Coord", "EN")}},
         "de.xml", "320x240", "de.xml", "coord.xml"},
        {"a size folder's EN keyboard before the root's",
         {{"en.xml", Keyboard("QWERTY", "EN")}, {"240x320/en.xml", Keyboard("QWERTY", "en")}}, "", "240x320",
         "240x320/en.xml", "(none)"},
        {"two levels of folders found, a third never",
         {{"a/b/en.xml", Keyboard("QWERTY", "EN")}, {"a/b/c/coord.xml", Keyboard("Coord", "EN")}}, "", "a\\b",
         "a/b/en.xml", "(none)"},
        {"\"coord\" makes a text keyboard", {{"coord.xml", Keyboard("coord", "EN")}}, "", "240x320", "coord.xml",
         "(none)"},
        {"another root element name is read",
         {{"kb.xml", "<OTHER><KB type=\"Coord\" layout=\"c.dll\"/><MORE/></OTHER>"}}, "", "240x320", "(none)", "kb.xml"},
        {"the EN fallback for a language without its file",
         {{"de.xml", Keyboard("QWERTZ", "DE")}, {"english.xml", Keyboard("QWERTY", "EN")}}, "missing.xml", "240x320",
         "english.xml", "(none)"},
        {"files that cannot be read are skipped",
         {{"bad.xml", "<KEYBOARDS_CONFIGURATION><KEYBOARD type=\"QWERTY\" langID=\"EN\">"},
          {"empty.xml", ""},
          {"nochild.xml", "<KEYBOARDS_CONFIGURATION/>"},
          {"notes.txt", Keyboard("QWERTY", "EN")}},
         "bad.xml", "240x320", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Host(kKeyboardsHost));
        Write(c.files);
        CKeyboardCatalog catalog(kKeyboards);
        std::string text = c.text;
        if (text == "first EN") {
            for (const std::string& found : Find()) {
                if (found == "one.xml" || found == "two.xml") {
                    text = found;
                    break;
                }
            }
        }
        EXPECT_EQ(Chosen(catalog.TextKeyboardFor(QString::fromLatin1(c.languageFile), QString::fromLatin1(c.size))), text)
            << c.name;
        EXPECT_EQ(Chosen(catalog.CoordKeyboardFor(QString::fromLatin1(c.size))), c.coord) << c.name;
    }

    // A missing keyboard folder is an empty catalog.
    std::filesystem::remove_all(Host(kKeyboardsHost));
    CKeyboardCatalog none(kKeyboards);
    EXPECT_TRUE(none.FoundFiles().isEmpty());
    EXPECT_TRUE(none.TextKeyboardFor(QString(), QStringLiteral("240x320")).IsEmpty());
}

TEST_F(KeyboardCatalogTest, DescriptorsCarryTheFilesAttributesAndPathsFromItsFolder)
{
    Write({{"240x320/sub/Tiny.XML",
            "<KEYBOARDS_CONFIGURATION><KEYBOARD name=\"Tiny\" type=\"QWERTY\" langID=\"EN\" layout=\"..\\Tiny.dll\" "
            "translation=\"lang\\Tiny_de.qm\"><KEY/></KEYBOARD><SECOND type=\"Coord\"/></KEYBOARDS_CONFIGURATION>"},
           {"bare.xml", "<K><B/></K>"}});
    CKeyboardCatalog catalog(QStringLiteral("\\HDD\\App\\Keyboards"));
    ASSERT_EQ(catalog.TextKeyboards().size(), 2u);
    EXPECT_TRUE(catalog.CoordKeyboards().empty()) << "only the first child element describes a keyboard";
    for (const KeyboardDescriptor& d : catalog.TextKeyboards()) {
        if (d.fileName == QStringLiteral("Tiny.XML")) {
            EXPECT_EQ(d.name, QStringLiteral("Tiny"));
            EXPECT_EQ(d.type, QStringLiteral("QWERTY"));
            EXPECT_EQ(d.langID, QStringLiteral("EN"));
            EXPECT_EQ(d.layoutPath, QStringLiteral("\\HDD\\App\\Keyboards\\240x320\\sub\\..\\Tiny.dll"));
            EXPECT_EQ(d.translationPath, QStringLiteral("\\HDD\\App\\Keyboards\\240x320\\sub\\lang\\Tiny_de.qm"));
            EXPECT_EQ(d.folder, QStringLiteral("240x320\\sub"));
        } else {
            // Missing attributes are empty texts; the paths are the folder alone.
            EXPECT_EQ(d.fileName, QStringLiteral("bare.xml"));
            EXPECT_TRUE(d.name.isEmpty() && d.type.isEmpty() && d.langID.isEmpty() && d.folder.isEmpty());
            EXPECT_EQ(d.layoutPath, kKeyboards);
            EXPECT_EQ(d.translationPath, kKeyboards);
        }
    }
}

TEST_F(KeyboardCatalogTest, FindsWhatFindFindsAndSkipsWhatXmlwfRejects)
{
    Write({{"b.xml", Keyboard("QWERTY", "EN")},
           {"A.XML", Keyboard("Coord", "EN")},
           {"240x320/de.Xml", Keyboard("QWERTZ", "DE")},
           {"240x320/broken.xml", "<KEYBOARDS_CONFIGURATION><KEYBOARD></KEYBOARDS_CONFIGURATION>"},
           {"240x320/deep/x.xml", Keyboard("QWERTY", "FR")},
           {"240x320/deep/deeper/never.xml", Keyboard("QWERTY", "IT")},
           {"z/text.xml", "not xml at all"},
           {"z/twice.xml", "<A/><B/>"},
           {"z/empty.xml", ""},
           {"z/nochild.xml", "<KEYBOARDS_CONFIGURATION>text only</KEYBOARDS_CONFIGURATION>"},
           {"z/readme.txt", "<A><B/></A>"},
           {"z/amp.xml", "<A><B name=\"a & b\"/></A>"}});
    std::filesystem::create_directories(Host(kKeyboardsHost + "/folder.xml"));
    CKeyboardCatalog catalog(kKeyboards);

    const std::vector<std::string> found = Relative(catalog.FoundFiles());
    EXPECT_EQ(found, Find());
    const std::vector<std::string> read = Relative(catalog.ReadFiles());
    std::vector<std::string> rejected;
    std::vector<std::string> skipped;
    for (const std::string& file : found) {
        if (XmlwfRejects(file))
            rejected.push_back(file);
        if (std::find(read.begin(), read.end(), file) == read.end())
            skipped.push_back(file);
    }
    // Well-formed but without a keyboard element: skipped too.
    EXPECT_EQ(std::count(read.begin(), read.end(), "z/nochild.xml"), 0);
    rejected.erase(std::remove(rejected.begin(), rejected.end(), "z/nochild.xml"), rejected.end());
    skipped.erase(std::remove(skipped.begin(), skipped.end(), "z/nochild.xml"), skipped.end());
    EXPECT_EQ(skipped, rejected);
    EXPECT_EQ(rejected.size(), 5u) << "broken, text, twice, empty, amp";

    // The lists keep the order their files were found in.
    const auto path = [](const KeyboardDescriptor& d) {
        return Relative(kKeyboards + (d.folder.isEmpty() ? QString() : d.folder + QLatin1Char('\\')) + d.fileName);
    };
    std::vector<std::string> texts;
    for (const KeyboardDescriptor& d : catalog.TextKeyboards())
        texts.push_back(path(d));
    std::vector<std::string> expected = read;
    expected.erase(std::remove(expected.begin(), expected.end(), "A.XML"), expected.end());
    expected.erase(std::remove(expected.begin(), expected.end(), "z/nochild.xml"), expected.end());
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(catalog.CoordKeyboards().size(), 1u);
    EXPECT_EQ(path(catalog.CoordKeyboards().front()), "A.XML");
}

TEST_F(KeyboardCatalogTest, TheProcessCatalogIsReadOnTheFirstCallOnly)
{
    ReloadKeyboardCatalogForTest();
    Write({{"coord.xml", Keyboard("Coord", "EN")}});
    CKeyboardCatalog* catalog = GetKeyboardCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->Root(), AppDirectory() + QStringLiteral("\\App\\Keyboards\\"));
    EXPECT_EQ(Chosen(catalog->GetCoordKeyboard()), "coord.xml");
    // Installed later: seen after the next start only.
    Write({{"en.xml", Keyboard("QWERTY", "EN")}});
    EXPECT_EQ(GetKeyboardCatalog(), catalog);
    EXPECT_TRUE(GetKeyboardCatalog()->TextKeyboards().empty());
    ReloadKeyboardCatalogForTest();
    EXPECT_EQ(GetKeyboardCatalog()->TextKeyboards().size(), 1u);
    ReloadKeyboardCatalogForTest();
}

// The demo device's English keyboard, as the root writer installs it, is the text keyboard of
// the 240 x 320 screen when the language names no keyboard file, and its paths load it.
TEST_F(KeyboardCatalogTest, TheDemoRootsEnglishKeyboardIsChosenAndLoads)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral(CVN_WRITE_DEMO_ROOT),
                                {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA), QStringLiteral("--keyboard"),
                                 QStringLiteral(KESTRA2_KEYBOARD)}),
              0);
    CKeyboardCatalog catalog(AppDirectory() + QStringLiteral("\\App\\Keyboards\\"));
    const KeyboardDescriptor english = catalog.TextKeyboardFor(QString(), QStringLiteral("240x320"));
    EXPECT_EQ(Chosen(english), "240x320/Kestra2Keyboard_EN.xml");
    EXPECT_EQ(english.langID, QStringLiteral("EN"));
    EXPECT_TRUE(catalog.CoordKeyboardFor(QStringLiteral("240x320")).IsEmpty());
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(english.layoutPath, english.translationPath);
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_GT(container->keyboard()->count(), 0);
}

TEST_F(KeyboardCatalogTest, TheDemoRootsRussianKeyboardIsChosenUnderRussianAndLoads)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral(CVN_WRITE_DEMO_ROOT),
                                {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA), QStringLiteral("--keyboard"),
                                 QStringLiteral(KESTRA2_KEYBOARD), QStringLiteral("--keyboard"),
                                 QStringLiteral(KESTRA2_KEYBOARD_RU ",Russian,QWERTY,RU")}),
              0);
    CKeyboardCatalog catalog(AppDirectory() + QStringLiteral("\\App\\Keyboards\\"));
    // The keyboard file the Russian language names, and the English one for a language naming none.
    const KeyboardDescriptor russian =
        catalog.TextKeyboardFor(QStringLiteral("Kestra2Keyboard_RU.xml"), QStringLiteral("240x320"));
    EXPECT_EQ(Chosen(russian), "240x320/Kestra2Keyboard_RU.xml");
    EXPECT_EQ(russian.langID, QStringLiteral("RU"));
    EXPECT_EQ(Chosen(catalog.TextKeyboardFor(QString(), QStringLiteral("240x320"))), "240x320/Kestra2Keyboard_EN.xml");
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(russian.layoutPath, russian.translationPath);
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("Kestra2Keyboard_RU"));
}

TEST_F(KeyboardCatalogTest, TheDemoRootsGreekKeyboardIsTheOneItsLanguageNamesAndLoads)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral(CVN_WRITE_DEMO_ROOT),
                                {QString::fromStdString(root_), QStringLiteral(LAYOUT_KESTRA), QStringLiteral("--language"),
                                 QStringLiteral(DEMO_GREEK), QStringLiteral("--keyboard"), QStringLiteral(KESTRA2_KEYBOARD),
                                 QStringLiteral("--keyboard"), QStringLiteral(KESTRA2_KEYBOARD_RU ",Russian,QWERTY,RU"),
                                 QStringLiteral("--keyboard"), QStringLiteral(KESTRA2_KEYBOARD_GR ",Greek,QWERTY,GR")}),
              0);
    // The Greek language file of the root, by its Qt 4 number, names the keyboard file.
    QTranslator greek;
    ASSERT_TRUE(greek.load(QString::fromStdString(Host("HDD/App/Lang/Greek.qm"))));
    EXPECT_EQ(greek.translate("ResourceManager", "LANG_QT_LANGID"), QStringLiteral("43"));
    const QString file = greek.translate("ResourceManager", "LANG_KEYBOARD");
    EXPECT_EQ(file, QStringLiteral("Kestra2Keyboard_GR.xml"));

    CKeyboardCatalog catalog(AppDirectory() + QStringLiteral("\\App\\Keyboards\\"));
    const KeyboardDescriptor chosen = catalog.TextKeyboardFor(file, QStringLiteral("240x320"));
    EXPECT_EQ(Chosen(chosen), "240x320/Kestra2Keyboard_GR.xml");
    EXPECT_EQ(chosen.langID, QStringLiteral("GR"));
    EXPECT_EQ(chosen.name, QStringLiteral("Greek"));
    auto container = std::make_unique<cvnKBContainer>();
    container->loadKeyboard(chosen.layoutPath, chosen.translationPath);
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->objectName(), QStringLiteral("Kestra2Keyboard_GR"));
    EXPECT_EQ(container->keyboard()->count(), 2);
}

}  // namespace
