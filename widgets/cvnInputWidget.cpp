#include "cvnInputWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "CorvanaControls.h"
#include "CvnIcon.h"

namespace {

const char kAdjustUpOff[] = ":/Buttons/b_KB_AdjustUp_off.mif";
const char kAdjustUpOn[] = ":/Buttons/b_KB_AdjustUp_on.mif";
const char kAdjustDownOff[] = ":/Buttons/b_KB_AdjustDown_off.mif";
const char kAdjustDownOn[] = ":/Buttons/b_KB_AdjustDown_on.mif";

// The field draws its own block cursor: the line edit's thin one is made invisible and kept
// from blinking over a selection.
class InputFieldStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_BlinkCursorWhenTextSelected)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool isSign(InputType type)
{
    return type == cvnInputWidget::NORTHING_SIGN || type == cvnInputWidget::EASTING_SIGN;
}

}  // namespace

cvnInputWidget::cvnInputWidget(QWidget* parent) : QLineEdit(parent)
{
    CorvanaControls::RegisterCoordinateTypes();
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The line edit's own text and selection are drawn invisibly; paintEvent draws them.
    m_savedPalette = palette();
    QPalette hidden = palette();
    hidden.setColor(QPalette::WindowText, QColor(0, 0, 0, 0));
    hidden.setColor(QPalette::Text, QColor(0, 0, 0, 0));
    hidden.setBrush(QPalette::Highlight, Qt::NoBrush);
    hidden.setBrush(QPalette::HighlightedText, hidden.brush(QPalette::Text));
    setPalette(hidden);

    m_lastCursorPos = cursorPosition();
    connect(this, &QLineEdit::cursorPositionChanged, this, &cvnInputWidget::udpateLastCursorPos);
    connect(this, &cvnInputWidget::clicked, this, &cvnInputWidget::startEditing);

    auto* fieldStyle = new InputFieldStyle;
    fieldStyle->setParent(this);
    setStyle(fieldStyle);

    if (CorvanaControls::IsKeypadNavigation()) {
        m_showUnderline = false;
        setReadOnly(true);
        QWidget* host = parent && parent->parentWidget() ? parent->parentWidget() : this;
        m_adjustUp = new CvnIcon(host);
        m_adjustDown = new CvnIcon(host);
        setIconImage(m_adjustUp, kAdjustUpOff);
        setIconImage(m_adjustDown, kAdjustDownOff);
        m_adjustUp->setGeometry(QRect(QPoint(0, 140), m_adjustUp->image().size()));
        m_adjustDown->setGeometry(QRect(QPoint(0, 160), m_adjustDown->image().size()));
        for (CvnIcon* icon : {m_adjustUp.data(), m_adjustDown.data()}) {
            icon->hide();
            icon->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
}

cvnInputWidget::~cvnInputWidget()
{
    for (CvnIcon* icon : {m_adjustUp.data(), m_adjustDown.data()}) {
        if (icon && icon->parent() != this)
            delete icon;
    }
}

void cvnInputWidget::setIconImage(CvnIcon* icon, const char* path)
{
    if (icon)
        icon->setImage(QPixmap(QString::fromLatin1(path)));
}

void cvnInputWidget::setNormalImage(const QString& path)
{
    m_normalImage = path;
    setImages();
}

void cvnInputWidget::setFocusedImage(const QString& path)
{
    m_focusedImage = path;
    setImages();
}

void cvnInputWidget::setSSAlignment(Qt::Alignment alignment)
{
    m_ssAlignment = alignment;
    update();
}

void cvnInputWidget::setImages()
{
    static const QString kTransparent =
        QStringLiteral("\n{ \n\tborder-style: none;\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n");
    QString sheet;
    if (!m_focusedImage.isEmpty() && QFile::exists(m_focusedImage))
        sheet = QStringLiteral("QLineEdit:focus \n{ \n  border-image: url(%1);\nborder-width: 10;\n}\n").arg(m_focusedImage);
    else
        sheet = QStringLiteral("QLineEdit:focus") + kTransparent;
    // No semicolon after the last rule: Qt cannot parse a sheet that opens with the focus
    // state and ends in one, and drops the whole sheet, pictures and all.
    if (!m_normalImage.isEmpty() && QFile::exists(m_normalImage))
        sheet += QStringLiteral("QLineEdit\n{\n   border-image: url(%1);\nborder-width: 10;\n}\n").arg(m_normalImage);
    else
        sheet += QStringLiteral("QLineEdit") + kTransparent;
    setStyleSheet(sheet);
    m_styleSheet = sheet;
    emit styleSheetChanged(sheet);
}

void cvnInputWidget::startEditing()
{
    if (isReadOnly())
        return;
    m_editing = true;
    emit editModeChanged(true);
    emit editing(m_inputType, text(), inputMask(), m_superScript);
}

void cvnInputWidget::finishEditing()
{
    if (isReadOnly())
        return;
    m_editing = false;
    emit editModeChanged(false);
}

void cvnInputWidget::switchEdit(bool stop)
{
    if (stop) {
        setReadOnly(false);
        m_editing = false;
        m_showCursor = false;
        return;
    }
    if (isReadOnly())
        return;
    m_editing = !m_editing;
    m_showCursor = m_editing;
    if (m_editing)
        udpateLastCursorPos(cursorPosition(), cursorPosition());
}

bool cvnInputWidget::isModified() const
{
    return QLineEdit::isModified() || m_originalText != text();
}

void cvnInputWidget::keyInput(int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
    QCoreApplication::sendEvent(this, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
    QCoreApplication::sendEvent(this, &release);
}

void cvnInputWidget::keyInput(const QString& s)
{
    if (m_atomicContent) {
        setText(s);
        return;
    }
    if ((m_inputType == NORTHING || m_inputType == EASTING || m_inputType == NUMERIC) &&
        (s == tr("+") || s == tr("-"))) {
        setText(s + text());
        setUnderline(text());
        setCursorPosition(1);
        return;
    }
    if (!CorvanaControls::IsKeypadNavigation()) {
        del();
        insert(s);
        return;
    }
    if (text().isEmpty()) {
        setText(s);
        setUnderline(text());
        return;
    }
    const int p = m_lastCursorPos;
    const int g = m_leadingGap;
    if (g > p) {
        setText(QString(g - p, s.isEmpty() ? QChar() : s.at(0)) + text());
        setUnderline(text());
    } else if (p - g < text().length()) {
        QString replaced = text();
        replaced.replace(p - g, 1, s);
        setText(replaced);
        setUnderline(text());
    } else {
        del();
        insert(s);
    }
    setCursorPosition(p);
}

QString cvnInputWidget::maskCharacters() const
{
    const QString mask = inputMask();
    const int separator = mask.lastIndexOf(QLatin1Char(';'));
    return separator < 0 ? mask : mask.left(separator);
}

void cvnInputWidget::onArrowKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    CvnIcon* icon = key == Qt::Key_Up ? m_adjustUp.data() : m_adjustDown.data();
    if (event->type() == QEvent::KeyPress) {
        if (!event->isAutoRepeat() && icon) {
            setIconImage(icon, key == Qt::Key_Up ? kAdjustUpOn : kAdjustDownOn);
            icon->repaint();
        }
        return;
    }
    if (event->type() != QEvent::KeyRelease)
        return;

    const int d = key == Qt::Key_Up ? 1 : -1;
    const QString current = text();
    const QString mask = maskCharacters();
    const int index = m_lastCursorPos - m_leadingGap;
    const QChar c = index >= 0 && index < current.length() ? current.at(index) : QChar();
    const QChar m = m_lastCursorPos >= 0 && m_lastCursorPos < mask.length() ? mask.at(m_lastCursorPos) : QLatin1Char('9');
    const bool inGap = m_lastCursorPos < m_leadingGap;

    switch (m_inputType) {
    case ZONE:
        if (m_atomicContent)
            break;
        [[fallthrough]];
    case LAT_DEG:
    case LAT_MIN:
    case LAT_SEC:
    case LON_DEG:
    case LON_MIN:
    case LON_SEC:
    case NORTHING:
    case EASTING:
    case NUMERIC: {
        char16_t f = m == QLatin1Char('#') ? c.unicode() : static_cast<char16_t>(c.unicode() + d);
        if (m == QLatin1Char('#')) {
            f = f == u'-' ? u'+' : u'-';
        } else if (m == QLatin1Char('9') || m == QLatin1Char('0') || m_inputType == NUMERIC) {
            if (f < u'0')
                f = u'9';
            else if (f > u'9')
                f = u'0';
            if (inGap)
                f = u'0';
        } else if (m == QLatin1Char('A') || m == QLatin1Char('a')) {
            if (f < u'A')
                f = u'Z';
            else if (f > u'Z')
                f = u'A';
            if (inGap)
                f = u'A';
        }
        keyInput(QString(QChar(f)));
        break;
    }
    case NORTHING_SIGN:
        keyInput(c == QLatin1Char('N') ? QCoreApplication::translate("QObject", "S")
                                       : QCoreApplication::translate("QObject", "N"));
        break;
    case EASTING_SIGN:
        keyInput(c == QLatin1Char('E') ? QCoreApplication::translate("QObject", "W")
                                       : QCoreApplication::translate("QObject", "E"));
        break;
    default:
        break;
    }

    if (!event->isAutoRepeat() && icon) {
        setIconImage(icon, key == Qt::Key_Up ? kAdjustUpOff : kAdjustDownOff);
        icon->repaint();
    }
}

void cvnInputWidget::setUnderline(const QString& current)
{
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (keypad) {
        m_leadingGap = std::max(0, int(maskCharacters().length() - current.length()));
    } else {
        bool matches;
        if (current.length() < m_originalText.length()) {
            // A character deleted at the front leaves a gap there.
            if (cursorPosition() == 0 && m_lastCursorPos == 0)
                ++m_leadingGap;
            matches = m_originalText.startsWith(current);
        } else {
            matches = current.startsWith(m_originalText);
        }
        if (matches)
            m_leadingGap = 0;
    }

    m_underlineModes.clear();
    for (int i = 0; i < current.length(); ++i) {
        const bool same = i < m_originalText.length() && m_originalText.at(i) == current.at(i);
        m_underlineModes << (same ? NoChange : Changed);
    }
    for (int i = 0; i < m_leadingGap; ++i)
        m_underlineModes.prepend(Changed);
    // Deleted characters still show as changed positions.
    while (m_underlineModes.size() < m_originalText.length())
        m_underlineModes << Changed;

    int last = cursorPosition();
    if (!keypad) {
        const QString shown = displayText();
        for (int i = 0; i < std::min(int(shown.length()), cursorPosition()); ++i) {
            if (shown.at(i) == QLatin1Char(' '))
                --last;
        }
    }
    last = std::min(last, int(m_underlineModes.size()) - 1);
    if (last < 1)
        last = 0;
    m_lastCursorPos = last;

    if (m_showCursor && !m_atomicContent && last < m_underlineModes.size()) {
        m_underlineModes[last] = cursorPosition() == maxLength() ? Changed : Editing;
    }
    update();
}

void cvnInputWidget::udpateLastCursorPos(int oldPos, int newPos)
{
    m_lastCursorPos = newPos;
    setUnderline(text());
    const QString mask = maskCharacters();
    if (!mask.isEmpty() && oldPos >= 0 && newPos >= 0 && oldPos < mask.length() && newPos < mask.length() &&
        mask.at(oldPos) != mask.at(newPos))
        emit currentMaskChanged(mask.at(newPos));
}

void cvnInputWidget::AdjustFont()
{
    QFont adjusted = font();
    adjusted.setStretch(m_stretchFont);
    const int points = static_cast<int>(adjusted.pointSize() * m_scaleFontSize * 0.01);
    if (points > 0)
        adjusted.setPointSize(points);
    setFont(adjusted);
}

void cvnInputWidget::MoveArrowIcons(QRectF& r)
{
    if (!CorvanaControls::IsKeypadNavigation() || !m_adjustUp || !m_adjustDown)
        return;
    const int x = static_cast<int>((r.left() + r.right() - m_adjustUp->width()) * 0.5);
    const QPoint up(x, static_cast<int>(r.top() - m_adjustUp->height() - 2));
    const QPoint down(static_cast<int>((r.left() + r.right() - m_adjustDown->width()) * 0.5),
                      static_cast<int>(r.bottom() + 2));
    QWidget* host = m_adjustUp->parentWidget();
    m_adjustUp->move(host && host != this ? mapTo(host, up) : up);
    m_adjustDown->move(host && host != this ? mapTo(host, down) : down);
}

QColor cvnInputWidget::getUnderlineColor(UnderlineMode mode)
{
    switch (mode) {
    case Editing:
        return QColor(247, 220, 50, 200);
    case Changed:
        return QColor(251, 112, 0, 200);
    default:
        return QColor(16, 132, 0, 200);
    }
}

QSize cvnInputWidget::sizeHint() const
{
    return QSize(200, 60);
}

void cvnInputWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        update();
        m_pressed = true;
        event->accept();
        return;
    }
    event->ignore();
}

void cvnInputWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (rect().contains(event->position().toPoint())) {
            if (m_pressed) {
                m_pressed = false;
                event->accept();
                emit clicked();
                return;
            }
        } else {
            m_pressed = false;
        }
    }
    event->ignore();
}

void cvnInputWidget::mouseDoubleClickEvent(QMouseEvent*) {}

void cvnInputWidget::mouseMoveEvent(QMouseEvent*) {}

void cvnInputWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QColor ink = m_savedPalette.color(QPalette::WindowText);
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const int H = height();

    // The unit, small, in a corner.
    QRect ssBox;
    bool ssDrawn = false;
    if (!m_superScript.isEmpty()) {
        QFont ssFont = painter.font();
        const int p = ssFont.pointSize();
        const int l = m_superScript.at(0).isLetterOrNumber() ? 12 : p - 4;
        const int s = std::max(10, std::min(l, p - 4));
        ssFont.setPointSize(s);
        const QFontMetrics metrics(ssFont);
        ssBox = metrics.boundingRect(m_superScript);
        const int h = metrics.boundingRect(QStringLiteral("A")).height();
        int x = 0;
        if (m_ssAlignment & Qt::AlignLeft)
            x = s / 2;
        else if (m_ssAlignment & Qt::AlignRight)
            x = width() - ssBox.width() - s / 2;
        int y = 0;
        if (m_ssAlignment & Qt::AlignTop)
            y = std::min(int(h * 0.25), int(H * 0.125));
        else if (m_ssAlignment & Qt::AlignVCenter)
            y = static_cast<int>(H / 2 - s * 0.5);
        else if (m_ssAlignment & Qt::AlignBottom)
            y = H - std::min(int(h * 0.5), int(H * 0.125));
        ssBox.moveTopLeft(QPoint(x, y));
        if (!(isReadOnly() && m_superScript == tr("Zone"))) {
            painter.save();
            painter.setFont(ssFont);
            painter.setPen(ink);
            painter.drawText(ssBox, Qt::AlignCenter, m_superScript);
            painter.restore();
            ssDrawn = true;
        }
    }

    QFont dataFont = painter.font();
    dataFont.setBold(m_boldDataFont);
    painter.setFont(dataFont);
    const QFontMetrics metrics(dataFont);
    QString shown = text();
    if (isReadOnly() && shown.isEmpty())
        shown = QString(maskCharacters().length(), QLatin1Char('-'));
    QRect box = metrics.boundingRect(shown);
    const int dot = shown.indexOf(QLatin1Char('.'));
    if (dot >= 0 && shown.length() - dot - 1 > 6)
        box.setWidth(box.width() + metrics.horizontalAdvance(QLatin1Char('A')));

    const int g = m_leadingGap;
    if (alignment() & Qt::AlignRight) {
        if (ssDrawn && (m_ssAlignment & Qt::AlignRight)) {
            box.moveRight(ssBox.left() - 1);
            box.moveTop((H - box.height()) / 2);
        } else {
            box.moveCenter(rect().center());
        }
    } else {
        box.moveCenter(rect().center());
        if (keypad && !isReadOnly() && g >= 1)
            box.translate(g * metrics.horizontalAdvance(QLatin1Char('0')) / 2, 0);
    }
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);

    if (isReadOnly()) {
        if (m_adjustUp)
            m_adjustUp->hide();
        if (m_adjustDown)
            m_adjustDown->hide();
        return;
    }

    const int widthA = metrics.horizontalAdvance(QLatin1Char('A'));
    const int width0 = metrics.horizontalAdvance(QLatin1Char('0'));
    auto modeAt = [this](int i) { return i >= 0 && i < m_underlineModes.size() ? m_underlineModes.at(i) : NoChange; };
    auto underline = [&](qreal x0, qreal x1, int mode) {
        if (!m_showUnderline)
            return;
        QPen pen(getUnderlineColor(UnderlineMode(mode)), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawLine(QPointF(x0, box.bottom()), QPointF(x1, box.bottom()));
    };

    for (int k = 0; k < g; ++k) {
        const int right = box.left() - k * widthA;
        underline(right - widthA, right, modeAt(g - 1 - k));
    }
    const int gap = dataFont.pointSize() < 20 ? 1 : 0;
    for (int j = 0; j < shown.length(); ++j) {
        if (!shown.at(j).isLetterOrNumber())
            continue;
        const int start = box.left() + metrics.horizontalAdvance(shown.left(j));
        const int glyph = metrics.horizontalAdvance(shown.at(j)) - (j == shown.length() - 1 ? 0 : gap);
        underline(start, start + glyph, modeAt(g + j));
    }
    if (shown.isEmpty()) {
        const int top = box.top();
        box.setHeight(metrics.boundingRect(QLatin1Char('0')).height());
        box.moveTop(top - box.height() / 2);
        box.setWidth(box.width() + 1);
    }
    const int trailingStart = box.right() + 3;
    if (g + shown.length() < m_underlineModes.size())
        underline(trailingStart, trailingStart + width0, modeAt(g + shown.length()));

    // The cursor: a block over the character it stands on.
    const int last = m_lastCursorPos;
    bool blockDrawn = false;
    if (m_showCursor && ((keypad && isSign(m_inputType)) ||
                         (modeAt(last) == Editing && last < m_underlineModes.size() && !m_atomicContent &&
                          cursorPosition() < maxLength()))) {
        QRect block;
        int start;
        const bool inGap = last < g;
        if (inGap) {
            start = box.left() - (g - last) * widthA;
            block = metrics.boundingRect(QLatin1Char('0'));
        } else if (last - g < shown.length()) {
            const QChar c = shown.at(last - g);
            start = box.left() + metrics.horizontalAdvance(shown.left(last - g));
            block = metrics.boundingRect(c.isLetterOrNumber() ? c : QLatin1Char('|'));
        } else {
            start = trailingStart;
            block = metrics.boundingRect(QLatin1Char('0'));
        }
        block.moveBottomLeft(QPoint(start, box.bottom()));
        block.translate(0, (block.height() - box.height()) / 2);
        QRectF filled(block);
        if (keypad)
            filled.adjust(-1, -4, 3, 2);
        else if (!inGap)
            filled.adjust(0, 0, 1, 1);
        painter.fillRect(filled, getUnderlineColor(Editing));
        if (keypad)
            MoveArrowIcons(filled);
        blockDrawn = true;
    }
    for (CvnIcon* icon : {m_adjustUp.data(), m_adjustDown.data()}) {
        if (icon)
            icon->setVisible(blockDrawn);
    }
}
