#include "Kestra2Keyboard_KOR.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "IKeyboardExternOutput.h"
#include "cvnCLayoutRegistry.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"

namespace {

bool IsDeleteKey(Qt::Key code)
{
    return code == Qt::Key_Backspace || code == Qt::Key_Delete;
}

// Made when the library is loaded and deleted when it is freed, with the outputs it holds.
Kestra2Keyboard_KOR g_keyboard;

}  // namespace

Kestra2Keyboard_KOR::Build::Build() = default;
Kestra2Keyboard_KOR::Build::~Build() = default;

Kestra2Keyboard_KOR::Kestra2Keyboard_KOR() = default;

Kestra2Keyboard_KOR::~Kestra2Keyboard_KOR() = default;

void Kestra2Keyboard_KOR::setupUi(int reserved, QWidget* target)
{
    if (!target)
        return;
    forgetGoneBuilds();
    Ui_Impl_Kestra2Keyboard_KORContainer::setupUi(reserved, target);
    QWidget* top = target->findChild<QWidget*>();
    if (!top)
        return;
    const QString marker = QString::fromLatin1(Kestra2KeyboardKOR::kLetterMarker);
    for (cvnKeyButton* key : top->findChildren<cvnKeyButton*>()) {
        // After the key's own click handling, so the letter is in the field already.
        if (key->objectName().contains(marker, Qt::CaseSensitive))
            connect(key, SIGNAL(clicked()), this, SLOT(onKeyButtonClicked()));
    }
    target->installEventFilter(this);
    auto build = std::make_unique<Build>();
    build->target = target;
    build->top = top;
    m_builds.push_back(std::move(build));
    buildTables();
}

bool Kestra2Keyboard_KOR::eventFilter(QObject* watched, QEvent* event)
{
    if (!event || event->type() != QEvent::Paint || !watched)
        return false;
    const auto found = std::find_if(m_builds.begin(), m_builds.end(), [watched](const std::unique_ptr<Build>& b) {
        return !b->hooked && b->target.data() == watched;
    });
    if (found == m_builds.end())
        return false;
    Build& build = **found;
    // Tried again at the next paint until the keyboard sits in its screen.
    cvnKBContainer* container = build.top ? findKeyboardContainer(build.top) : nullptr;
    QWidget* screen = container ? container->parentWidget() : nullptr;
    if (!screen)
        return false;
    for (cvnKeyButton* key : screen->findChildren<cvnKeyButton*>()) {
        if (!IsDeleteKey(key->keyCode()) && !IsDeleteKey(key->secondKeyCode()))
            continue;
        disconnect(key, SIGNAL(clicked(int)), nullptr, nullptr);
        connect(key, SIGNAL(clicked(int)), this, SLOT(deleteHandler(int)), Qt::DirectConnection);
        build.takenKeys.emplace_back(key);
    }
    if (!build.output && build.top) {
        build.output.reset(CreateKeyboardExternOutput(build.top->parentWidget()));
        build.field = build.output ? build.output->widget() : nullptr;
    }
    build.hooked = true;
    watched->removeEventFilter(this);
    return false;
}

cvnKBContainer* Kestra2Keyboard_KOR::findKeyboardContainer(QWidget* top)
{
    for (QObject* at = top ? top->parent() : nullptr; at; at = at->parent()) {
        if (auto* container = at->findChild<cvnKBContainer*>())
            return container;
    }
    return nullptr;
}

IKeyboardExternOutput* Kestra2Keyboard_KOR::outputOfLetterKey(const QObject* key) const
{
    const auto* widget = qobject_cast<const QWidget*>(key);
    if (!widget)
        return nullptr;
    // The newest build first: a keyboard built again in the same place is the one that counts.
    for (auto at = m_builds.rbegin(); at != m_builds.rend(); ++at) {
        const Build& build = **at;
        if (build.target && build.target->isAncestorOf(widget))
            return build.output && build.field ? build.output.get() : nullptr;
    }
    return nullptr;
}

IKeyboardExternOutput* Kestra2Keyboard_KOR::outputOfTakenKey(const QObject* key) const
{
    if (!key)
        return nullptr;
    for (auto at = m_builds.rbegin(); at != m_builds.rend(); ++at) {
        const Build& build = **at;
        const bool holds = std::any_of(build.takenKeys.begin(), build.takenKeys.end(),
                                       [key](const QPointer<cvnKeyButton>& taken) { return taken.data() == key; });
        if (holds)
            return build.target && build.output && build.field ? build.output.get() : nullptr;
    }
    return nullptr;
}

void Kestra2Keyboard_KOR::forgetGoneBuilds()
{
    m_builds.erase(std::remove_if(m_builds.begin(), m_builds.end(),
                                  [](const std::unique_ptr<Build>& build) { return build->target.isNull(); }),
                   m_builds.end());
}

void Kestra2Keyboard_KOR::onKeyButtonClicked()
{
    IKeyboardExternOutput* output = outputOfLetterKey(sender());
    if (!output)
        return;
    QList<QString> images;
    QString text = output->text(&images);
    const qsizetype oldLength = text.size();
    const int cursor = output->cursorPosition();
    if (!addText(text, cursor - 1))
        return;
    // Same length: both characters were rewritten; else two became one.
    const int newCursor = text.size() == oldLength ? cursor : cursor - 1;
    output->setText(text, &images);
    output->setCursorPosition(newCursor);
}

void Kestra2Keyboard_KOR::deleteHandler(int key)
{
    IKeyboardExternOutput* output = outputOfTakenKey(sender());
    if (!output)
        return;
    QList<QString> images;
    QString text = output->text(&images);
    if (key == Qt::Key_Backspace) {
        const int position = output->cursorPosition();
        if (deleteText(text, position - 1)) {
            output->setText(text, &images);
            output->setCursorPosition(position);
            return;
        }
    } else if (key == Qt::Key_Delete) {
        output->clear();
        return;
    }
    // The field deletes the character before the cursor in its own way.
    if (QWidget* field = output->widget()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(field, &release);
    }
}

// The entry points: the host's registry loads the library, then adds and removes the one
// factory through these, on the registry it hands over and no other. The only symbols the
// library shows.
extern "C" __attribute__((visibility("default"))) int RegisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->RegisterLayout(Kestra2KeyboardKOR::kLayoutName, &g_keyboard);
    return 1;
}

extern "C" __attribute__((visibility("default"))) int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->UnregisterLayout(Kestra2KeyboardKOR::kLayoutName, &g_keyboard);
    return 1;
}
