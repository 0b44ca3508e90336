// Info pop-ups and the pop-up base: time-outs that call the parent's slot, the extended box
// that waits for both its time-out and the remove signal, taps outside, the wait for the first
// paint, the stack of open pop-ups.
#include "ManualUiClock.h"
#include "TescaInfoPopup.h"
#include "cvnPopupFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace cvnUICoreTesting {
namespace {

// The owner of the boxes: records its time-out slot's calls and sends the remove signal.
class Owner : public QWidget {
    Q_OBJECT
public:
    explicit Owner(QWidget* parent) : QWidget(parent)
    {
        resize(240, 320);
        show();
    }
    QList<int> timeouts;
    void Done() { emit sigRemovePopup(); }
signals:
    void sigRemovePopup();
public slots:
    void OnInfoBoxTimeOut(int argument) { timeouts.append(argument); }
};

class InfoPopupTest : public PopupTest {
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        owner_ = new Owner(frame_);
    }
    void TearDown() override
    {
        delete owner_.data();
        RunEvents();
        PopupTest::TearDown();
    }
    // Closed boxes go at the next pass of the loop.
    static bool Alive(const QPointer<TescaInfoPopup>& box)
    {
        RunEvents();
        return box != nullptr && box->isVisible();
    }

    ManualUiClock clock_;
    QPointer<Owner> owner_;
};

TEST_F(InfoPopupTest, PlainBoxClosesAtItsTimeOutAndCallsTheParent)
{
    QPointer<TescaInfoPopup> box =
        new TescaInfoPopup(owner_, "Saving...", ":Icons/i_MenuIcon_Save.mif", "1OnInfoBoxTimeOut(int)", 3, 2000);
    EXPECT_EQ(box->findChild<CvnTextBox*>(QStringLiteral("txtMessage"))->content(), QStringLiteral("Saving..."));
    clock_.Advance(1999);
    EXPECT_TRUE(Alive(box));
    EXPECT_TRUE(owner_->timeouts.isEmpty());
    clock_.Advance(1);
    EXPECT_FALSE(Alive(box));
    EXPECT_EQ(owner_->timeouts, (QList<int> {3}));

    // No time-out: the box stays and calls nothing until its owner closes it.
    box = new TescaInfoPopup(owner_, "Restarting...", QString(), "1OnInfoBoxTimeOut(int)", 4, -1);
    clock_.Advance(600000);
    EXPECT_TRUE(Alive(box));
    EXPECT_EQ(owner_->timeouts.size(), 1);
    // A tap outside its frame leaves it open.
    TapOutside(box);
    EXPECT_TRUE(Alive(box));
    box->close();
    EXPECT_FALSE(Alive(box));
    EXPECT_EQ(owner_->timeouts.size(), 1);
}

TEST_F(InfoPopupTest, ExtendedBoxWaitsForBothItsTimeOutAndTheRemoveSignal)
{
    struct Case {
        const char* name;
        bool removeFirst;
    };
    for (const Case& c : {Case {"remove first", true}, Case {"time-out first", false}}) {
        owner_->timeouts.clear();
        QPointer<TescaInfoPopup> box =
            new TescaInfoPopupEx(owner_, "Saving...", QString(), "1OnInfoBoxTimeOut(int)", 0, 2000);
        static_cast<TescaInfoPopupEx*>(box.data())->ConnectRemoveSignal(owner_, SIGNAL(sigRemovePopup()));
        if (c.removeFirst)
            owner_->Done();
        else
            clock_.Advance(2000);
        EXPECT_TRUE(Alive(box)) << c.name;
        EXPECT_TRUE(owner_->timeouts.isEmpty()) << c.name;
        TapOutside(box);
        EXPECT_TRUE(Alive(box)) << c.name << ": a tap outside";
        if (c.removeFirst)
            clock_.Advance(2000);
        else
            owner_->Done();
        EXPECT_FALSE(Alive(box)) << c.name;
        EXPECT_EQ(owner_->timeouts, (QList<int> {0})) << c.name;
    }
}

TEST_F(InfoPopupTest, WaitingForThePaintEndsWithoutOneAndWithTheBoxGone)
{
    // Below a hidden owner the box is never painted: the wait gives up.
    auto* hidden = new Owner(frame_);
    hidden->hide();
    auto* box = new TescaInfoPopupEx(hidden, "Query aborted", QString(), nullptr, 0, 0);
    box->WaitUntilPainted();
    EXPECT_NE(hidden->findChild<TescaInfoPopupEx*>(), nullptr);
    // The box goes while it waits.
    Later([hidden] { delete hidden; });
    box->WaitUntilPainted();
    RunEvents();

    // A shown box returns after its paint, whatever the time-out.
    QPointer<TescaInfoPopupEx> shown = new TescaInfoPopupEx(owner_, "Saving...", QString(), nullptr, 0, 60000);
    shown->WaitUntilPainted();
    EXPECT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    shown->close();
}

TEST_F(InfoPopupTest, ThePopupBelowTakesTheFocusWhenTheTopOneGoes)
{
    const int before = static_cast<int>(CvnPopupHandler::OpenPopups().size());
    QPointer<TescaInfoPopup> lower = new TescaInfoPopup(owner_, "lower", QString(), nullptr, 0, 0);
    QPointer<TescaInfoPopup> upper = new TescaInfoPopup(owner_, "upper", QString(), nullptr, 0, 0);
    upper->setFocus();
    EXPECT_EQ(CvnPopupHandler::OpenPopups().size(), before + 2);
    EXPECT_EQ(CvnPopupHandler::OpenPopups().last(), upper.data());
    delete upper.data();
    EXPECT_EQ(QApplication::focusWidget(), lower.data());
    // The parent's end closes the pop-ups it opened.
    delete owner_.data();
    RunEvents();
    EXPECT_EQ(lower, nullptr);
    EXPECT_EQ(CvnPopupHandler::OpenPopups().size(), before);
}

}  // namespace
}  // namespace cvnUICoreTesting

#include "InfoPopupTest.moc"
