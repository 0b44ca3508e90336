// The multi-page keyboard built as a plug-in builds it, clicked as a person would: pages wrap,
// keys type through the keyboard while it is shown (once, however often they are wired),
// shift switches every key, and the pages in the stack follow the keys enabled.
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

class KeyboardTest : public cvnWidgetTesting::ScreenTest {
protected:
    // Pages "letters" (a, b, the space bar, shift, a paging key to "digits"), "digits" (1, 2)
    // and "symbols" (#, inside a container widget) added; "fixed" (x) inserted.
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_keyboard = new cvnMultiPageKeyboard(&Screen());
        m_keyboard->setGeometry(0, 160, kScreenWidth, 160);
        m_keyboard->addPage(Page(QStringLiteral("letters"), {Character("a", "A"), Character("b", "B"),
                                                            Control(QStringLiteral("space"), Qt::Key_Space),
                                                            Control(QStringLiteral("shift"), Qt::Key_Shift),
                                                            Paging(QStringLiteral("digits"))}));
        m_keyboard->addPage(Page(QStringLiteral("digits"), {Character("1", "1"), Character("2", "2")}));
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("symbolsBox"));
        auto* boxLayout = new QGridLayout(box);
        boxLayout->addWidget(Character("#", "#"));
        m_keyboard->addPage(Page(QStringLiteral("symbols"), {box}));
        m_keyboard->insertPage(3, Page(QStringLiteral("fixed"), {Character("x", "X")}));
    }

    QWidget* Page(const QString& name, std::initializer_list<QWidget*> keys)
    {
        auto* page = new QWidget;
        page->setObjectName(name);
        auto* layout = new QGridLayout(page);
        int column = 0;
        for (QWidget* key : keys)
            layout->addWidget(key, 0, column++);
        return page;
    }
    cvnKeyButton* Character(const char* lower, const char* upper)
    {
        auto* key = new cvnKeyButton;
        key->setObjectName(QStringLiteral("key_%1").arg(QLatin1String(lower)));
        key->setKeyStringLower(QString::fromUtf8(lower));
        key->setKeyStringUpper(QString::fromUtf8(upper));
        return key;
    }
    cvnKeyButton* Control(const QString& name, Qt::Key code)
    {
        auto* key = new cvnKeyButton;
        key->setObjectName(name);
        key->setButtonType(cvnKeyButton::Control);
        key->setKeyCode(code);
        key->setText(name);
        key->setCheckable(code == Qt::Key_Shift);
        return key;
    }
    cvnKeyButton* Paging(const QString& page)
    {
        auto* key = new cvnKeyButton;
        key->setObjectName(QStringLiteral("to_") + page);
        key->setButtonType(cvnKeyButton::Paging);
        key->setKeys(page);
        key->setText(page);
        return key;
    }

    cvnKeyButton* Key(const QString& name) { return m_keyboard->findChild<cvnKeyButton*>(name); }

    QStringList Stack() const
    {
        QStringList names;
        for (int i = 0; i < m_keyboard->count(); ++i)
            names << m_keyboard->widget(i)->objectName();
        return names;
    }
    QString Current() const { return m_keyboard->currentWidget() ? m_keyboard->currentWidget()->objectName() : QString(); }

    cvnMultiPageKeyboard* m_keyboard = nullptr;
};

TEST_F(KeyboardTest, PagesFollowTheKeysEnabledAndThePageChosenLastStaysCurrent)
{
    using Keyboard = cvnMultiPageKeyboard;
    const QStringList all = {"letters", "digits", "symbols", "fixed"};
    const struct {
        const char* what;
        std::function<void(Keyboard&)> act;
        QStringList stack;
        QString current;
    } cases[] = {
        {"next on the last page wraps", [](Keyboard& k) { k.setPage(3); k.nextPage(); }, all, "letters"},
        {"prev on the first page wraps", [](Keyboard& k) { k.setPage(0); k.prevPage(); }, all, "fixed"},
        {"no page at the index", [](Keyboard& k) { k.setPage(1); EXPECT_FALSE(k.setPage(4)); }, all, "digits"},
        {"a page without an enabled key leaves",
         [](Keyboard& k) { k.enableKeys(QList<QString>{"1", "2"}, false); },
         {"letters", "symbols", "fixed"}, "letters"},
        {"and comes back at the end, current again",
         [](Keyboard& k) {
             k.setPage(1);
             k.enableKeys(QList<QString>{"1", "2"}, false);
             k.enableOneKey(QStringLiteral("2"), true);
         },
         {"letters", "symbols", "fixed", "digits"}, "digits"},
        {"a key inside a container counts",
         [](Keyboard& k) { k.enableOneKey(QStringLiteral("#"), false); },
         {"letters", "digits", "fixed"}, "letters"},
        {"a page not shown stays out with its keys enabled",
         [](Keyboard& k) { k.showPage(QStringLiteral("symbols"), false); k.enableAllKeys(true); },
         {"letters", "digits", "fixed"}, "letters"},
        {"shown again it comes back at the end",
         [](Keyboard& k) {
             k.showPage(QStringLiteral("symbols"), false);
             k.showPage(QStringLiteral("symbols"), true);
         },
         {"letters", "digits", "fixed", "symbols"}, "letters"},
        {"an inserted page is never removed; paging keys do not count",
         [](Keyboard& k) { k.enableAllKeys(false); }, {"fixed"}, "fixed"},
        {"codes disable control keys, texts character keys by either string",
         [](Keyboard& k) {
             k.enableOneKey(Qt::Key_Space, false);
             k.enableKeys(QList<Qt::Key>{Qt::Key_Shift}, false);
             k.enableOneKey(QStringLiteral("a"), false);
             EXPECT_TRUE(k.isPageExists(QStringLiteral("letters"))) << "b is still enabled";
             k.enableOneKey(QStringLiteral("B"), false);
             EXPECT_FALSE(k.isPageExists(QStringLiteral("letters")));
         },
         {"digits", "symbols", "fixed"}, "digits"},
        {"an unknown page name changes nothing",
         [](Keyboard& k) { k.setPage(2); k.setPageByName(QStringLiteral("Indon_LCO Zones")); }, all, "symbols"},
    };
    for (const auto& c : cases) {
        // A keyboard of its own for each case.
        TearDown();
        SetUp();
        c.act(*m_keyboard);
        EXPECT_EQ(Stack(), c.stack) << c.what;
        EXPECT_EQ(Current(), c.current) << c.what;
    }
}

TEST_F(KeyboardTest, ASpaceDisablesTheSpaceBarAndOnePageOrNoneStaysPut)
{
    m_keyboard->enableOneKey(QStringLiteral(" "), false);
    EXPECT_FALSE(Key(QStringLiteral("space"))->isEnabled());
    EXPECT_TRUE(Key(QStringLiteral("key_a"))->isEnabled());
    m_keyboard->enableKeys(QList<QString>{QStringLiteral(" ")}, true);
    EXPECT_TRUE(Key(QStringLiteral("space"))->isEnabled());
    EXPECT_FALSE(m_keyboard->isPageExists(QStringLiteral("nowhere")));

    cvnMultiPageKeyboard single;
    single.nextPage();
    single.prevPage();
    EXPECT_EQ(single.currentIndex(), -1);
    single.addPage(new QWidget);
    single.nextPage();
    EXPECT_EQ(single.currentIndex(), 0);
    single.prevPage();
    EXPECT_EQ(single.currentIndex(), 0);
    single.removePage(0);
    EXPECT_EQ(single.count(), 0);
}

TEST_F(KeyboardTest, KeysTypeOnceWhileShownHoweverOftenTheyAreWiredAndShiftSwitchesThemAll)
{
    QSignalSpy typed(m_keyboard, qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed));
    QSignalSpy codes(m_keyboard, qOverload<int>(&cvnMultiPageKeyboard::keypressed));
    m_keyboard->setPage(0);
    QTest::mouseClick(Key(QStringLiteral("key_a")), Qt::LeftButton);
    EXPECT_EQ(typed.count(), 0) << "not wired before it is shown";

    m_keyboard->show();
    m_keyboard->makeConnections();
    m_keyboard->makeConnections();
    Settle();
    QTest::mouseClick(Key(QStringLiteral("key_a")), Qt::LeftButton);
    ASSERT_EQ(typed.count(), 1) << "wired three times, typed once";
    EXPECT_EQ(typed.takeFirst().at(0).toString(), QStringLiteral("a"));
    QTest::mouseClick(Key(QStringLiteral("space")), Qt::LeftButton);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.takeFirst().at(0).toInt(), int(Qt::Key_Space));

    QTest::mouseClick(Key(QStringLiteral("shift")), Qt::LeftButton);
    EXPECT_EQ(Key(QStringLiteral("key_a"))->text(), QStringLiteral("A"));
    EXPECT_EQ(Key(QStringLiteral("key_1"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(Key(QStringLiteral("key_x"))->shiftState()) << "keys of every page";
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("keyboard_shifted")).isEmpty());
    QTest::mouseClick(Key(QStringLiteral("key_b")), Qt::LeftButton);
    EXPECT_EQ(typed.takeFirst().at(0).toString(), QStringLiteral("B"));
    QTest::mouseClick(Key(QStringLiteral("shift")), Qt::LeftButton);
    EXPECT_EQ(Key(QStringLiteral("key_a"))->text(), QStringLiteral("a")) << "shift twice: lower again";
    EXPECT_EQ(codes.count(), 0) << "the shift key shifts, it does not type";

    QTest::mouseClick(Key(QStringLiteral("to_digits")), Qt::LeftButton);
    EXPECT_EQ(Current(), QStringLiteral("digits"));

    m_keyboard->hide();
    QTest::mouseClick(Key(QStringLiteral("key_1")), Qt::LeftButton);
    EXPECT_EQ(typed.count(), 0) << "hidden: unwired";

    m_keyboard->setFocusByName(QStringLiteral("key_2"));
    EXPECT_TRUE(Key(QStringLiteral("key_2"))->isHasFocus());
}

}  // namespace
