#include "ProgressScreen.h"

#include "CvnTextBox.h"

#include <QProgressBar>

ProgressScreen::ProgressScreen(void* context, QWidget* parent) : CvnPopupHandler(parent), m_context(context) {}

ProgressScreen::~ProgressScreen() = default;

void ProgressScreen::SetText(const QString& text)
{
    m_text = text;
    if (IsLayoutLoaded())
        setTextInternal(text);
}

void ProgressScreen::OnTapOutside()
{
    // The operation goes on; only its own end closes the pop-up.
}

void ProgressScreen::OnLayoutLoaded()
{
    CvnPopupHandler::OnLayoutLoaded();
    if (IsLayoutLoaded())
        ApplyState();
}

void ProgressScreen::ApplyState()
{
    if (!IsLayoutLoaded())
        return;
    setTextInternal(m_text);
    setProgressInternal(m_progress);
}

void ProgressScreen::OnProgressChange(int value)
{
    m_progress = value;
    if (IsLayoutLoaded())
        setProgressInternal(value);
    // The operation feeding the signal runs on this thread and does not return to the event
    // loop in between.
    if (sender() != nullptr && isVisible())
        repaint();
}

void ProgressScreen::setProgressInternal(int value)
{
    if (auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar")))
        bar->setValue(value);
}

void ProgressScreen::setTextInternal(const QString& text)
{
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtProgressText")))
        box->setContent(text);
}
