// The month calendar for the touch screen: a title row (previous-month picture button, month
// and year, next-month button) over a standard calendar grid without its own navigation bar.
// The grid's date settings are the calendar's properties; the title follows the month shown.
#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QPixmap>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class CvnPushButton;
class CvnTextBox;

// The calendar's widgets, as a layout would build them.
class cvnCalendarUI {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    CvnPushButton* btnPrevMonth = nullptr;
    CvnTextBox* MonthDisplay = nullptr;
    CvnPushButton* btnNextMonth = nullptr;
    QCalendarWidget* calendarWidget = nullptr;

    void setupUi(QWidget* calendar);
    void retranslateUi(QWidget* calendar);
};

class cvnCalendarWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QDate selectedDate READ selectedDate WRITE setSelectedDate)
    Q_PROPERTY(QDate minimumDate READ minimumDate WRITE setMinimumDate)
    Q_PROPERTY(QDate maximumDate READ maximumDate WRITE setMaximumDate)
    Q_PROPERTY(Qt::DayOfWeek firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek)
    Q_PROPERTY(QCalendarWidget::HorizontalHeaderFormat horizontalHeaderFormat READ horizontalHeaderFormat WRITE
                   setHorizontalHeaderFormat)
    Q_PROPERTY(QCalendarWidget::VerticalHeaderFormat verticalHeaderFormat READ verticalHeaderFormat WRITE
                   setVerticalHeaderFormat)
    Q_PROPERTY(bool dateEditEnabled READ dateEditEnabled WRITE setDateEditEnabled)
    Q_PROPERTY(QPixmap prevMonthNormal READ prevMonthNormal WRITE setPrevMonthNormal)
    Q_PROPERTY(QPixmap prevMonthPressed READ prevMonthPressed WRITE setPrevMonthPressed)
    Q_PROPERTY(QPixmap prevMonthFocused READ prevMonthFocused WRITE setPrevMonthFocused)
    Q_PROPERTY(QPixmap prevMonthDisabled READ prevMonthDisabled WRITE setPrevMonthDisabled)
    Q_PROPERTY(QPixmap nextMonthNormal READ nextMonthNormal WRITE setNextMonthNormal)
    Q_PROPERTY(QPixmap nextMonthPressed READ nextMonthPressed WRITE setNextMonthPressed)
    Q_PROPERTY(QPixmap nextMonthFocused READ nextMonthFocused WRITE setNextMonthFocused)
    Q_PROPERTY(QPixmap nextMonthDisabled READ nextMonthDisabled WRITE setNextMonthDisabled)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit cvnCalendarWidget(QWidget* parent = nullptr);
    ~cvnCalendarWidget() override;

    QDate selectedDate() const;
    void setSelectedDate(const QDate& date);
    QDate minimumDate() const;
    void setMinimumDate(const QDate& date);
    QDate maximumDate() const;
    void setMaximumDate(const QDate& date);
    Qt::DayOfWeek firstDayOfWeek() const;
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    QCalendarWidget::HorizontalHeaderFormat horizontalHeaderFormat() const;
    void setHorizontalHeaderFormat(QCalendarWidget::HorizontalHeaderFormat format);
    QCalendarWidget::VerticalHeaderFormat verticalHeaderFormat() const;
    void setVerticalHeaderFormat(QCalendarWidget::VerticalHeaderFormat format);
    bool dateEditEnabled() const;
    void setDateEditEnabled(bool enabled);

    const QPixmap& prevMonthNormal() const;
    void setPrevMonthNormal(const QPixmap& image);
    const QPixmap& prevMonthPressed() const;
    void setPrevMonthPressed(const QPixmap& image);
    const QPixmap& prevMonthFocused() const;
    void setPrevMonthFocused(const QPixmap& image);
    const QPixmap& prevMonthDisabled() const;
    void setPrevMonthDisabled(const QPixmap& image);
    const QPixmap& nextMonthNormal() const;
    void setNextMonthNormal(const QPixmap& image);
    const QPixmap& nextMonthPressed() const;
    void setNextMonthPressed(const QPixmap& image);
    const QPixmap& nextMonthFocused() const;
    void setNextMonthFocused(const QPixmap& image);
    const QPixmap& nextMonthDisabled() const;
    void setNextMonthDisabled(const QPixmap& image);

    // The widget's and the grid's font.
    void setFont(const QFont& font);
    int fontPixelSize() const;
    // Without antialiasing, as the device draws its text.
    void setFontPixelSize(int pixelSize);

signals:
    void currentPageChanged(int year, int month);
    void selectionChanged();
    void clicked(const QString& strObjName);

protected slots:
    void onMonthChanged(int year, int month);
    void onClicked();
    void onPrevMonth();
    void onNextMonth();

private:
    cvnCalendarUI m_ui;
};
