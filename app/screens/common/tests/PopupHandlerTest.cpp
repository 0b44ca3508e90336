// The pop-up base on a pop-up of its own: closing with its parent, the stack's focus hand-back,
// taps inside and outside the frame, Escape and Return, and the arrows' search for the next
// button or slider (wraps, the band across the way, what is never focused).
#include "CvnHorizontalSlider.h"
#include "CvnIcon.h"
#include "CvnPopup.h"
#include "CvnPopupHandler.h"
#include "CvnPushButton.h"
#include "cvnCommonPopupFixture.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace cvnCommonScreensTesting {
namespace {

QPixmap Strip(int height, QColor color)
{
    QPixmap picture(220, height);
    picture.fill(color);
    return picture;
}

// A pop-up whose tree is made here, in place of a layout: the frame's panel spans x 10..229,
// the close button sits top right, then four rows of 50 x 30 widgets in three columns
// (x 30, 95, 160):
//   y  60: A1 A2 A3
//   y 120: B1 B2 (15 px lower) B3 (a slider)
//   y 180: C1 (disabled)  a label, an icon below it  C3 (hidden)
//   y 240: D1 - D2
class FixturePopup : public CvnPopupHandler {
    Q_OBJECT
public:
    FixturePopup(QWidget* parent, bool withClose) : CvnPopupHandler(parent), m_withClose(withClose) { LoadLayout(); }

    void LoadLayout() override
    {
        if (m_loaded)
            return;
        auto* frame = new CvnPopup(this);
        frame->setObjectName(QStringLiteral("cvnPopup"));
        frame->setGeometry(0, 0, 240, 320);
        frame->setImageTop(Strip(10, Qt::darkBlue));
        frame->setImageFill(Strip(10, Qt::blue));
        frame->setImageBottom(Strip(10, Qt::darkBlue));
        frame->setClientAreaHeight(270);
        if (m_withClose)
            AddButton(frame, "btnClose", QRect(200, 20, 30, 30));
        AddButton(frame, "A1", QRect(30, 60, 50, 30));
        AddButton(frame, "A2", QRect(95, 60, 50, 30));
        AddButton(frame, "A3", QRect(160, 60, 50, 30));
        AddButton(frame, "B1", QRect(30, 120, 50, 30));
        AddButton(frame, "B2", QRect(95, 135, 50, 30));
        auto* slider = new CvnHorizontalSlider(frame);
        slider->setObjectName(QStringLiteral("B3"));
        slider->setGeometry(160, 120, 50, 30);
        AddButton(frame, "C1", QRect(30, 180, 50, 30))->setEnabled(false);
        auto* label = new QLabel(QStringLiteral("label"), frame);
        label->setObjectName(QStringLiteral("C2"));
        label->setGeometry(95, 180, 50, 20);
        label->setFocusPolicy(Qt::StrongFocus);
        auto* icon = new CvnIcon(frame);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setGeometry(95, 205, 50, 20);
        AddButton(frame, "C3", QRect(160, 180, 50, 30))->hide();
        AddButton(frame, "D1", QRect(30, 240, 50, 30));
        AddButton(frame, "D2", QRect(160, 240, 50, 30));
        resize(240, 320);
        m_suffix = host()->CurrentSuffix();
        m_loaded = true;
        OnLayoutLoaded();
    }

    QStringList clicked;

private:
    static AppLayout* host() { return AppLayout::Existing(); }

    CvnPushButton* AddButton(QWidget* frame, const char* name, const QRect& geometry)
    {
        auto* button = new CvnPushButton(frame);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(geometry);
        connect(button, &QAbstractButton::clicked, this, [this, name] { clicked.append(QLatin1String(name)); });
        return button;
    }

    bool m_withClose;
};

class PopupHandlerTest : public PopupHostTest {};

// What the focus sits on: a widget's name, "popup" for the pop-up itself, "-" for nothing of it.
QString FocusOf(const QWidget* popup)
{
    QWidget* focus = QApplication::focusWidget();
    if (popup == nullptr || focus == nullptr || !popup->isAncestorOf(focus))
        return QStringLiteral("-");
    return focus == popup ? QStringLiteral("popup") : focus->objectName();
}

struct World {
    QPointer<QWidget> screen;
    QPointer<FixturePopup> popup;
    QPointer<FixturePopup> other;  // a second pop-up when a case opens one

    QWidget* Find(const char* name) const { return popup->findChild<QWidget*>(QLatin1String(name)); }
    FixturePopup* OpenOther()
    {
        other = new FixturePopup(screen, false);
        other->show();
        QCoreApplication::processEvents();
        return other;
    }
};

TEST_F(PopupHandlerTest, EdgeCasesOfClosingTapsKeysAndFocus)
{
    struct Case {
        const char* name;
        bool keypad;            // keypad navigation on while the pop-up shows
        bool withClose;         // the pop-up has a "btnClose"
        bool closeOnEscape;     // the flag as the creator leaves it
        const char* from;       // focused before the step, or null
        std::function<void(World&)> step;
        bool open;              // the pop-up is there afterwards
        const char* focus;      // where the focus is afterwards (see FocusOf); null: not looked at
        const char* clicked;    // the buttons clicked, in order
    };
    auto key = [](int k) { return [k](World& w) { PopupHostTest::Click(w.popup, k); }; };
    auto release = [](int k, bool repeat) {
        return [k, repeat](World& w) { PopupHostTest::Release(w.popup, k, repeat); };
    };
    const Case cases[] = {
        // The stack: the focus goes back to the pop-up below; from there the arrows start at
        // the top-left.
        {"upper of two closed", false, true, true, "A2",
         [](World& w) {
             w.OpenOther()->findChild<QWidget*>(QStringLiteral("A3"))->setFocus();
             w.other->close();
             RunEvents();
             EXPECT_EQ(w.other, nullptr);
         },
         true, "popup", ""},
        {"an arrow after the hand-back", false, true, true, "A2",
         [](World& w) {
             w.OpenOther()->findChild<QWidget*>(QStringLiteral("A3"))->setFocus();
             delete w.other.data();
             PopupHostTest::Click(w.popup, Qt::Key_Down);
         },
         true, "A1", ""},
        {"lower of two closed first", false, true, true, nullptr,
         [](World& w) {
             w.OpenOther()->findChild<QWidget*>(QStringLiteral("A3"))->setFocus();
             EXPECT_EQ(CvnPopupHandler::OpenPopups().size(), 2);
             w.popup->close();
             RunEvents();
             EXPECT_EQ(CvnPopupHandler::OpenPopups(), QList<CvnPopupHandler*> {w.other.data()});
             EXPECT_TRUE(w.other->findChild<QWidget*>(QStringLiteral("A3"))->hasFocus());
             delete w.other.data();
         },
         false, nullptr, ""},
        // The parent goes: the pop-up at once, also when it was moved into the host.
        {"parent deleted", false, true, true, nullptr,
         [](World& w) {
             delete w.screen.data();
             EXPECT_EQ(w.popup, nullptr);
         },
         false, nullptr, ""},
        {"parent deleted after the move to the host", false, true, true, nullptr,
         [](World& w) {
             w.popup->UseScreenshotBackground();
             EXPECT_EQ(w.popup->parentWidget(), AppLayout::Existing());
             delete w.screen.data();
         },
         false, nullptr, ""},
        // Taps released on the panel and beside it.
        {"tap inside the frame", false, true, true, nullptr,
         [](World& w) {
             auto* frame = w.popup->findChild<CvnPopup*>();
             frame->repaint();
             TapAt(frame, frame->popupRect().center());
         },
         true, nullptr, ""},
        {"tap outside the frame", false, true, true, nullptr,
         [](World& w) {
             w.popup->findChild<CvnPopup*>()->repaint();
             TapAt(w.popup, QPoint(3, 3));
         },
         false, nullptr, ""},
        // Escape: through "btnClose" (whose handler decides), else the flag.
        {"Escape with a close button", false, true, true, nullptr, release(Qt::Key_Escape, false), true, nullptr,
         "btnClose"},
        {"Escape with the close button hidden", true, true, true, nullptr, release(Qt::Key_Escape, false), true,
         nullptr, "btnClose"},
        {"Escape without a close button", false, false, true, nullptr, release(Qt::Key_Escape, false), false,
         nullptr, ""},
        {"Escape with the flag cleared", false, false, false, nullptr, release(Qt::Key_Escape, false), true, nullptr,
         ""},
        {"Escape auto-repeated", false, false, true, nullptr, release(Qt::Key_Escape, true), true, nullptr, ""},
        {"Escape auto-repeated, close button", false, true, true, nullptr, release(Qt::Key_Escape, true), true,
         nullptr, ""},
        // Return clicks the focused button, once per key.
        {"Return", false, true, true, "A2", key(Qt::Key_Return), true, "A2", "A2"},
        {"Return auto-repeated", false, true, true, "A2", release(Qt::Key_Return, true), true, "A2", ""},
        // The arrows.
        {"Right", false, true, true, "A1", key(Qt::Key_Right), true, "A2", ""},
        {"Right wraps past the close button", false, true, true, "A3", key(Qt::Key_Right), true, "A1", ""},
        {"Left wraps", false, true, true, "A1", key(Qt::Key_Left), true, "A3", ""},
        {"Down on the last row wraps", false, true, true, "D1", key(Qt::Key_Down), true, "A1", ""},
        {"Right to a button 15 px lower", false, true, true, "B1", key(Qt::Key_Right), true, "B2", ""},
        {"Right to a slider", false, true, true, "B2", key(Qt::Key_Right), true, "B3", ""},
        {"Down past a disabled button", false, true, true, "B1", key(Qt::Key_Down), true, "D1", ""},
        {"Up past a hidden button", false, true, true, "D2", key(Qt::Key_Up), true, "B3", ""},
        {"Down past a label and an icon", false, true, true, "B2", key(Qt::Key_Down), true, "A2", ""},
        // Showing: keypad mode focuses the button nearest the top-left and hides "btnClose".
        {"keypad-mode show", true, true, true, nullptr,
         [](World& w) { EXPECT_FALSE(w.Find("btnClose")->isVisible()); }, true, "A1", ""},
        {"touch-mode show", false, true, true, nullptr,
         [](World& w) { EXPECT_TRUE(w.Find("btnClose")->isVisible()); }, true, "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        World w;
        w.screen = new QWidget(host_);
        w.screen->setGeometry(0, 0, 240, 320);
        w.screen->show();
        w.popup = new FixturePopup(w.screen, c.withClose);
        w.popup->m_bCloseOnEscape = c.closeOnEscape;
        w.popup->show();
        QCoreApplication::processEvents();
        if (c.from != nullptr)
            w.Find(c.from)->setFocus();
        QPointer<FixturePopup> subject = w.popup;
        c.step(w);
        RunEvents();
        EXPECT_EQ(subject != nullptr, c.open);
        if (c.focus != nullptr) {
            EXPECT_EQ(FocusOf(subject).toStdString(), c.focus);
        }
        if (subject != nullptr) {
            EXPECT_EQ(subject->clicked.join(QLatin1Char(',')).toStdString(), c.clicked);
        }
        delete w.other.data();
        delete w.popup.data();
        delete w.screen.data();
        RunEvents();
        EXPECT_TRUE(CvnPopupHandler::OpenPopups().isEmpty());
        CorvanaControls::SetKeypadNavigation(false);
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "PopupHandlerTest.moc"
