#include "cvnCalendarWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

namespace {

constexpr int kTitlePixelSize = 18;

CvnPushButton* MonthButton(QWidget* calendar, const char* name, const QString& image)
{
    auto* button = new CvnPushButton(calendar);
    button->setObjectName(QString::fromLatin1(name));
    button->setNormal(QPixmap(image + QStringLiteral(".mif")));
    button->setPressed(QPixmap(image + QStringLiteral("_h.mif")));
    button->setFocused(QPixmap(image + QStringLiteral("_f.mif")));
    button->setDisabled(QPixmap(image + QStringLiteral(".mif")));
    return button;
}

}  // namespace

void cvnCalendarUI::setupUi(QWidget* calendar)
{
    if (calendar->objectName().isEmpty())
        calendar->setObjectName(QStringLiteral("cvnCalendarUI"));
    calendar->resize(231, 191);
    verticalLayout = new QVBoxLayout(calendar);
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(3);
    horizontalLayout->setContentsMargins(3, 3, 3, -1);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    btnPrevMonth = MonthButton(calendar, "btnPrevMonth", QStringLiteral(":/Buttons/b_KB_MoveLeft"));
    horizontalLayout->addWidget(btnPrevMonth);

    MonthDisplay = new CvnTextBox(calendar);
    MonthDisplay->setObjectName(QStringLiteral("MonthDisplay"));
    QPalette palette;
    palette.setBrush(QPalette::Active, QPalette::WindowText, QColor(0, 0, 0, 255));
    palette.setBrush(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 0, 255));
    // Disabled, the title is not shown.
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 0));
    MonthDisplay->setPalette(palette);
    MonthDisplay->setAlignment(Qt::AlignCenter);
    MonthDisplay->setFontPixelSize(kTitlePixelSize);
    horizontalLayout->addWidget(MonthDisplay);

    btnNextMonth = MonthButton(calendar, "btnNextMonth", QStringLiteral(":/Buttons/b_KB_MoveRight"));
    horizontalLayout->addWidget(btnNextMonth);
    verticalLayout->addLayout(horizontalLayout);

    calendarWidget = new QCalendarWidget(calendar);
    calendarWidget->setObjectName(QStringLiteral("calendarWidget"));
    calendarWidget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarWidget->setNavigationBarVisible(false);
    verticalLayout->addWidget(calendarWidget);

    retranslateUi(calendar);
    QMetaObject::connectSlotsByName(calendar);
}

void cvnCalendarUI::retranslateUi(QWidget* calendar)
{
    calendar->setWindowTitle(QCoreApplication::translate("cvnCalendarUI", "Corvana Calendar"));
}

cvnCalendarWidget::cvnCalendarWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    QCalendarWidget* grid = m_ui.calendarWidget;
    if (QObject* manager = CorvanaControls::GetSoundManager()) {
        connect(grid, &QCalendarWidget::selectionChanged, this, &cvnCalendarWidget::onClicked);
        connect(this, SIGNAL(clicked(QString)), manager, SLOT(onPlayWidgetSound(QString)));
    }
    connect(grid, &QCalendarWidget::selectionChanged, this, &cvnCalendarWidget::selectionChanged);
    connect(grid, &QCalendarWidget::currentPageChanged, this, &cvnCalendarWidget::currentPageChanged);
    connect(grid, &QCalendarWidget::currentPageChanged, this, &cvnCalendarWidget::onMonthChanged);
    connect(m_ui.btnPrevMonth, qOverload<bool>(&QAbstractButton::clicked), this, &cvnCalendarWidget::onPrevMonth);
    connect(m_ui.btnNextMonth, qOverload<bool>(&QAbstractButton::clicked), this, &cvnCalendarWidget::onNextMonth);
    const QDate selected = grid->selectedDate();
    onMonthChanged(selected.year(), selected.month());
}

cvnCalendarWidget::~cvnCalendarWidget() = default;

QDate cvnCalendarWidget::selectedDate() const
{
    return m_ui.calendarWidget->selectedDate();
}

void cvnCalendarWidget::setSelectedDate(const QDate& date)
{
    m_ui.calendarWidget->setSelectedDate(date);
}

QDate cvnCalendarWidget::minimumDate() const
{
    return m_ui.calendarWidget->minimumDate();
}

void cvnCalendarWidget::setMinimumDate(const QDate& date)
{
    m_ui.calendarWidget->setMinimumDate(date);
}

QDate cvnCalendarWidget::maximumDate() const
{
    return m_ui.calendarWidget->maximumDate();
}

void cvnCalendarWidget::setMaximumDate(const QDate& date)
{
    m_ui.calendarWidget->setMaximumDate(date);
}

Qt::DayOfWeek cvnCalendarWidget::firstDayOfWeek() const
{
    return m_ui.calendarWidget->firstDayOfWeek();
}

void cvnCalendarWidget::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    m_ui.calendarWidget->setFirstDayOfWeek(day);
}

QCalendarWidget::HorizontalHeaderFormat cvnCalendarWidget::horizontalHeaderFormat() const
{
    return m_ui.calendarWidget->horizontalHeaderFormat();
}

void cvnCalendarWidget::setHorizontalHeaderFormat(QCalendarWidget::HorizontalHeaderFormat format)
{
    m_ui.calendarWidget->setHorizontalHeaderFormat(format);
}

QCalendarWidget::VerticalHeaderFormat cvnCalendarWidget::verticalHeaderFormat() const
{
    return m_ui.calendarWidget->verticalHeaderFormat();
}

void cvnCalendarWidget::setVerticalHeaderFormat(QCalendarWidget::VerticalHeaderFormat format)
{
    m_ui.calendarWidget->setVerticalHeaderFormat(format);
}

bool cvnCalendarWidget::dateEditEnabled() const
{
    return m_ui.calendarWidget->isDateEditEnabled();
}

void cvnCalendarWidget::setDateEditEnabled(bool enabled)
{
    m_ui.calendarWidget->setDateEditEnabled(enabled);
}

const QPixmap& cvnCalendarWidget::prevMonthNormal() const
{
    return m_ui.btnPrevMonth->normal();
}

void cvnCalendarWidget::setPrevMonthNormal(const QPixmap& image)
{
    m_ui.btnPrevMonth->setNormal(image);
}

const QPixmap& cvnCalendarWidget::prevMonthPressed() const
{
    return m_ui.btnPrevMonth->pressed();
}

void cvnCalendarWidget::setPrevMonthPressed(const QPixmap& image)
{
    m_ui.btnPrevMonth->setPressed(image);
}

const QPixmap& cvnCalendarWidget::prevMonthFocused() const
{
    return m_ui.btnPrevMonth->focused();
}

void cvnCalendarWidget::setPrevMonthFocused(const QPixmap& image)
{
    m_ui.btnPrevMonth->setFocused(image);
}

const QPixmap& cvnCalendarWidget::prevMonthDisabled() const
{
    return m_ui.btnPrevMonth->disabled();
}

void cvnCalendarWidget::setPrevMonthDisabled(const QPixmap& image)
{
    m_ui.btnPrevMonth->setDisabled(image);
}

const QPixmap& cvnCalendarWidget::nextMonthNormal() const
{
    return m_ui.btnNextMonth->normal();
}

void cvnCalendarWidget::setNextMonthNormal(const QPixmap& image)
{
    m_ui.btnNextMonth->setNormal(image);
}

const QPixmap& cvnCalendarWidget::nextMonthPressed() const
{
    return m_ui.btnNextMonth->pressed();
}

void cvnCalendarWidget::setNextMonthPressed(const QPixmap& image)
{
    m_ui.btnNextMonth->setPressed(image);
}

const QPixmap& cvnCalendarWidget::nextMonthFocused() const
{
    return m_ui.btnNextMonth->focused();
}

void cvnCalendarWidget::setNextMonthFocused(const QPixmap& image)
{
    m_ui.btnNextMonth->setFocused(image);
}

const QPixmap& cvnCalendarWidget::nextMonthDisabled() const
{
    return m_ui.btnNextMonth->disabled();
}

void cvnCalendarWidget::setNextMonthDisabled(const QPixmap& image)
{
    m_ui.btnNextMonth->setDisabled(image);
}

void cvnCalendarWidget::setFont(const QFont& font)
{
    QWidget::setFont(font);
    m_ui.calendarWidget->setFont(font);
}

int cvnCalendarWidget::fontPixelSize() const
{
    return font().pixelSize();
}

void cvnCalendarWidget::setFontPixelSize(int pixelSize)
{
    QFont sized = font();
    sized.setPixelSize(pixelSize);
    sized.setStyleStrategy(QFont::NoAntialias);
    setFont(sized);
}

void cvnCalendarWidget::onMonthChanged(int year, int month)
{
    m_ui.MonthDisplay->setContent(
        QStringLiteral("%1, %2").arg(locale().standaloneMonthName(month, QLocale::LongFormat)).arg(year));
}

void cvnCalendarWidget::onClicked()
{
    emit clicked(objectName());
}

void cvnCalendarWidget::onPrevMonth()
{
    m_ui.calendarWidget->setSelectedDate(m_ui.calendarWidget->selectedDate().addMonths(-1));
}

void cvnCalendarWidget::onNextMonth()
{
    m_ui.calendarWidget->setSelectedDate(m_ui.calendarWidget->selectedDate().addMonths(1));
}
