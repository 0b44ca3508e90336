#include "CalcPosScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnAnimationCtrl.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ProductConfig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

namespace {

constexpr int kFullAveragingSeconds = 120;
constexpr int kShortAveragingSeconds = 60;
// Warning icon, keyboard-style OK.
constexpr unsigned short kFailureButtons = 4112;

int g_averagingSeconds = kFullAveragingSeconds;

template <typename T>
T* Child(const QWidget* screen, const char* name)
{
    return screen->findChild<T*>(QLatin1String(name));
}

}  // namespace

int CalcPosScreen::AveragingSeconds()
{
    return g_averagingSeconds;
}

void CalcPosScreen::SetAveragingSecondsForTest(int seconds)
{
    g_averagingSeconds = seconds;
}

CalcPosScreen::CalcPosScreen(QWidget* parent) : CvnPopupHandler(parent)
{
    // On model kind 0 only the first averaging of a run gets the full time.
    m_countdown = g_averagingSeconds;
    g_averagingSeconds = ProductConfig::GetModelKind() != 0 ? kFullAveragingSeconds : kShortAveragingSeconds;
    m_timer = GetUiClock().CreateTimer([this] { OnSecond(); });
    setObjectName(QStringLiteral("CalcPosScreen"));
    LoadLayout();
    setAttribute(Qt::WA_DeleteOnClose);
    QCoreApplication::instance()->installEventFilter(this);
}

CalcPosScreen::~CalcPosScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

int CalcPosScreen::WordIndent() const
{
    return property("wordIndent").toInt();
}

void CalcPosScreen::OnLayoutLoaded()
{
    CvnPopupHandler::OnLayoutLoaded();
    if (auto* type = Child<CvnTextBox>(this, "coordType"))
        type->hide();
    if (auto* wait = Child<CvnTextBox>(this, "txtWait"))
        wait->adjustSize();
    LayoutCountdown();
    for (const char* name : {"btnClose", "btnDone"}) {
        if (auto* button = Child<CvnPushButton>(this, name))
            connect(button, &QAbstractButton::clicked, this, &QWidget::close);
    }
    if (auto* done = Child<CvnPushButton>(this, "btnDone"))
        done->hide();
    if (auto* comment = Child<CvnTextBox>(this, "commentBox")) {
        QFont font = comment->font();
        font.setFamily(QApplication::font().family());
        font.setStyleStrategy(QFont::PreferAntialias);
        comment->setFont(font);
        comment->show();
    }
    if (auto* label = Child<CvnTextBox>(this, "txtAccuracyLabel"))
        label->adjustSize();
    m_timer->Start(1000);
    if (auto* animation = Child<CvnAnimationCtrl>(this, "pAnimationCtrl"))
        animation->Start();
}

void CalcPosScreen::LayoutCountdown()
{
    auto* wait = Child<CvnTextBox>(this, "txtWait");
    auto* time = Child<CvnTextBox>(this, "txtTime");
    auto* unit = Child<CvnTextBox>(this, "txtTimeUnit");
    if (wait == nullptr || time == nullptr || unit == nullptr)
        return;
    const int indent = WordIndent();
    time->setContent(QString::number(m_countdown));
    time->adjustSize();
    time->move(wait->geometry().right() + 1 + indent, time->y());
    unit->adjustSize();
    unit->move(time->geometry().right() + 1 + indent, unit->y());
}

void CalcPosScreen::OnSecond()
{
    if (m_countdown-- == 1) {
        m_timer->Stop();
        ExecMessageBoxFlow(tr("Averaging failure.<br>Please try again"), tr("Failed"), kFailureButtons, nullptr,
                           nullptr, QVariant(), 0);
        close();
        return;
    }
    LayoutCountdown();
}

void CalcPosScreen::UpdateDisplay(const std::shared_ptr<UserDataObjects::CPositionInfo>& position,
                                  const QString& accuracy, int status)
{
    if (m_isDone)
        return;
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    const int indent = WordIndent();
    auto* comment = Child<CvnTextBox>(this, "commentBox");
    if (comment != nullptr)
        comment->setContent(QString());
    QString shownAccuracy;
    bool showPosition = false;
    switch (status) {
    case 0:
        if (comment != nullptr)
            comment->hide();
        if (auto* animation = Child<CvnAnimationCtrl>(this, "pAnimationCtrl"))
            animation->setLooped(false);
        m_timer->Stop();
        if (auto* done = Child<CvnPushButton>(this, "btnDone")) {
            done->show();
            if (CorvanaControls::IsKeypadNavigation())
                done->setFocus();
        }
        for (const char* name : {"txtWait", "txtTime", "txtTimeUnit"}) {
            if (auto* box = Child<CvnTextBox>(this, name))
                box->hide();
        }
        m_isDone = true;
        shownAccuracy = accuracy;
        showPosition = true;
        break;
    case 1:
        shownAccuracy = accuracy;
        showPosition = true;
        break;
    case 2:
    case 3:
        if (comment != nullptr) {
            comment->setPalette(palette);
            comment->setContent(status == 2 ? tr("Moving.<br>Please keep motionless") : tr("Poor signal"));
        }
        break;
    default:
        break;
    }
    if (showPosition && position) {
        QString system, datum, names[3], values[3];
        position->FormatForDisplay(system, datum, names[0], names[1], names[2], values[0], values[1], values[2], true);
        if (auto* type = Child<CvnTextBox>(this, "coordType")) {
            type->setContent(system);
            type->show();
        }
        for (int i = 0; i < 3; ++i) {
            const QByteArray suffix = QByteArray::number(i + 1);
            if (auto* name = Child<CvnTextBox>(this, ("txtFieldName" + suffix).constData())) {
                name->setPalette(palette);
                name->setContent(names[i]);
            }
            if (auto* value = Child<CvnTextBox>(this, ("txtData" + suffix).constData())) {
                value->setPalette(palette);
                value->setContent(values[i]);
            }
        }
    }
    auto* label = Child<CvnTextBox>(this, "txtAccuracyLabel");
    auto* value = Child<CvnTextBox>(this, "txtAccuracy");
    if (label != nullptr && value != nullptr) {
        value->setContent(shownAccuracy);
        value->adjustSize();
        value->move(label->geometry().right() + 1 + indent, value->y());
    }
}

bool CalcPosScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!CorvanaControls::IsKeypadNavigation() || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return CvnPopupHandler::eventFilter(watched, event);
    auto* done = Child<CvnPushButton>(this, "btnDone");
    if (done == nullptr)
        return true;
    auto* key = static_cast<QKeyEvent*>(event);
    // The actions run on the release.
    if (type != QEvent::KeyRelease || key->isAutoRepeat())
        return true;
    if (!done->isHidden()) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Escape) {
            QWidget* parent = parentWidget();
            done->click();
            if (parent != nullptr)
                parent->setFocus();
        }
    } else if (key->key() == Qt::Key_Escape) {
        close();
    }
    return true;
}
