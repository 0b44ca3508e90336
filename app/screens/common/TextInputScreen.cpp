#include "TextInputScreen.h"

#include "CorvanaControls.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "KeyboardCatalog.h"
#include "ProviderServices.h"
#include "UiHelpers.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

// The refused-key click: its sound code, not forced.
constexpr int kRefusedKeySound = 0x4002;
// Warning icon, OK and Cancel.
constexpr unsigned short kExitQuestionButtons = 4099;
constexpr int kExtCharsDelayMs = 1000;
// The vertical search regions are narrowed by this on both sides.
constexpr int kVerticalNarrowing = 18;

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

// The widget's rectangle moved by the positions of all its ancestors.
QRect ScreenRect(const QWidget* widget)
{
    QRect rect = widget->geometry();
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        rect.translate(up->pos());
    return rect;
}

// Squared distance of the centres, on doubled coordinates.
qint64 CentreDistance(const QRect& a, const QRect& b)
{
    const qint64 dx = qint64(a.left()) + a.right() - b.left() - b.right();
    const qint64 dy = qint64(a.top()) + a.bottom() - b.top() - b.bottom();
    return dx * dx + dy * dy;
}

void PlayRefusedKeySound()
{
    if (QObject* sounds = CorvanaControls::GetSoundManager())
        InvokeBySignature(sounds, "1PlayClickSound(int,bool)", Q_ARG(int, kRefusedKeySound), Q_ARG(bool, false));
}

}  // namespace

TextInputScreen::TextInputScreen(QObject* owner, QWidget* parent, const QString& layoutName)
    : TescaBaseScreen(owner, parent, true)
{
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    m_extCharsTimer = GetUiClock().CreateTimer([this] { popupExtChars(); });
    setObjectName(layoutName);
    SetLayoutName(layoutName);
    LoadLayout();
    ShellWaitScreen::Hide(wait);
}

TextInputScreen::~TextInputScreen()
{
    // The children go in the base's destructor: a field losing its focus then must not call
    // back into this half-destroyed screen.
    InstallFilters(false);
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

QLineEdit* TextInputScreen::EditField() const
{
    return findChild<QLineEdit*>(QStringLiteral("editField"));
}

CvnTextArea* TextInputScreen::ReviewArea() const
{
    return findChild<CvnTextArea*>(QStringLiteral("textReview"));
}

cvnKBContainer* TextInputScreen::KeyboardContainer() const
{
    return findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
}

void TextInputScreen::InstallFilters(bool on)
{
    for (QObject* target : {static_cast<QObject*>(EditField()), static_cast<QObject*>(ReviewArea())}) {
        if (target == nullptr)
            continue;
        if (on)
            target->installEventFilter(this);
        else
            target->removeEventFilter(this);
    }
}

void TextInputScreen::OnLayoutLoaded()
{
    TescaBaseScreen::OnLayoutLoaded();
    InstallFilters(true);
    QLineEdit* edit = EditField();
    if (edit != nullptr)
        setFocusProxy(edit);
    if (CvnTextArea* review = ReviewArea()) {
        review->enableStandartMouseProcessing();
        review->hide();
    }
    SetWidgetVisible(this, QStringLiteral("kbBtn"), false);
    if (cvnKBContainer* container = KeyboardContainer()) {
        const KeyboardDescriptor keyboard = GetKeyboardCatalog()->GetTextKeyboard();
        container->loadKeyboard(keyboard.layoutPath, keyboard.translationPath);
        connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), this, &TextInputScreen::addText);
        connect(container, qOverload<int>(&cvnKBContainer::keypressed), this, &TextInputScreen::translateControlKeys);
    }
    if (auto* backspace = findChild<cvnKeyButton*>(QStringLiteral("btnBackspace")))
        connect(backspace, qOverload<int>(&cvnKeyButton::clicked), this, &TextInputScreen::translateControlKeys);
    ConnectClicked(this, QStringLiteral("btnOK"), this, SLOT(accepted()));
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClick()));
    ConnectClicked(this, QStringLiteral("kbBtn"), this, SLOT(shrinkInput()));
    if (edit != nullptr)
        connect(edit, &QLineEdit::editingFinished, this, &TextInputScreen::onEditFieldLoseFocus);
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("presetKey"), false);
        SetWidgetVisible(this, QStringLiteral("presetKey_1"), false);
    }
    // A reloaded layout shows what the screen was handed.
    if (edit != nullptr && (!m_initialText.isEmpty() || !m_fieldName.isEmpty()))
        SetEditedField(m_fieldName, m_initialText, m_maxLength);
}

void TextInputScreen::SetEditedField(const QString& fieldName, const QString& text, int maxLength)
{
    m_fieldName = fieldName;
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("lblEditedFieldName"))) {
        if (CorvanaControls::IsKeypadNavigation()) {
            label->setContent(fieldName);
            label->show();
        } else {
            label->hide();
        }
    }
    if (QLineEdit* edit = EditField()) {
        SetText(text);
        m_maxLength = maxLength;
        edit->setFocus();
    }
    m_initialText = text;
}

QString TextInputScreen::GetInputText() const
{
    return GetText();
}

void TextInputScreen::SetKeyboardPage(const QString& pageName)
{
    cvnKBContainer* container = KeyboardContainer();
    if (container == nullptr || container->keyboard() == nullptr)
        return;
    container->keyboard()->setPageByName(pageName);
}

void TextInputScreen::SetText(const QString& text)
{
    if (QLineEdit* edit = EditField())
        edit->setText(text);
}

QString TextInputScreen::GetText() const
{
    QLineEdit* edit = EditField();
    return edit != nullptr ? edit->text() : QString();
}

void TextInputScreen::Backspace()
{
    if (QLineEdit* edit = EditField())
        edit->backspace();
}

void TextInputScreen::InsertText(const QString& text)
{
    if (QLineEdit* edit = EditField())
        edit->insert(text);
}

void TextInputScreen::MoveCursor(int direction)
{
    QLineEdit* edit = EditField();
    if (edit == nullptr)
        return;
    if (direction == 0)
        edit->cursorBackward(false);
    else if (direction == 1)
        edit->cursorForward(false);
}

void TextInputScreen::LeaveReview()
{
    QLineEdit* edit = EditField();
    CvnTextArea* review = ReviewArea();
    if (edit == nullptr || review == nullptr)
        return;
    edit->setText(review->toPlainText());
    edit->setCursorPosition(review->textCursor().position());
    edit->setFocus();
    edit->show();
}

void TextInputScreen::EnterReview()
{
    QLineEdit* edit = EditField();
    CvnTextArea* review = ReviewArea();
    if (edit == nullptr || review == nullptr)
        return;
    review->setPlainText(edit->text());
    QTextCursor cursor = review->textCursor();
    cursor.setPosition(qBound(0, edit->cursorPosition(), int(review->toPlainText().size())));
    review->setTextCursor(cursor);
}

void TextInputScreen::Finish(int code)
{
    if (!m_emitSignals) {
        exitExec(code);
        return;
    }
    if (code == 1)
        emit sigAccepted(GetText(), m_initialText);
    else
        emit sigRejected(m_initialText);
}

void TextInputScreen::accepted()
{
    Finish(1);
}

void TextInputScreen::addText(QString text)
{
    QLineEdit* edit = EditField();
    if (edit == nullptr)
        return;
    // Only the length now counts: a several-character key goes in whole one short of the limit.
    if (m_maxLength >= 1 && edit->text().size() >= m_maxLength) {
        PlayRefusedKeySound();
        return;
    }
    InsertText(text);
    edit->setFocus();
}

void TextInputScreen::translateControlKeys(int key)
{
    switch (key) {
    case Qt::Key_Delete: Backspace(); return;
    case Qt::Key_Space: addText(QStringLiteral(" ")); return;
    case Qt::Key_Escape:
        SetText(m_initialText);
        Finish(1);
        return;
    case Qt::Key_Enter: Finish(1); return;
    case Qt::Key_Return: InsertText(QStringLiteral("\n")); return;
    case Qt::Key_Left: MoveCursor(0); return;
    case Qt::Key_Right: MoveCursor(1); return;
    default: {
        QLineEdit* edit = EditField();
        if (edit == nullptr)
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(edit, &release);
        edit->setFocus();
        return;
    }
    }
}

void TextInputScreen::OnBackClick()
{
    QLineEdit* edit = EditField();
    if (edit == nullptr || edit->text() == m_initialText) {
        Finish(0);
        return;
    }
    InstallFilters(false);
    m_messageBoxPending = true;
    ExecMessageBoxFlow(tr("Exiting will delete all inputs!"), tr("Warning"), kExitQuestionButtons, QString(), this,
                       "1returnByBack(int)", QVariant(), 0);
}

void TextInputScreen::returnByBack(int result)
{
    m_messageBoxPending = false;
    if (result == 1 || result == 4 || result == 16) {
        SetText(m_initialText);
        Finish(0);
        return;
    }
    InstallFilters(true);
}

void TextInputScreen::ShowReview(bool review)
{
    for (const char* name : {"editField", "KeyboardContainer", "btnOK", "btnBackspace", "btnBack"}) {
        // The edit field comes back through LeaveReview.
        if (!review && qstrcmp(name, "editField") == 0)
            continue;
        SetWidgetVisible(this, QLatin1String(name), !review);
    }
    SetWidgetVisible(this, QStringLiteral("textReview"), review);
    SetWidgetVisible(this, QStringLiteral("kbBtn"), review);
    if (review) {
        if (CvnTextArea* area = ReviewArea())
            area->setFocus();
    }
}

bool TextInputScreen::ReviewHasWayBack() const
{
    // The review's only way out is the keyboard button of the bottom bar. Where that bar does
    // not show (keypad models hide the touch bars) the tap would leave the user in a text view
    // that nothing closes: the entry then stays as it is, keyboard and text.
    const QWidget* back = findChild<QWidget*>(QStringLiteral("kbBtn"));
    if (back == nullptr)
        return false;
    for (const QWidget* up = back->parentWidget(); up != nullptr && up != this; up = up->parentWidget()) {
        if (up->isHidden())
            return false;
    }
    return true;
}

void TextInputScreen::shrinkInput()
{
    LeaveReview();
    ShowReview(false);
}

void TextInputScreen::popupExtChars()
{
    m_extCharsTimer->Stop();
    if (cvnKBContainer* container = KeyboardContainer())
        container->popupExtChars();
}

void TextInputScreen::onEditFieldLoseFocus()
{
    if (!isVisible() || GetMessageBoxCount(true) != 0 || m_messageBoxPending ||
        GetProviderServices().IsBrightnessPopupOpen())
        return;
    if (QLineEdit* edit = EditField())
        edit->setFocus();
}

bool TextInputScreen::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* edit = EditField();
    if (edit == nullptr)
        return TescaBaseScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == edit && ReviewHasWayBack()) {
            EnterReview();
            ShowReview(true);
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held Return repeats: the repeats leave the running timer alone.
        if (key->key() == Qt::Key_Return) {
            if (!key->isAutoRepeat())
                m_extCharsTimer->Start(kExtCharsDelayMs);
            break;
        }
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
            return true;
        m_extCharsTimer->Stop();
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            m_extCharsTimer->Stop();
        if (cvnKBContainer* container = KeyboardContainer()) {
            if (container->processKeyEvent(key))
                return true;
        }
        if (key->key() == Qt::Key_Return && !key->isAutoRepeat()) {
            if (cvnKeyButton* highlighted = HighlightedKey())
                highlighted->click();
            return true;
        }
        if (IsArrow(key->key()) && NextKey(key->key()) != nullptr) {
            MoveHighlight(key->key());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TescaBaseScreen::eventFilter(watched, event);
}

cvnKeyButton* TextInputScreen::HighlightedKey() const
{
    for (cvnKeyButton* key : findChildren<cvnKeyButton*>()) {
        if (key->isVisible() && key->isHasFocus())
            return key;
    }
    return nullptr;
}

cvnKeyButton* TextInputScreen::NextKey(int arrowKey) const
{
    if (!IsArrow(arrowKey))
        return nullptr;
    cvnKeyButton* highlighted = HighlightedKey();
    QRect current;
    if (highlighted != nullptr) {
        current = ScreenRect(highlighted);
    } else {
        QLineEdit* edit = EditField();
        if (edit == nullptr)
            return nullptr;
        current = ScreenRect(edit);
        current.setRight(current.left() + current.width() / 3);
    }
    const QRect screen = ScreenRect(this);
    enum { Left, Right, Up, Down };
    QRect regions[4];
    regions[Left] = QRect(QPoint(screen.left() - 1, current.top()), QPoint(current.left() - 1, current.bottom()));
    regions[Right] = QRect(QPoint(current.right() + 1, current.top()), QPoint(screen.right() + 1, current.bottom()));
    regions[Up] = QRect(QPoint(current.left() + kVerticalNarrowing, screen.top() - 1),
                        QPoint(current.right() - kVerticalNarrowing, current.top() - 1));
    regions[Down] = QRect(QPoint(current.left() + kVerticalNarrowing, current.bottom() + 1),
                          QPoint(current.right() - kVerticalNarrowing, screen.bottom() + 1));
    cvnKeyButton* nearest[4] = {};
    cvnKeyButton* farthest[4] = {};
    qint64 nearestDistance[4] = {};
    qint64 farthestDistance[4] = {};
    for (cvnKeyButton* key : findChildren<cvnKeyButton*>()) {
        if (key == highlighted || !key->isVisible() || !key->isEnabled())
            continue;
        const QRect rect = ScreenRect(key);
        const qint64 distance = CentreDistance(rect, current);
        for (int region = 0; region < 4; ++region) {
            if (!rect.intersects(regions[region]))
                continue;
            if (nearest[region] == nullptr || distance < nearestDistance[region]) {
                nearest[region] = key;
                nearestDistance[region] = distance;
            }
            if (farthest[region] == nullptr || distance > farthestDistance[region]) {
                farthest[region] = key;
                farthestDistance[region] = distance;
            }
        }
    }
    const auto first = [](std::initializer_list<cvnKeyButton*> choices) -> cvnKeyButton* {
        for (cvnKeyButton* key : choices) {
            if (key != nullptr)
                return key;
        }
        return nullptr;
    };
    switch (arrowKey) {
    case Qt::Key_Left: return first({nearest[Left], farthest[Right], nearest[Down], nearest[Up]});
    case Qt::Key_Right: return first({nearest[Right], farthest[Left], nearest[Up], nearest[Down]});
    case Qt::Key_Up: return first({nearest[Up], farthest[Down], nearest[Right], nearest[Left]});
    default: return first({nearest[Down], farthest[Up], nearest[Left], nearest[Right]});
    }
}

void TextInputScreen::MoveHighlight(int arrowKey)
{
    cvnKeyButton* next = NextKey(arrowKey);
    if (next == nullptr)
        return;
    if (cvnKeyButton* old = HighlightedKey())
        old->setHasFocus(false);
    next->setHasFocus(true);
    update();
}

void TextInputScreen::InstallMaker()
{
    SetTextInputScreenMaker([](QWidget* flow) -> TescaBaseScreen* {
        return new TextInputScreen(flow, flow, QStringLiteral("TextInputScreen"));
    });
}
