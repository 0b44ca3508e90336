#include "ProgressScreenEx.h"

#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "UIFlowMngr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Message-box answers and button codes of the two questions.
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 4;
constexpr unsigned short kAbortQuestionButtons = 8195;
constexpr unsigned short kNextTestButtons = 12;
// How often the wait for the answer looks whether the box has gone without one.
constexpr int kAnswerPollMs = 20;

}  // namespace

ProgressScreenEx::ProgressScreenEx(QWidget* parent) : ProgressScreen(parent, parent)
{
    SetLayoutName(QStringLiteral("ProgressScreen"));
}

ProgressScreenEx::~ProgressScreenEx() = default;

void ProgressScreenEx::SetHeadline(const QString& headline)
{
    m_headline = headline;
    if (IsLayoutLoaded()) {
        if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtPleaseWait")))
            box->setContent(headline);
    }
}

void ProgressScreenEx::ApplyState()
{
    ProgressScreen::ApplyState();
    if (!IsLayoutLoaded())
        return;
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtPleaseWait")))
        box->setContent(m_headline);
}

void ProgressScreenEx::OnTapOutside()
{
    ExecMessageBoxFlow(tr("Are you sure you want to abort operation?"), QString(), kAbortQuestionButtons, this,
                       "1OnClickOutside(int)", QVariant(), 0);
}

void ProgressScreenEx::OnClickOutside(int answer)
{
    if (answer == kAnswerOk)
        Abort();
}

void ProgressScreenEx::OnTestCompleted(int answer)
{
    m_answered = true;
    if (answer != kAnswerYes)
        Abort();
}

void ProgressScreenEx::Abort()
{
    m_aborted = true;
    hide();
}

bool ProgressScreenEx::AskNextTest(bool ask, const QString& completedTest)
{
    if (m_aborted || !isVisible())
        return true;
    if (!ask)
        return false;
    m_answered = false;
    const QPointer<UIFlowMngr> flow =
        ExecMessageBoxFlow(tr("%1 completed!<br>Would you like to start the next test?").arg(completedTest),
                           tr("UGDS Test"), kNextTestButtons, this, "1OnTestCompleted(int)", QVariant(), 0);
    if (flow == nullptr) {
        // Nobody can answer: going on unasked would not be what the user chose.
        Abort();
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_answered || flow == nullptr || !flow->isVisible())
            loop.quit();
    });
    poll.start(kAnswerPollMs);
    while (!m_answered && flow != nullptr && flow->isVisible())
        loop.exec();
    poll.stop();
    // An answer handed over as the box closed.
    QCoreApplication::processEvents();
    if (!m_answered)
        Abort();
    return m_aborted;
}
