// The shell's language and fonts on a device root of its own: translation files made by
// lrelease in the language folder, font-description files naming the families, and a font
// file of the system under a device name.
#include "cvnCShell.h"

#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnShellIpcTesting.h"
#include "testing/cvnHostTestRoot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Command(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

QString Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

class ShellLanguageTest : public cvnHostTesting::DeviceRootTest, protected cvnShellIpcTesting::ShellAppObject {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        CreateShellApp();
        cvnCShell::AllowNewInstanceForTest();
        fs::create_directories(Host("HDD/APP/cvnShell"));
        for (const char* qm : {"cvnshell_kr.qm", "cvnshell_jp.qm"})
            fs::copy_file(std::string(CVN_SHELL_LANG_QM) + "/" + qm, Host(std::string("HDD/APP/cvnShell/") + qm));
        WriteHost("HDD/APP/Fonts/malgun.ini", "Malgun Family");
        WriteHost("HDD/APP/Fonts/MS_UI_Gothic.ini", "Gothic Family");
        WriteHost("HDD/APP/Fonts/DFHEI5A.ini", "Hei Family");
        m_shell = cvnCShell::instance();
        QApplication::setFont(QFont(QStringLiteral("Marker")));
    }
    void TearDown() override
    {
        cvnCShell::Destroy();
        cvnCShell::AllowNewInstanceForTest();
        m_app.reset();
        DeviceRootTest::TearDown();
    }
    void CopyQm(const char* from, const std::string& to)
    {
        fs::create_directories(fs::path(Host(to)).parent_path());
        fs::copy_file(std::string(CVN_SHELL_LANG_QM) + "/" + from, Host(to), fs::copy_options::overwrite_existing);
    }
    std::string Family() { return QApplication::font().family().toStdString(); }
    bool Saved() { return ExistsHost("HDD/APP/cvnShell/shell_lang.dat"); }

    cvnCShell* m_shell = nullptr;
};

TEST_F(ShellLanguageTest, ANameInstallsItsTranslationAndFontAndIsSavedOnce)
{
    ASSERT_TRUE(m_shell->SetLanguage(QStringLiteral("cvnshell_kr.qm")));
    EXPECT_EQ(Translated("cvnShell", "Copyright.html"), QStringLiteral("Copyright_kr.html"));
    EXPECT_EQ(Translated("ConnectedPCScreenClass", "Connecting to PC"), QStringLiteral("[kr] Connecting to PC"));
    EXPECT_EQ(Translated("LowBatteryPopUp", "Low Battery"), QStringLiteral("[kr] Low Battery"));
    EXPECT_EQ(Translated("LowBatteryScreen", "Time to close: %1 sec"), QStringLiteral("[kr] Time to close: %1 sec"));
    EXPECT_EQ(Family(), "Malgun Family");
    EXPECT_EQ(QApplication::font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
    EXPECT_EQ(ReadHost("HDD/APP/cvnShell/shell_lang.dat"), "cvnshell_kr.qm");

    // The same name again reloads nothing and does not write the file.
    fs::remove(Host("HDD/APP/cvnShell/shell_lang.dat"));
    QApplication::setFont(QFont(QStringLiteral("Marker")));
    EXPECT_TRUE(m_shell->SetLanguage(QStringLiteral("cvnshell_kr.qm")));
    EXPECT_FALSE(Saved());
    EXPECT_EQ(Family(), "Marker");

    // A missing translation file changes nothing.
    WriteHost("HDD/APP/cvnShell/shell_lang.dat", "cvnshell_kr.qm");
    EXPECT_FALSE(m_shell->SetLanguage(QStringLiteral("cvnshell_xx.qm")));
    EXPECT_EQ(m_shell->Language(), QStringLiteral("cvnshell_kr.qm"));
    EXPECT_EQ(Translated("LowBatteryPopUp", "Low Battery"), QStringLiteral("[kr] Low Battery"));
    EXPECT_EQ(Family(), "Marker");
    EXPECT_EQ(ReadHost("HDD/APP/cvnShell/shell_lang.dat"), "cvnshell_kr.qm");
}

TEST_F(ShellLanguageTest, NamesLeavingTheLanguageFolderAreRefused)
{
    ASSERT_TRUE(m_shell->SetLanguage(QStringLiteral("cvnshell_kr.qm")));
    const std::string longName = std::string(125, 'a') + ".qm";  // 128 bytes
    CopyQm("cvnshell_jp.qm", "HDD/APP/x.qm");
    CopyQm("cvnshell_jp.qm", "HDD/APP/cvnShell/sub/cvnshell_jp.qm");
    CopyQm("cvnshell_jp.qm", "HDD/APP/cvnShell/" + longName);
    for (const std::string& name : {std::string("../x.qm"), std::string("..\\x.qm"), std::string("..\\..\\APP\\x.qm"),
                                   std::string("sub/cvnshell_jp.qm"), std::string("sub\\cvnshell_jp.qm"), longName}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_shell->SetLanguage(QString::fromStdString(name)));
        EXPECT_EQ(m_shell->Language(), QStringLiteral("cvnshell_kr.qm"));
        EXPECT_EQ(Translated("LowBatteryPopUp", "Low Battery"), QStringLiteral("[kr] Low Battery"));
    }
    // 127 bytes is still a name.
    const std::string longest = std::string(124, 'a') + ".qm";
    CopyQm("cvnshell_jp.qm", "HDD/APP/cvnShell/" + longest);
    EXPECT_TRUE(m_shell->SetLanguage(QString::fromStdString(longest)));
}

TEST_F(ShellLanguageTest, LetterCaseOfTheNamePicksTheSameFontAndAnEmptyNameRemovesTheLanguage)
{
    CopyQm("cvnshell_jp.qm", "HDD/APP/cvnShell/CVNSHELL_JP.qm");
    ASSERT_TRUE(m_shell->SetLanguage(QStringLiteral("CVNSHELL_JP.qm")));
    EXPECT_EQ(Family(), "Gothic Family");
    EXPECT_EQ(Translated("LowBatteryPopUp", "Low Battery"), QStringLiteral("[jp] Low Battery"));
    EXPECT_EQ(ReadHost("HDD/APP/cvnShell/shell_lang.dat"), "CVNSHELL_JP.qm");

    EXPECT_TRUE(m_shell->SetLanguage(QString()));
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(m_shell->HasTranslator());
    EXPECT_TRUE(m_shell->Language().isEmpty());
    EXPECT_EQ(Translated("LowBatteryPopUp", "Low Battery"), QStringLiteral("Low Battery"));
    EXPECT_EQ(Family(), "Gothic Family") << "the font stays";
    // Without the file there is nothing to remove.
    EXPECT_FALSE(m_shell->SetLanguage(QString()));
}

TEST_F(ShellLanguageTest, StartupFontsComeFromTheDescriptionFileOfTheSavedLanguage)
{
    const std::string longFamily(100, 'F');
    struct Row {
        const char* saved;  // shell_lang.dat; null: none
        bool boldIni;       // BT_Bold.ini present (100 bytes)
        std::string family;
    };
    for (const Row& row : {Row{nullptr, true, std::string(63, 'F')}, Row{"CVNSHELL_CN.qm", true, "Hei Family"},
                           Row{"cvnshell_de.qm", true, std::string(63, 'F')}, Row{nullptr, false, "Marker"}}) {
        SCOPED_TRACE(row.saved ? row.saved : "no saved language");
        fs::remove(Host("HDD/APP/cvnShell/shell_lang.dat"));
        fs::remove(Host("HDD/APP/Fonts/BT_Bold.ini"));
        if (row.saved)
            WriteHost("HDD/APP/cvnShell/shell_lang.dat", row.saved);
        if (row.boldIni)
            WriteHost("HDD/APP/Fonts/BT_Bold.ini", longFamily);
        QApplication::setFont(QFont(QStringLiteral("Marker")));
        m_shell->ApplyStartupFonts();
        EXPECT_EQ(Family(), row.family);
    }
    EXPECT_EQ(m_shell->GetFontPath(), QStringLiteral("\\HDD\\APP\\BT_Bold."));
}

TEST_F(ShellLanguageTest, TheFontFilesAreAddedUnderTheirFamilies)
{
    const std::string file = Command("fc-match -f '%{file}' sans:fontformat=TrueType");
    ASSERT_FALSE(file.empty());
    fs::create_directories(Host("HDD/APP/Fonts"));
    fs::copy_file(file, Host("HDD/APP/Fonts/BT_Bold.ttf"));
    std::string family = Command("fc-query -f '%{family}' '" + Host("HDD/APP/Fonts/BT_Bold.ttf") + "'");
    family = family.substr(0, family.find(','));
    ASSERT_FALSE(family.empty());
    m_shell->ApplyStartupFonts();
    QStringList added;
    for (int id = 0; id < 256; ++id)
        added += QFontDatabase::applicationFontFamilies(id);
    EXPECT_TRUE(added.contains(QString::fromStdString(family))) << family << " in " << added.join(u',').toStdString();
}

}  // namespace
