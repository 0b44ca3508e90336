// The HTML page screen over the layouts library: page and title kept until the layout exists,
// an empty page that changes only the title, the copyright page's font (by the translated title),
// the back button to the owner and the page taking the focus.
#include "HTMLViewerScreen.h"

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCommonPopupFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QPointer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace cvnCommonScreensTesting {
namespace {

using cvnLayoutHostTesting::Find;

class PageOwner : public QObject {
    Q_OBJECT
public:
    int backs = 0;
public slots:
    void OnHTMLViewerBackClicked() { ++backs; }
};

// The product information's copyright title in a second language.
class GermanTitles : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "SettingsProductInfoFlowMngr") == 0 && qstrcmp(source, "Copyright Info") == 0)
            return QStringLiteral("Urheberrecht");
        return QString();
    }
};

class HTMLViewerScreenTest : public PopupHostTest {
protected:
    HTMLViewerScreen* Make()
    {
        screen_ = new HTMLViewerScreen(&owner_, host_);
        screen_->setGeometry(0, 0, 240, 320);
        return screen_;
    }
    void Show()
    {
        screen_->show();
        QCoreApplication::processEvents();
    }
    QString Title() const
    {
        auto* box = Find<CvnTextBox>(screen_, "labelName");
        return box ? box->content() : QStringLiteral("<missing>");
    }
    CvnTextArea* Page() const { return Find<CvnTextArea>(screen_, "txtHtmlArea"); }

    PageOwner owner_;
    QPointer<HTMLViewerScreen> screen_;
};

TEST_F(HTMLViewerScreenTest, PageAndTitleGivenBeforeTheLayoutShowAndAnEmptyPageKeepsTheOldOne)
{
    Make()->SetContent(QStringLiteral("<h2>Versions</h2><p>Map 1.2</p>"), QStringLiteral("Versions"));
    EXPECT_FALSE(screen_->IsLayoutLoaded());
    Show();
    ASSERT_TRUE(screen_->IsLayoutLoaded());
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Title(), QStringLiteral("Versions"));
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("Versions\nMap 1.2"));
    SaveScreen(*screen_, QStringLiteral("HTMLViewerScreen_versions"));

    screen_->SetContent(QString(), QStringLiteral("Other title"));
    EXPECT_EQ(Title(), QStringLiteral("Other title"));
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("Versions\nMap 1.2")) << "the page stays";
    // A change of language sets the layout's texts again; page and title stay.
    GermanTitles german;
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(Title(), QStringLiteral("Other title"));
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("Versions\nMap 1.2"));
    QCoreApplication::removeTranslator(&german);

    // A rebuilt layout gets what was kept: the last title and the last page.
    screen_->UnloadLayout();
    screen_->LoadLayout();
    EXPECT_EQ(Title(), QStringLiteral("Other title"));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->toPlainText(), QStringLiteral("Versions\nMap 1.2"));
}

TEST_F(HTMLViewerScreenTest, OnlyTheTranslatedCopyrightTitleSwitchesToNinePointArial)
{
    GermanTitles german;
    QCoreApplication::installTranslator(&german);
    struct Case {
        const char* title;
        bool copyrightFont;
    };
    const Case cases[] = {
        {"Urheberrecht", true},
        // The English text is not the title of the language in use.
        {"Copyright Info", false},
        {"End User License Agreement", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Make();
        Show();
        ASSERT_NE(Page(), nullptr);
        const QFont layoutFont = Page()->font();
        ASSERT_NE(layoutFont.pointSize(), 9);
        screen_->SetContent(QStringLiteral("<p>(c) 2009</p>"), QString::fromLatin1(c.title));
        const QFont font = Page()->font();
        if (c.copyrightFont) {
            EXPECT_EQ(font.family(), QStringLiteral("Arial"));
            EXPECT_EQ(font.pointSize(), 9);
            EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias);
            SaveScreen(*screen_, QStringLiteral("HTMLViewerScreen_copyright"));
        } else {
            EXPECT_EQ(font, layoutFont);
        }
        EXPECT_EQ(Page()->toPlainText(), QStringLiteral("(c) 2009"));
        delete screen_.data();
    }
    QCoreApplication::removeTranslator(&german);
}

TEST_F(HTMLViewerScreenTest, BackGoesToTheOwnerAndThePageTakesTheFocus)
{
    Make()->SetContent(QStringLiteral("<p>text</p>"), QStringLiteral("Title"));
    Show();
    screen_->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Page());
    auto* back = Find<QAbstractButton>(screen_, "btnBack");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(owner_.backs, 1);
    delete screen_.data();
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "HTMLViewerScreenTest.moc"
