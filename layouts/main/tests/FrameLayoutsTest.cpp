// The main frame, its message box, information pop-up and context menu with its entry, built
// through the loaded layouts library: the trees by name, class, parent and place with the
// settings their loaders and users see, then the application core's loaders over them as a
// person uses them (flags, entries, taps, languages), and a screenshot of each.
#include "cvnLayoutHostTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "AppScreen.h"
#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "TescaMessageBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnWidgetTesting.h"
#include "testing/cvnHostTestRoot.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;
using cvnLayoutTesting::ChildNames;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

// The pictures the loaders choose themselves, beside the row tables' stand-ins.
constexpr const char* kFramePictures[] = {FRAME_PICTURES_ICONS, FRAME_PICTURES_BUTTONS};

constexpr int kEntryHeight = 51;

// The layout host over the layouts library at 240 x 320, with the main frame as the flows'
// root, and the pictures the loaders pick themselves.
class FrameLayoutsTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        CorvanaControls::SetSoundManager(nullptr);
        for (const char* file : kFramePictures)
            ASSERT_TRUE(QResource::registerResource(QString::fromUtf8(file))) << file;
        RegisterSignatureArgumentTypes();
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->show();
    }

    void TearDown() override
    {
        SetRootFrame(nullptr);
        targets_.clear();
        // The trees go with the host, before the library it unloads; a real event loop for what
        // the frame posted.
        delete host_;
        host_ = nullptr;
        RunEvents();
        for (const char* file : kFramePictures)
            QResource::unregisterResource(QString::fromUtf8(file));
        LayoutHostTest::TearDown();
    }

    // A menu of the entries over the frame, sized and shown as a screen opens it.
    TescaContextMenu* Menu(int entries)
    {
        auto* menu = new TescaContextMenu(frame_);
        for (int entry = 0; entry < entries; ++entry)
            menu->AddItem(QPixmap(), QStringLiteral("Option %1").arg(entry + 1), nullptr, nullptr, 100 + entry);
        menu->UpdateGeometry();
        menu->Show();
        QCoreApplication::processEvents();
        return menu;
    }

    // Runs a real event loop until what is posted now has been handled, deferred deletions
    // included.
    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The widget a finger at the point (in the root's coordinates) lands on, and the tap there.
    static QWidget* TapAt(QWidget* root, QPoint at)
    {
        QWidget* hit = root->childAt(at);
        if (hit)
            QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(root, at));
        return hit;
    }

    static void SaveScreenshot(QWidget& widget, const std::string& layout)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(LAYOUT_SCREENSHOT_DIR)));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(widget, QStringLiteral("layouts/") + QString::fromStdString(layout) +
                                                              QStringLiteral("_shown")).isEmpty())
            << layout;
    }

    TescaMainFrame* frame_ = nullptr;
};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kPopup = "CvnPopup";
constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kWidget = "QWidget";
constexpr const char* kHBox = "QHBoxLayout";

using cvnLayoutTesting::Object;

// Placed by hand, in no layout.
Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h), .slot = -1};
}
// Placed by its parent's box layout, at the slot.
Object Laid(const char* name, const char* className, const std::string& parent, int slot)
{
    return {.name = name, .className = className, .parent = parent, .slot = slot};
}
// A layout on its widget, or a widget in no layout.
Object On(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent, .slot = -1};
}

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;             // in creation order
    std::vector<std::string> popupChildren;  // the frame's children, lowest first
};

Object Frame(const std::string& base) { return At("cvnPopup", kPopup, Proxy(base), 0, 0, 240, 320); }

std::vector<Tree> Trees()
{
    const std::string row = "horizontalLayoutWidget";
    const std::string title = "horizontalLayoutWidget_2";
    return {
        {"TescaMainFrame", {240, 320}, {}, {}},
        {"TescaMessageBox", {240, 320},
            {
                Frame("TescaMessageBox"),
                At("btnClose", kButton, "cvnPopup", 194, 35, 27, 32),
                At("txtMessage", "CvnTextArea", "cvnPopup", 26, 70, 189, 145),
                At(row.c_str(), kWidget, "cvnPopup", 26, 220, 188, 51),
                On("horizontalLayout", kHBox, row),
                Laid("btnOk", kButton, row, 0),
                At("textBox", kText, "btnOk", 15, 10, 50, 25),
                Laid("btnYes", kButton, row, 1),
                At("textBox_2", kText, "btnYes", 15, 10, 50, 25),
                Laid("btnNo", kButton, row, 2),
                At("textBox_3", kText, "btnNo", 15, 10, 50, 25),
                Laid("btnCancel", kButton, row, 3),
                At("textBox_4", kText, "btnCancel", 15, 10, 50, 25),
                At(title.c_str(), kWidget, "cvnPopup", 19, 31, 203, 38),
                On("horizontalLayout_2", kHBox, title),
                Laid("iconTitle", kIcon, title, 0),
                Laid("txtTitle", kText, title, 1),
            },
            {"btnClose", "txtMessage", row, title}},
        {"TescaInfoPopup", {240, 320},
            {
                Frame("TescaInfoPopup"),
                At("layoutWidget", kWidget, "cvnPopup", 21, 120, 199, 81),
                On("horizontalLayout", kHBox, "layoutWidget"),
                Laid("icon", kIcon, "layoutWidget", 0),
                Laid("txtMessage", kText, "layoutWidget", 1),
            },
            {"layoutWidget"}},
        {"TescaContextMenu", {240, 320},
            {
                Frame("TescaContextMenu"),
                At("txtTitle", kText, "cvnPopup", 20, 92, 200, 22),
                At("listMenu", "CvnList", "cvnPopup", 19, 126, 201, 96),
                At("btnClose", kButton, "cvnPopup", 175, 88, 43, 29),
            },
            // Raised: the close button over the title, the title over the list.
            {"listMenu", "txtTitle", "btnClose"}},
        {"ContextMenuItem", {193, 51},
            {
                At("cvnListButton", "CvnListButton", Proxy("ContextMenuItem"), 0, 0, 193, 51),
                At("txtMenu", kText, "cvnListButton", 33, 2, 160, 48),
                At("iconMenu", kIcon, "cvnListButton", 0, 9, 32, 32),
            },
            {}},
    };
}

TEST_F(FrameLayoutsTest, EachLayoutBuildsItsTreeOnAnUnnamedTarget)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

        // Each name once in the whole target; the looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, {tree.base, tree.size, tree.objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});
        if (auto* popup = Find<CvnPopup>(target, "cvnPopup")) {
            EXPECT_EQ(ChildNames(popup), tree.popupChildren);
        }
    }
}

TEST_F(FrameLayoutsTest, TheMainFrameIsFixedTo240x320WithItsTextColoursAndNoWidgets)
{
    QWidget* target = Build("TescaMainFrame");
    ASSERT_NE(target, nullptr);
    auto* proxy = dynamic_cast<cvnCLayoutProxy*>(Find<QWidget>(target, "TescaMainFrame240x320_proxy"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->Objects().empty());
    EXPECT_TRUE(proxy->children().isEmpty());

    const QSizePolicy before = QWidget().sizePolicy();
    // Its own frame, through the loader: the frame keeps the settings and drops the proxy.
    for (QWidget* frame : {target, static_cast<QWidget*>(frame_)}) {
        SCOPED_TRACE(frame->objectName().toStdString());
        EXPECT_EQ(frame->minimumSize(), QSize(240, 320));
        EXPECT_EQ(frame->maximumSize(), QSize(240, 320));
        EXPECT_EQ(frame->size(), QSize(240, 320));
        const QSizePolicy policy = frame->sizePolicy();
        EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(policy.horizontalStretch(), 0);
        EXPECT_EQ(policy.verticalStretch(), 0);
        EXPECT_EQ(policy.hasHeightForWidth(), before.hasHeightForWidth());
        const QPalette palette = frame->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            EXPECT_EQ(palette.color(QPalette::Active, role), QColor(0, 0, 0)) << role;
            EXPECT_EQ(palette.color(QPalette::Inactive, role), QColor(0, 0, 0)) << role;
            EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor(191, 191, 191)) << role;
        }
        EXPECT_TRUE(frame->dynamicPropertyNames().isEmpty());
    }
    EXPECT_TRUE(frame_->IsLayoutLoaded());
    EXPECT_EQ(Find<QWidget>(frame_, "TescaMainFrame240x320_proxy"), nullptr);
    // A frame that already has a name keeps it; its proxy is the layout's.
    QWidget named(host_);
    named.setObjectName(QStringLiteral("RootFrame"));
    Factory("TescaMainFrame")->Create(0, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("RootFrame"));
    EXPECT_EQ(ChildNames(&named), std::vector<std::string>{"TescaMainFrame240x320_proxy"});
}

TEST_F(FrameLayoutsTest, PopupFramesAndTextsGetTheirSettings)
{
    struct FrameCase {
        const char* layout;
        int clientAreaHeight;  // as set; the frame caps it at what its height leaves
        int verticalMargins;
        int footerShift;
        bool footerFlag;  // the dynamic "m_bHaveFooter" false
    };
    const FrameCase frames[] = {
        {"TescaMessageBox", 180, 12, 12, false},
        {"TescaInfoPopup", 60, 12, 12, false},
        {"TescaContextMenu", 96, 6, 24, true},
    };
    for (const FrameCase& c : frames) {
        SCOPED_TRACE(c.layout);
        QWidget* target = Build(c.layout);
        auto* popup = Find<CvnPopup>(target, "cvnPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->clientAreaHeight(), std::min(c.clientAreaHeight, popup->clientMaxHeight()));
        EXPECT_EQ(popup->verticalMargins(), c.verticalMargins);
        EXPECT_EQ(popup->GetFooterShift(), c.footerShift);
        EXPECT_EQ(popup->font().family(), QStringLiteral("Arial"));
        EXPECT_FALSE(popup->font().bold());
        const QVariant footer = popup->property("m_bHaveFooter");
        EXPECT_EQ(footer.isValid(), c.footerFlag);
        if (c.footerFlag) {
            EXPECT_EQ(footer.typeId(), QMetaType::Bool);
            EXPECT_FALSE(footer.toBool());
            EXPECT_EQ(popup->dynamicPropertyNames(), QList<QByteArray>{"m_bHaveFooter"});
        }
    }

    struct BoxCase {
        const char* layout;
        const char* box;
        bool bold;
        int alignment;
        bool wordWrap;
        std::optional<QPalette::ColorRole> white;  // the role painted white, grey when disabled
        QColor disabled;
        QString content;
    };
    const QColor grey(118, 116, 108);
    const BoxCase boxes[] = {
        {"TescaMessageBox", "txtTitle", true, 0x84, false, QPalette::WindowText, grey, "Message"},
        {"TescaMessageBox", "textBox", false, 0x84, false, QPalette::ButtonText, grey, "OK"},
        {"TescaMessageBox", "textBox_4", false, 0x84, false, QPalette::ButtonText, grey, "Cancel"},
        {"TescaInfoPopup", "txtMessage", true, 0x84, true, std::nullopt, {}, ""},
        {"TescaContextMenu", "txtTitle", true, 0x84, false, QPalette::WindowText, grey, "Options"},
        {"ContextMenuItem", "txtMenu", true, 0x81, true, std::nullopt, {}, ""},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        auto* box = Find<CvnTextBox>(Build(c.layout), c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().bold(), c.bold);
        EXPECT_EQ(box->font().weight(), c.bold ? QFont::Bold : QFont::Normal);
        EXPECT_EQ(box->fontPixelSize(), 16);
        EXPECT_EQ(int(box->alignment()), c.alignment);
        EXPECT_EQ(box->wordWrap(), c.wordWrap);
        EXPECT_EQ(box->content(), c.content);
        if (c.white) {
            EXPECT_EQ(box->palette().color(QPalette::Active, *c.white), QColor(Qt::white));
            EXPECT_EQ(box->palette().color(QPalette::Inactive, *c.white), QColor(Qt::white));
            EXPECT_EQ(box->palette().color(QPalette::Disabled, *c.white), c.disabled);
        }
    }

    QWidget* box = Build("TescaMessageBox");
    // The button labels paint no background of their own.
    auto* ok = Find<CvnTextBox>(box, "textBox");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->autoFillBackground());
    auto* message = Find<CvnTextArea>(box, "txtMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->font().bold());
    EXPECT_EQ(message->fontPixelSize(), 16);
    EXPECT_TRUE(message->alignVCenter());
    EXPECT_TRUE(message->alignHCenter());
    EXPECT_EQ(message->textInteractionFlags(), Qt::NoTextInteraction);
    // The title takes the room the icon leaves, up to 200 pixels, and cuts its text short.
    auto* title = Find<CvnTextBox>(box, "txtTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(title->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(title->maximumSize(), QSize(200, QWIDGETSIZE_MAX));
    EXPECT_TRUE(title->ellipsis());
    auto* icon = Find<CvnIcon>(box, "iconTitle");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(icon->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    for (const char* name : {"horizontalLayout", "horizontalLayout_2"}) {
        auto* layout = Find<QHBoxLayout>(box, name);
        ASSERT_NE(layout, nullptr) << name;
        EXPECT_EQ(layout->spacing(), 0) << name;
        EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0)) << name;
        EXPECT_EQ(layout->sizeConstraint(), QLayout::SetDefaultConstraint) << name;
    }
    auto* infoRow = Find<QHBoxLayout>(Build("TescaInfoPopup"), "horizontalLayout");
    ASSERT_NE(infoRow, nullptr);
    EXPECT_EQ(infoRow->contentsMargins(), QMargins(0, 0, 0, 0));

    auto* entry = Find<CvnListButton>(Build("ContextMenuItem"), "cvnListButton");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->eventPropagation());
}

TEST_F(FrameLayoutsTest, MessageBoxShowsTheButtonsAndIconOfItsFlags)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<const char*> shown;  // of OK, Yes, No, Cancel
        const char* icon;                // null: none
    };
    const Case cases[] = {
        {"a question", 8204, {"btnYes", "btnNo"}, ":/Icons/i_PopUpQuestion.mif"},
        {"the keyboard-style OK", 0x10, {"btnOk"}, nullptr},
        {"a warning to confirm", 0x1003, {"btnOk", "btnCancel"}, ":/Icons/i_PopUpWarning.mif"},
        {"information", 0x4001, {"btnOk"}, ":/Icons/i_PopUpInfo.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnLayoutTesting::WarningLog log;
        TescaMessageBox box(frame_, QStringLiteral("<b>Delete</b> all tracks?"), QStringLiteral("Tracks"), QString(),
            c.flags);
        box.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        ASSERT_TRUE(box.IsLayoutLoaded());
        for (const char* button : {"btnOk", "btnYes", "btnNo", "btnCancel"}) {
            const bool wanted = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* name) {
                return std::string(name) == button;
            }) != c.shown.end();
            auto* widget = Find<CvnPushButton>(&box, button);
            ASSERT_NE(widget, nullptr) << button;
            EXPECT_EQ(widget->isVisible(), wanted) << button;
        }
        EXPECT_TRUE(Find<CvnPushButton>(&box, "btnClose")->isVisible());

        auto* icon = Find<CvnIcon>(&box, "iconTitle");
        ASSERT_NE(icon, nullptr);
        if (c.icon) {
            EXPECT_TRUE(Shows(icon->image(), c.icon));
        } else {
            EXPECT_TRUE(icon->image().isNull());
        }
        EXPECT_EQ(Find<CvnTextBox>(&box, "txtTitle")->content(), QStringLiteral("Tracks"));
        EXPECT_EQ(Find<CvnTextArea>(&box, "txtMessage")->toPlainText(), QStringLiteral("Delete all tracks?"));

        // The keyboard's own OK picture, without its label; the menu button's label otherwise.
        auto* ok = Find<CvnPushButton>(&box, "btnOk");
        const bool keyboard = (c.flags & 0x10) != 0;
        EXPECT_EQ(Shows(ok->normal(), ":/Buttons/b_KB_OK.mif"), keyboard);
        EXPECT_EQ(Shows(ok->normal(), ":/Buttons/b_Menu.mif"), !keyboard);
        EXPECT_EQ(Shows(ok->pressed(), ":/Buttons/b_KB_OK_h.mif"), keyboard);
        EXPECT_EQ(Shows(ok->focused(), ":/Buttons/b_KB_OK_f.mif"), keyboard);
        auto* label = Find<CvnTextBox>(&box, "textBox");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isVisible(), !keyboard && ok->isVisible());
        EXPECT_EQ(label->content(), QStringLiteral("OK"));

        // A tap on a shown button answers with it.
        const char* answer = c.shown.back();
        QTest::mouseClick(Find<CvnPushButton>(&box, answer), Qt::LeftButton);
        const int expected = std::string(answer) == "btnOk" ? 1 : std::string(answer) == "btnNo" ? 8 : 2;
        EXPECT_EQ(box.Result(), expected);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(FrameLayoutsTest, ContextMenuSizesItselfToWholeEntries)
{
    for (int entries : {8, 19}) {
        SCOPED_TRACE(entries);
        cvnLayoutTesting::WarningLog log;
        QPointer<TescaContextMenu> menu = Menu(entries);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        ASSERT_NE(menu->List(), nullptr);
        EXPECT_EQ(OpenContextMenu(), menu.data());
        CvnList* list = menu->List();
        EXPECT_EQ(list->count(), entries);
        EXPECT_EQ(list->itemHeight(), kEntryHeight);
        auto* popup = menu->findChild<CvnPopup*>();
        ASSERT_NE(popup, nullptr);
        // As many whole entries as the frame leaves room for; no page buttons in this layout.
        const int shown = std::min(entries, popup->clientMaxHeight() / kEntryHeight);
        EXPECT_GT(shown, 0);
        EXPECT_EQ(popup->clientAreaHeight(), shown * kEntryHeight);
        EXPECT_EQ(popup->clientRect().height(), shown * kEntryHeight);
        EXPECT_EQ(list->geometry(), QRect(19, popup->clientRect().top(), 201, shown * kEntryHeight));
        EXPECT_EQ(Find<QWidget>(menu, "ScrollButtonsWidget"), nullptr);
        // The title and the close button follow the panel's top, which grew about its centre.
        const int shift = (shown * kEntryHeight - 96) / 2;
        EXPECT_EQ(Find<QWidget>(menu, "txtTitle")->geometry(), QRect(20, 92 - shift, 200, 22));
        EXPECT_EQ(Find<QWidget>(menu, "btnClose")->geometry(), QRect(175, 88 - shift, 43, 29));
        // Each entry fills one row of the list.
        for (int row : {0, shown - 1}) {
            QWidget* entry = list->itemWidget(list->item(row));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->size(), QSize(193, kEntryHeight)) << row;
            EXPECT_EQ(list->visualItemRect(list->item(row)).height(), kEntryHeight) << row;
        }
        delete menu.data();
        EXPECT_EQ(OpenContextMenu(), nullptr);
    }
}

TEST_F(FrameLayoutsTest, TheCloseButtonTakesTapsOverTheTitlesEnd)
{
    // Where the close button overlaps the title's right end, and on the title's free part.
    struct Case {
        const char* name;
        int x;
        const char* hit;
        bool closes;
    };
    const Case cases[] = {
        {"over the title's end", 200, "btnClose", true},
        {"over the title's start", 40, "txtTitle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TescaContextMenu> menu = Menu(3);
        // The panel's place, which tells a tap outside, comes with the first paint.
        menu->repaint();
        QWidget* title = Find<QWidget>(menu, "txtTitle");
        auto* close = Find<CvnPushButton>(menu, "btnClose");
        ASSERT_TRUE(title && close);
        const QPoint at(c.x, title->geometry().center().y());
        ASSERT_TRUE(title->geometry().contains(at));
        QSignalSpy closeClicks(close, &QAbstractButton::clicked);
        QWidget* hit = TapAt(menu, at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName().toStdString(), c.hit);
        EXPECT_EQ(closeClicks.count(), c.closes ? 1 : 0);
        RunEvents();
        EXPECT_EQ(menu.isNull(), c.closes);
        EXPECT_EQ(OpenContextMenu() == nullptr, c.closes);
        delete menu.data();
    }
}

TEST_F(FrameLayoutsTest, InfoPopupShowsItsMessageBesideItsIcon)
{
    cvnLayoutTesting::WarningLog log;
    QPointer<TescaInfoPopup> box =
        new TescaInfoPopup(frame_, QStringLiteral("Saving track..."), QStringLiteral(":Icons/i_PopUpInfo.mif"), nullptr,
            0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    ASSERT_TRUE(box->IsLayoutLoaded());
    EXPECT_TRUE(box->isVisible());
    auto* message = Find<CvnTextBox>(box, "txtMessage");
    auto* icon = Find<CvnIcon>(box, "icon");
    ASSERT_TRUE(message && icon);
    EXPECT_EQ(message->content(), QStringLiteral("Saving track..."));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(Shows(icon->image(), ":/Icons/i_PopUpInfo.mif"));
    // Side by side in the row, the icon first.
    Find<QWidget>(box, "layoutWidget")->layout()->activate();
    EXPECT_LT(icon->geometry().right(), message->geometry().left());
    delete box.data();
}

TEST_F(FrameLayoutsTest, AContextMenuEntryStays193x51UnderItsListButton)
{
    CvnList list(frame_);
    auto* entry = new ContextMenuItem(&list, nullptr, nullptr, 7, false);
    entry->SetIconAndText(QPixmap(QStringLiteral(":/Icons/i_PopUpInfo.mif")), QStringLiteral("Delete"));
    EXPECT_TRUE(entry->IsLayoutLoaded());
    EXPECT_EQ(entry->objectName(), QStringLiteral("ContextMenuItem"));
    EXPECT_EQ(entry->size(), QSize(193, 51));
    auto* button = entry->findChild<CvnListButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), entry->rect());
    EXPECT_TRUE(button->eventPropagation());
    EXPECT_EQ(Find<CvnTextBox>(entry, "txtMenu")->content(), QStringLiteral("Delete"));
    // The entry's icon keeps its place and size; the picture is fitted to it.
    auto* icon = Find<CvnIcon>(entry, "iconMenu");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(0, 9, 32, 32));
    EXPECT_EQ(icon->image().size(), QSize(32, 32));
    // Every point of the entry lies on the button or on what it carries.
    for (QPoint at : {QPoint(0, 0), QPoint(192, 0), QPoint(0, 50), QPoint(192, 50), QPoint(10, 25), QPoint(100, 25)}) {
        QWidget* hit = entry->childAt(at);
        EXPECT_TRUE(hit == button || (hit && button->isAncestorOf(hit))) << at.x() << "," << at.y();
    }
    QSignalSpy clicks(entry, SIGNAL(itemClicked(ContextMenuItem*)));
    button->click();
    EXPECT_EQ(clicks.count(), 1);
    // One entry is one list row.
    list.AddWidgetItem(entry);
    EXPECT_EQ(list.itemHeight(), 51);
    EXPECT_EQ(entry->size(), QSize(193, 51));
}

TEST_F(FrameLayoutsTest, TheOkLabelIsTranslatedOnlyUnderTheMessageBoxsOwnContext)
{
    InstallTestLanguage();
    TescaMessageBox box(frame_, QStringLiteral("Text"), QStringLiteral("Title"), QString(), 0x000F);
    // Filed under both contexts: the layout's own one wins.
    EXPECT_EQ(Find<CvnTextBox>(&box, "textBox")->content(), QStringLiteral("OK (odd context)"));
    EXPECT_EQ(Find<CvnTextBox>(&box, "textBox_2")->content(), QStringLiteral("Ja (odd context)"));
    // Filed only under the regular form of the context: never asked.
    EXPECT_EQ(Find<CvnTextBox>(&box, "textBox_3")->content(), QStringLiteral("No"));
    EXPECT_EQ(Find<CvnTextBox>(&box, "textBox_4")->content(), QStringLiteral("Cancel"));
}

// What a tree shows: each widget's name, class, place, visibility, texts and pictures.
std::vector<std::string> Snapshot(QWidget* root)
{
    std::vector<std::string> lines;
    auto describe = [&](QWidget* widget) {
        const QRect g = widget->geometry();
        std::string line = widget->objectName().toStdString() + " " + widget->metaObject()->className() + " " +
                           std::to_string(g.x()) + "," + std::to_string(g.y()) + "," + std::to_string(g.width()) +
                           "x" + std::to_string(g.height()) + (widget->isVisible() ? " shown" : " hidden") + " '" +
                           widget->windowTitle().toStdString() + "' '" + widget->styleSheet().toStdString() + "'";
        if (auto* box = qobject_cast<CvnTextBox*>(widget))
            line += " '" + box->content().toStdString() + "'";
        if (auto* icon = qobject_cast<CvnIcon*>(widget))
            line += " image " + std::to_string(icon->image().cacheKey());
        lines.push_back(line);
    };
    describe(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        describe(widget);
    return lines;
}

TEST_F(FrameLayoutsTest, RetranslationChangesNothingInTheInfoPopupMainFrameAndEntry)
{
    InstallTestLanguage();
    QPointer<TescaInfoPopup> box =
        new TescaInfoPopup(frame_, QStringLiteral("Powering off..."), QStringLiteral(":Icons/i_PopUpInfo.mif"), nullptr,
            0, 0);
    CvnList list(frame_);
    ContextMenuItem entry(&list, nullptr, nullptr, 1, false);
    entry.SetIconAndText(QPixmap(), QStringLiteral("Yes"));
    entry.show();
    QCoreApplication::processEvents();
    struct Case {
        const char* layout;
        AppScreen* screen;
    };
    for (const Case& c : {Case{"TescaInfoPopup", box.data()}, Case{"TescaMainFrame", frame_},
             Case{"ContextMenuItem", &entry}}) {
        SCOPED_TRACE(c.layout);
        ASSERT_NE(c.screen, nullptr);
        const std::vector<std::string> before = Snapshot(c.screen);
        const QPalette palette = c.screen->palette();
        EXPECT_TRUE(host_->RetranslateLayout(c.screen, c.layout));
        EXPECT_TRUE(host_->RetranslateLayout(c.screen, c.layout));
        QCoreApplication::processEvents();
        EXPECT_EQ(Snapshot(c.screen), before);
        EXPECT_EQ(c.screen->palette(), palette);
    }
    // The layout building on a plain target again, texts set: nothing differs either.
    for (const char* layout : {"TescaInfoPopup", "TescaMainFrame", "ContextMenuItem"}) {
        SCOPED_TRACE(layout);
        QWidget* target = Build(layout);
        const std::vector<std::string> before = Snapshot(target);
        Factory(layout)->Retranslate(0, target);
        EXPECT_EQ(Snapshot(target), before);
    }
    delete box.data();
}

TEST_F(FrameLayoutsTest, ScreenshotOfEachLayout)
{
    SaveScreenshot(*frame_, "TescaMainFrame240x320");
    {
        TescaMessageBox box(frame_, QStringLiteral("Delete all <b>tracks</b>?"), QStringLiteral("Tracks"), QString(),
            8204);
        box.show();
        QCoreApplication::processEvents();
        SaveScreenshot(box, "TescaMessageBox240x320");
    }
    QPointer<TescaContextMenu> menu = Menu(8);
    menu->repaint();
    SaveScreenshot(*menu, "TescaContextMenu240x320");
    CvnList* list = menu->List();
    ASSERT_NE(list, nullptr);
    SaveScreenshot(*list->itemWidget(list->item(0)), "ContextMenuItem240x320");
    delete menu.data();
    QPointer<TescaInfoPopup> info =
        new TescaInfoPopup(frame_, QStringLiteral("Saving track..."), QStringLiteral(":Icons/i_PopUpInfo.mif"), nullptr,
            0, 0);
    QCoreApplication::processEvents();
    SaveScreenshot(*info, "TescaInfoPopup240x320");
    delete info.data();
}

}  // namespace
