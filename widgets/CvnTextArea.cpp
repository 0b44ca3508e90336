#include "CvnTextArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextFrame>
#include <algorithm>
#include <cstdlib>

#include "ControlsLanguage.h"
#include "CorvanaControls.h"

namespace {

constexpr int kHorizontalMask = 0x1F;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

void ScrollBy(QScrollBar* bar, int d)
{
    if (bar)
        bar->setValue(std::clamp(bar->value() + d, bar->minimum(), bar->maximum()));
}

}  // namespace

CvnTextArea::CvnTextArea(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    QPalette transparent = palette();
    transparent.setBrush(QPalette::Base, Qt::NoBrush);
    setPalette(transparent);
    setFrameShape(QFrame::NoFrame);
    if (QScrollBar* bar = verticalScrollBar())
        bar->setStyleSheet(CorvanaControls::GetVerticalScrollBarStyleSheet());
    if (QScrollBar* bar = horizontalScrollBar())
        bar->setStyleSheet(CorvanaControls::GetHorizontalScrollBarStyleSheet());
    EnableKinetic(true);
    if (QObject* sounds = CorvanaControls::GetSoundManager()) {
        connect(this, SIGNAL(clicked()), this, SLOT(onClicked()));
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
    }
}

bool CvnTextArea::alignHCenter() const
{
    return alignment() == kCentred;
}

void CvnTextArea::setAlignHCenter(bool center)
{
    applyAlignment(center ? kCentred : Qt::Alignment(Qt::AlignLeft));
}

void CvnTextArea::applyAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

void CvnTextArea::setPlainText(const QString& text)
{
    const Qt::Alignment kept = alignment();
    QTextEdit::setPlainText(text);
    applyAlignment(kept);
}

void CvnTextArea::setHtml(const QString& text)
{
    const Qt::Alignment kept = alignment();
    QTextEdit::setHtml(text);
    if ((kept & kHorizontalMask) != Qt::AlignLeft || m_alignVCenter)
        applyAlignment(kept);
}

void CvnTextArea::centerVertically(bool force)
{
    if (!m_alignVCenter && !force)
        return;
    const int docHeight = static_cast<int>(document()->size().height());
    if (docHeight == 0)
        return;
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (m_alignVCenter) {
        const int content = docHeight - static_cast<int>(format.topMargin());
        const int h = height();
        format.setTopMargin(h > content ? (h - content) / 2 : 0);
        format.setBorder(1.0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    } else {
        format = QTextFrameFormat();
    }
    root->setFrameFormat(format);
}

void CvnTextArea::setFont(const QFont& font)
{
    QTextEdit::setFont(CorvanaControls::FontForCurrentLanguage(font));
}

int CvnTextArea::fontPixelSize() const
{
    return font().pixelSize();
}

void CvnTextArea::setFontPixelSize(int pixelSize)
{
    QFont sized = font();
    sized.setFamily(QApplication::font().family());
    sized.setPixelSize(pixelSize);
    // Qt 4's value 128 of the style strategy, as for the text box.
    sized.setStyleStrategy(QFont::PreferAntialias);
    setFont(sized);
}

void CvnTextArea::onClicked()
{
    emit clicked(objectName());
}

void CvnTextArea::onScrollPage(int nPageCount)
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + nPageCount * bar->pageStep(), bar->minimum(), bar->maximum()));
}

void CvnTextArea::mousePressEvent(QMouseEvent* event)
{
    m_position = event->position().toPoint();
    OnMousePressed(event);
    if (m_standardMouse)
        QTextEdit::mousePressEvent(event);
}

void CvnTextArea::mouseReleaseEvent(QMouseEvent* event)
{
    OnMouseReleased(event);
    if (m_standardMouse)
        QTextEdit::mouseReleaseEvent(event);
    // After a drag the position is the kinetic one, so this is a tap test only.
    const QPoint at = event->position().toPoint();
    if (std::abs(m_position.x() - at.x()) <= kTapTolerance && std::abs(m_position.y() - at.y()) <= kTapTolerance)
        emit clicked();
}

void CvnTextArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_standardMouse)
        QTextEdit::mouseDoubleClickEvent(event);
}

void CvnTextArea::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMoved(event);
    if (m_standardMouse)
        QTextEdit::mouseMoveEvent(event);
}

void CvnTextArea::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    centerVertically(false);
}

QPoint CvnTextArea::KineticCurrentPosition() const
{
    return m_position;
}

void CvnTextArea::KineticClick(const QPoint&)
{
}

void CvnTextArea::KineticStart(const QPoint& position)
{
    m_position = position;
}

bool CvnTextArea::KineticScroll(const QPoint& position)
{
    const QPoint d = position - m_position;
    m_position = position;
    ScrollBy(verticalScrollBar(), d.y());
    ScrollBy(horizontalScrollBar(), d.x());
    return true;
}

void CvnTextArea::KineticStop(const QPoint& position)
{
    m_position = position;
}
