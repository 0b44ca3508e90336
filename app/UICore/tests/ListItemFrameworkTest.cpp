// Template-drawn list rows: a button in a row drawn pressed and reported as (row, name) on
// release, a drag that cancels it, detached buttons that no longer hear the list, the model.
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "cvnCItemClickableButtons.h"
#include "cvnCListController.h"
#include "cvnManualKineticTimebase.h"
#include "cvnPopupFixture.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace cvnUICoreTesting {
namespace {

const QColor kNormal(40, 160, 60);
const QColor kPressed(200, 30, 30);

// The owning screen: 25 rows of a name and a "btnGo" arrow at the right.
class RowsScreen : public QWidget, public cvnCListModelDataProvider, public cvnCItemCtrlProviderT<QWidget> {
public:
    explicit RowsScreen(QWidget* parent) : QWidget(parent)
    {
        resize(240, 320);
        m_pItemCtrl = new QWidget(this);
        m_pItemCtrl->resize(220, 40);
        m_pItemCtrl->hide();
        name = new CvnTextBox(m_pItemCtrl);
        name->setObjectName(QStringLiteral("txtName"));
        name->setGeometry(4, 8, 170, 24);
        go = new CvnPushButton(m_pItemCtrl);
        go->setObjectName(QStringLiteral("btnGo"));
        go->setGeometry(180, 0, 40, 40);
        QPixmap normal(40, 40);
        normal.fill(kNormal);
        QPixmap pressed(40, 40);
        pressed.fill(kPressed);
        go->setNormal(normal);
        go->setPressed(pressed);
        list = new CvnVirtualList(this);
        list->setGeometry(10, 10, 220, 160);
        show();
    }
    int GetRowCount(const QModelIndex&) const override { return rows; }
    void FillItemCtrl(const QModelIndex& index, QWidget*, const QStyleOptionViewItem&, int flags) override
    {
        name->setContent(QStringLiteral("Track %1").arg(index.row()));
        (flags == kFillForPaint ? paintFills : hitFills) += 1;
    }

    int rows = 25;
    int paintFills = 0;
    int hitFills = 0;
    CvnTextBox* name = nullptr;
    CvnPushButton* go = nullptr;
    CvnVirtualList* list = nullptr;
};

class ListItemFrameworkTest : public PopupTest {
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        screen_ = new RowsScreen(frame_);
        controller_ = std::make_unique<cvnCListController>(screen_->list, screen_, screen_, screen_);
        buttons_ = new cvnCItemCvnPushButtons(screen_);
        ASSERT_TRUE(buttons_->AddButton(QStringLiteral("btnGo"), screen_->m_pItemCtrl));
        controller_->AttachButtons(buttons_);
        clicks_ = std::make_unique<QSignalSpy>(buttons_, qOverload<int, const QString&>(&cvnCItemClickableButtonsI::clicked));
        // What the list hears back from the delegate, connected after it.
        QObject::connect(screen_->list, &CvnVirtualList::ListMouseButtonPress,
                         [this](QMouseEvent*, bool& handled) { pressHandled_ = handled; });
        QObject::connect(screen_->list, &CvnVirtualList::ListMouseButtonRelease,
                         [this](QMouseEvent*, bool& handled) { releaseHandled_ = handled; });
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        controller_.reset();
        delete screen_;
        kinetic_.reset();
        PopupTest::TearDown();
    }
    // The go button of the row, in the list's viewport.
    QPoint GoButton(int row) const
    {
        return screen_->list->visualRect(controller_->Model()->index(row, 0)).topLeft() + QPoint(200, 20);
    }
    void Mouse(QEvent::Type type, QPoint at)
    {
        QWidget* viewport = screen_->list->viewport();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
    QColor Drawn(QPoint at) const { return screen_->list->viewport()->grab().toImage().pixelColor(at); }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    RowsScreen* screen_ = nullptr;
    std::unique_ptr<cvnCListController> controller_;
    cvnCItemCvnPushButtons* buttons_ = nullptr;
    std::unique_ptr<QSignalSpy> clicks_;
    bool pressHandled_ = false;
    bool releaseHandled_ = false;
};

TEST_F(ListItemFrameworkTest, APressedButtonIsDrawnPressedAndItsReleaseReportsRowAndName)
{
    EXPECT_EQ(screen_->list->itemHeight(), 40);
    EXPECT_EQ(Drawn(GoButton(2)), kNormal);
    Mouse(QEvent::MouseButtonPress, GoButton(2));
    EXPECT_TRUE(pressHandled_);
    EXPECT_GT(screen_->hitFills, 0);
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::ButtonPressed);
    EXPECT_EQ(screen_->list->currentIndex().row(), 2);
    EXPECT_EQ(Drawn(GoButton(2)), kPressed);
    EXPECT_EQ(Drawn(GoButton(1)), kNormal) << "only the pressed row";
    Mouse(QEvent::MouseButtonRelease, GoButton(2));
    EXPECT_TRUE(releaseHandled_);
    ASSERT_EQ(clicks_->size(), 1);
    EXPECT_EQ((*clicks_)[0][0].toInt(), 2);
    EXPECT_EQ((*clicks_)[0][1].toString(), QStringLiteral("btnGo"));
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::Idle);
    EXPECT_EQ(Drawn(GoButton(2)), kNormal);

    // A press on the rest of the row is the list's own.
    pressHandled_ = true;
    Mouse(QEvent::MouseButtonPress, GoButton(3) - QPoint(150, 0));
    EXPECT_FALSE(pressHandled_);
    Mouse(QEvent::MouseButtonRelease, GoButton(3) - QPoint(150, 0));
    EXPECT_EQ(clicks_->size(), 1);
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::Idle);
}

TEST_F(ListItemFrameworkTest, ARowIsDrawnWholeWhateverTheTemplatesMask)
{
    screen_->m_pItemCtrl->setMask(QRegion(0, 0, 100, 40));
    EXPECT_EQ(Drawn(GoButton(2)), kNormal);
}

TEST_F(ListItemFrameworkTest, ADragCancelsThePressAndEndsIdle)
{
    const QPoint start = GoButton(1);
    Mouse(QEvent::MouseButtonPress, start);
    for (int dy = 10; dy <= 60; dy += 10) {
        kinetic_->Advance(20);
        Mouse(QEvent::MouseMove, start - QPoint(0, dy));
    }
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::Scrolling);
    Mouse(QEvent::MouseButtonRelease, start - QPoint(0, 60));
    kinetic_->TickUntilIdle();
    EXPECT_EQ(clicks_->size(), 0);
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::Idle);
    EXPECT_EQ(controller_->Delegate()->PressedRow(), -1);
    EXPECT_GT(screen_->list->verticalScrollBar()->value(), 0);
}

TEST_F(ListItemFrameworkTest, DetachedButtonsNoLongerHearTheList)
{
    Mouse(QEvent::MouseButtonPress, GoButton(0));
    controller_->AttachButtons(buttons_);  // the second time: detached
    EXPECT_EQ(controller_->Delegate()->GetState(), cvnCItemDelegate::Idle);
    Mouse(QEvent::MouseButtonRelease, GoButton(0));
    pressHandled_ = true;
    Mouse(QEvent::MouseButtonPress, GoButton(1));
    Mouse(QEvent::MouseButtonRelease, GoButton(1));
    EXPECT_FALSE(pressHandled_);
    EXPECT_EQ(clicks_->size(), 0);
    // Attached again, they work as before.
    controller_->AttachButtons(buttons_);
    Mouse(QEvent::MouseButtonPress, GoButton(1));
    Mouse(QEvent::MouseButtonRelease, GoButton(1));
    EXPECT_EQ(clicks_->size(), 1);
}

TEST_F(ListItemFrameworkTest, ButtonsModelAndRows)
{
    cvnCItemCvnPushButtons buttons;
    EXPECT_TRUE(buttons.AddButton(QStringLiteral("btnGo"), screen_->m_pItemCtrl));
    EXPECT_FALSE(buttons.AddButton(QStringLiteral("btnGo"), screen_->m_pItemCtrl));
    EXPECT_FALSE(buttons.AddButton(QStringLiteral("btnMissing"), screen_->m_pItemCtrl));
    EXPECT_FALSE(buttons.SelectButton(QStringLiteral("txtName")));
    EXPECT_TRUE(buttons.SelectButton(QStringLiteral("btnGo")));
    EXPECT_EQ(buttons.CurrentButton(), screen_->go);

    cvnCListModel* model = controller_->Model();
    EXPECT_EQ(model->rowCount(), 25);
    EXPECT_EQ(model->flags(model->index(3, 0)), Qt::ItemFlags(Qt::ItemIsEnabled));
    EXPECT_FALSE(model->data(model->index(3, 0), Qt::DisplayRole).isValid());

    // A model of no rows paints none.
    screen_->rows = 0;
    controller_->Reset();
    QCoreApplication::processEvents();
    screen_->paintFills = 0;
    screen_->list->viewport()->grab();
    EXPECT_EQ(screen_->paintFills, 0);
    screen_->rows = 3;
    controller_->Reset();
    QCoreApplication::processEvents();
    screen_->paintFills = 0;
    screen_->list->viewport()->grab();
    EXPECT_EQ(screen_->paintFills, 3);
}

}  // namespace
}  // namespace cvnUICoreTesting
