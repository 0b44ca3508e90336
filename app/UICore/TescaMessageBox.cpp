#include "TescaMessageBox.h"

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "ITextInputScreen.h"
#include "OpenPopups.h"
#include "Qt4Values.h"
#include "TescaBaseScreen.h"
#include "TescaMainFrame.h"
#include "UIResourceManager.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr uint32_t kPauseMs = 40;
constexpr uint32_t kStepMs = 20;

TextInputScreenMaker& Maker()
{
    static TextInputScreenMaker maker;
    return maker;
}

QFont BoxFont()
{
    QFont font = QApplication::font();
    QLocale::Language language = QLocale::English;
    if (UIResourceManager* resources = UIResourceManager::Instance())
        language = Qt4::LanguageFromQt4(resources->CurrentLanguage().qtLanguage);
    // The bold cuts of the Japanese and Korean fonts are unreadable at this size.
    if (language != QLocale::Japanese && language != QLocale::Korean)
        font.setWeight(Qt4::FontWeightFromQt4(75));
    return font;
}

void SetButtonShown(QWidget* box, const char* name, bool shown)
{
    if (auto* button = box->findChild<QWidget*>(QLatin1String(name)))
        button->setVisible(shown);
}

}  // namespace

void SetTextInputScreenMaker(TextInputScreenMaker maker)
{
    Maker() = std::move(maker);
}

const TextInputScreenMaker& GetTextInputScreenMaker()
{
    return Maker();
}

namespace MessageBoxFlags {

QString IconPath(int flags, const QString& callerPath)
{
    QString path = callerPath;
    if (flags & kWarningIcon)
        path = QStringLiteral(":\\Icons\\i_PopUpWarning.mif");
    if (flags & kQuestionIcon)
        path = QStringLiteral(":\\Icons\\i_PopUpQuestion.mif");
    if (flags & kInfoIcon)
        path = QStringLiteral(":\\Icons\\i_PopUpInfo.mif");
    return Qt4::ResourcePath(path);
}

QString DefaultTitle(int flags, const QString& title, const char* context)
{
    if (!title.isEmpty())
        return title;
    if (flags & kInfoIcon)
        return QCoreApplication::translate(context, "Info");
    if (flags & kQuestionIcon)
        return QCoreApplication::translate(context, "Question");
    if (flags & kWarningIcon)
        return QCoreApplication::translate(context, "Warning");
    return title;
}

void ApplyButtons(QWidget* box, int flags)
{
    SetButtonShown(box, "btnOk", (flags & (kOk | kKeyboardOk)) != 0);
    SetButtonShown(box, "btnCancel", (flags & kCancel) != 0);
    SetButtonShown(box, "btnYes", (flags & kYes) != 0);
    SetButtonShown(box, "btnNo", (flags & kNo) != 0);
    if (flags & kKeyboardOk) {
        if (auto* ok = box->findChild<CvnPushButton*>(QStringLiteral("btnOk"))) {
            ok->setNormal(QPixmap(QStringLiteral(":/Buttons/b_KB_OK.mif")));
            ok->setFocused(QPixmap(QStringLiteral(":/Buttons/b_KB_OK_f.mif")));
            ok->setPressed(QPixmap(QStringLiteral(":/Buttons/b_KB_OK_h.mif")));
        }
        SetButtonShown(box, "textBox", false);
    }
    if (auto* row = box->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"))) {
        const QRect g = row->geometry();
        row->setGeometry(QRect(0, g.top(), box->width(), g.height()));
    }
}

void ConnectButtons(QWidget* box)
{
    const std::pair<const char*, const char*> buttons[] = {
        {"btnClose", SLOT(OnClose())}, {"btnOk", SLOT(OnOk())},  {"btnCancel", SLOT(OnCancel())},
        {"btnYes", SLOT(OnYes())},     {"btnNo", SLOT(OnNo())},
    };
    for (const auto& [name, slot] : buttons) {
        if (auto* button = box->findChild<QAbstractButton*>(QLatin1String(name)))
            QObject::connect(button, SIGNAL(clicked()), box, slot);
    }
}

}  // namespace MessageBoxFlags

TescaMessageBox::TescaMessageBox(QWidget* parent, const QString& text, const QString& title, const QString& iconPath,
                                 int flags)
    : CvnPopupHandler(parent)
{
    LoadLayout();
    const QFont font = BoxFont();
    if (auto* message = findChild<CvnTextArea*>(QStringLiteral("txtMessage"))) {
        message->setFont(font);
        message->setHtml(text);
    }
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconTitle"))) {
        icon->setImage(QPixmap(MessageBoxFlags::IconPath(flags, iconPath)));
        icon->resizeToImage();
    }
    if (auto* caption = findChild<CvnTextBox*>(QStringLiteral("txtTitle"))) {
        caption->setFont(font);
        caption->setContent(title);
    }
    MessageBoxFlags::ApplyButtons(this, flags);
    MessageBoxFlags::ConnectButtons(this);
}

TescaMessageBox::~TescaMessageBox()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    if (OpenMessageBox() == this)
        SetOpenMessageBox(nullptr);
}

int TescaMessageBox::ExecModal(QWidget* parent, const QString& text, const QString& title, const QString& iconPath,
                               int flags, int timeoutMs)
{
    // Whatever runs in the loop below may delete the box (its parent closed, a flow torn
    // down): it is only ever reached through the guard, and a box gone counts as cancelled.
    QPointer<TescaMessageBox> box =
        new TescaMessageBox(parent != nullptr ? parent : TescaMainFrame::Instance(), text, title, iconPath, flags);
    box->show();
    QCoreApplication::instance()->installEventFilter(box);
    SetOpenMessageBox(box);

    // The interface's clock, so that a test steps the waits instead of sitting them out.
    IUiClock& clock = GetUiClock();
    const uint32_t start = clock.TickCount();
    while (clock.TickCount() - start < kPauseMs)
        clock.Sleep(kStepMs);
    const uint32_t limit = timeoutMs > 0 ? static_cast<uint32_t>(timeoutMs) : 0;
    while (box != nullptr && box->isVisible() && clock.TickCount() - start < limit) {
        QCoreApplication::processEvents();
        if (box == nullptr || !box->isVisible())
            break;
        clock.Sleep(kStepMs);
    }

    const int result = box != nullptr ? box->m_result : MessageBoxFlags::kResultCancel;
    SetOpenMessageBox(nullptr);
    delete box.data();
    return result;
}

bool TescaMessageBox::ExecModalAccepted(QWidget* parent, const QString& text, const QString& title,
                                        const QString& iconPath, int flags, int timeoutMs)
{
    const int result = ExecModal(parent, text, title, iconPath, flags, timeoutMs);
    return result == MessageBoxFlags::kResultOk || result == MessageBoxFlags::kResultYes ||
           result == MessageBoxFlags::kResultKeyboardOk;
}

bool TescaMessageBox::ShowTextInput(QWidget* flow, const QString& fieldName, QString& text, int maxLength)
{
    if (flow == nullptr || !GetTextInputScreenMaker())
        return false;
    QPointer<QWidget> hidden;
    const QObjectList children = flow->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(*it);
        if (widget != nullptr && widget->isVisible()) {
            hidden = widget;
            InvokeBySignature(widget, "1hide()");
            break;
        }
    }
    QPointer<QWidget> guardFlow(flow);
    QPointer<TescaBaseScreen> screen = GetTextInputScreenMaker()(flow);
    auto* input = dynamic_cast<ITextInputScreen*>(screen.data());
    bool accepted = false;
    if (input != nullptr) {
        input->SetEditedField(fieldName, text, maxLength);
        // The run may end with the screen or the flow deleted: both are reached through guards.
        const int result = screen->Exec();
        if (result == 1 && screen != nullptr) {
            accepted = true;
            text = dynamic_cast<ITextInputScreen*>(screen.data())->GetInputText();
        }
    }
    if (screen != nullptr)
        screen->close();
    if (hidden != nullptr && guardFlow != nullptr)
        InvokeBySignature(hidden, "1show()");
    return accepted;
}

void TescaMessageBox::Finish(int result)
{
    m_result = result;
    if (OpenMessageBox() == this)
        SetOpenMessageBox(nullptr);
    hide();
}

void TescaMessageBox::OnOk() { Finish(MessageBoxFlags::kResultOk); }
void TescaMessageBox::OnCancel() { Finish(MessageBoxFlags::kResultCancel); }
void TescaMessageBox::OnClose() { Finish(MessageBoxFlags::kResultCancel); }
void TescaMessageBox::OnYes() { Finish(MessageBoxFlags::kResultYes); }
void TescaMessageBox::OnNo() { Finish(MessageBoxFlags::kResultNo); }

bool TescaMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    // Releases still come through, so that Escape, Return and the arrows work in the box.
    if (event->type() == QEvent::KeyPress)
        return true;
    return CvnPopupHandler::eventFilter(watched, event);
}

void TescaMessageBox::focusInEvent(QFocusEvent* event)
{
    CvnPopupHandler::focusInEvent(event);
    if (QWidget* first = FindNextFocus(nullptr, Qt::Key_Down))
        first->setFocus();
    else
        setFocus();
}
