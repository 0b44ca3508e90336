// Rows of a virtual list drawn from one template widget: the owning screen fills the template
// with a row's data, the delegate renders it into one reused picture and draws that at the
// row's place, so that no widget exists per row. A press on a button of the row draws it
// pressed and its release reports (row, button name); a scroll that starts meanwhile cancels
// the click.
#pragma once

#include <QAbstractItemDelegate>
#include <QMetaObject>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionViewItem>

class CvnVirtualList;
class QMouseEvent;
class cvnCItemClickableButtonsI;

// The owning screen's side: the template row widget and the filling of it.
class cvnCItemCtrlProvider {
public:
    // Fill flags: the row is about to be painted, or filled to find the button under a press.
    static constexpr int kFillForPaint = 3;
    static constexpr int kFillForHitTest = 2;

    virtual ~cvnCItemCtrlProvider() = default;
    virtual QWidget* TemplateWidget() const = 0;
    virtual void FillWidget(const QModelIndex& index, QWidget* widget, const QStyleOptionViewItem& option,
                            int flags) = 0;
};

// The same over the screen's row widget class T: the screen sets m_pItemCtrl (made once,
// kept hidden) and fills it in FillItemCtrl.
template <class T>
class cvnCItemCtrlProviderT : public cvnCItemCtrlProvider {
public:
    virtual void FillItemCtrl(const QModelIndex& index, T* widget, const QStyleOptionViewItem& option, int flags) = 0;

    QWidget* TemplateWidget() const override { return m_pItemCtrl; }
    void FillWidget(const QModelIndex& index, QWidget* widget, const QStyleOptionViewItem& option, int flags) override
    {
        FillItemCtrl(index, static_cast<T*>(widget), option, flags);
    }

    T* m_pItemCtrl = nullptr;
};

class cvnCItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    enum State { Idle = 0, ButtonPressed = 1, Scrolling = 2 };

    // The list is also the delegate's parent.
    cvnCItemDelegate(cvnCItemCtrlProvider* provider, CvnVirtualList* list);
    ~cvnCItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The first call attaches the buttons and listens to the list's presses; the second
    // detaches them, and the list's presses no longer reach the delegate.
    void AttachButtons(cvnCItemClickableButtonsI* buttons);
    // For keypad use: -1 idle, another row pressed.
    void SetPressedRow(int row);

    int GetState() const { return m_state; }
    int PressedRow() const { return m_pressedRow; }

public slots:
    void ListMouseButtonPress(QMouseEvent* event, bool& handled);
    void ListMouseButtonRelease(QMouseEvent* event, bool& handled);
    void ListStartKineticScroll();
    void ListStopKineticScroll();

private:
    void RepaintRow(int row);

    int m_state = Idle;
    int m_pressedRow = -1;
    QPointer<QWidget> m_templateWidget;
    cvnCItemCtrlProvider* m_provider;
    QPointer<CvnVirtualList> m_list;
    QPointer<cvnCItemClickableButtonsI> m_buttons;
    QList<QMetaObject::Connection> m_connections;
    mutable QPixmap m_rowPicture;
};
