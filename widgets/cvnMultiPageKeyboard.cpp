#include "cvnMultiPageKeyboard.h"

#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>

#include "cvnKeyButton.h"

namespace {

bool IsTyping(const cvnKeyButton& key)
{
    return key.buttonType() == cvnKeyButton::Regular || key.buttonType() == cvnKeyButton::Control;
}

bool IsShiftKey(const cvnKeyButton& key)
{
    return key.buttonType() == cvnKeyButton::Control && key.keyCode() == Qt::Key_Shift;
}

bool Types(const cvnKeyButton& key, const QString& text)
{
    // An empty text names no key, not the keys that type nothing.
    return !text.isEmpty() && (key.currentKSUpper() == text || key.currentKSLower() == text);
}

const QString kSpace = QStringLiteral(" ");

// Calls the action on every key among the objects and below those that are not keys.
template <typename Action>
void ForEachKey(const QObjectList& objects, Action&& action)
{
    for (QObject* object : objects) {
        if (auto* key = qobject_cast<cvnKeyButton*>(object))
            action(*key);
        else
            ForEachKey(object->children(), action);
    }
}

}  // namespace

cvnMultiPageKeyboard::cvnMultiPageKeyboard(QWidget* parent) : QStackedWidget(parent) {}

cvnMultiPageKeyboard::~cvnMultiPageKeyboard() = default;

void cvnMultiPageKeyboard::addPage(QWidget* page)
{
    addWidget(page);
    m_pages.push_back(PageRecord{page, true, true});
}

void cvnMultiPageKeyboard::insertPage(int index, QWidget* page)
{
    insertWidget(index, page);
}

void cvnMultiPageKeyboard::removePage(int index)
{
    QWidget* page = widget(index);
    if (!page)
        return;
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                                 [page](const PageRecord& record) { return record.page == page; }),
                  m_pages.end());
    removeWidget(page);
}

void cvnMultiPageKeyboard::nextPage()
{
    if (count() == 0)
        return;
    setCurrentIndex((currentIndex() + 1) % count());
    m_currentPage = currentWidget();
}

void cvnMultiPageKeyboard::prevPage()
{
    if (count() == 0)
        return;
    setCurrentIndex((count() + currentIndex() - 1) % count());
    m_currentPage = currentWidget();
}

bool cvnMultiPageKeyboard::setPage(int index)
{
    QWidget* page = widget(index);
    if (!page)
        return false;
    setCurrentWidget(page);
    m_currentPage = page;
    return true;
}

QWidget* cvnMultiPageKeyboard::firstNamed(const QString& name) const
{
    const QList<QWidget*> named = findChildren<QWidget*>(name);
    return named.isEmpty() ? nullptr : named.first();
}

void cvnMultiPageKeyboard::setPageByName(const QString& iPageName)
{
    if (QWidget* page = firstNamed(iPageName)) {
        setCurrentWidget(page);
        // Chosen like any other page: a later key switch keeps it current.
        m_currentPage = page;
    }
}

void cvnMultiPageKeyboard::setPageByName()
{
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        setPageByName(button->text());
}

bool cvnMultiPageKeyboard::isPageExists(const QString& name) const
{
    const QWidget* page = firstNamed(name);
    return page && hasEnabledKey(page->children());
}

void cvnMultiPageKeyboard::showPage(const QString& name, bool show)
{
    QWidget* page = firstNamed(name);
    if (!page)
        return;
    const auto record = std::find_if(m_pages.begin(), m_pages.end(),
                                     [page](const PageRecord& candidate) { return candidate.page == page; });
    if (record != m_pages.end())
        record->shown = show;
    checkPages();
}

void cvnMultiPageKeyboard::checkPages()
{
    for (const PageRecord& record : m_pages) {
        QWidget* page = record.page;
        if (!page)
            continue;
        const bool hasKey = hasEnabledKey(page->children());
        const bool inStack = indexOf(page) != -1;
        if (!record.shown || (record.hideWhenNoKey && !hasKey)) {
            if (inStack)
                removeWidget(page);
        } else if (hasKey && !inStack) {
            // Back at the end: the order of the stack may change.
            addWidget(page);
        }
    }
    if (m_currentPage && indexOf(m_currentPage) != -1)
        setCurrentWidget(m_currentPage);
}

void cvnMultiPageKeyboard::showEvent(QShowEvent* event)
{
    setupConnections(children());
    QStackedWidget::showEvent(event);
}

void cvnMultiPageKeyboard::hideEvent(QHideEvent* event)
{
    removeConnections(children());
    QStackedWidget::hideEvent(event);
}

void cvnMultiPageKeyboard::makeConnections()
{
    setupConnections(children());
}

void cvnMultiPageKeyboard::setupConnections(const QObjectList& objects)
{
    // Unique: wiring keys already wired (a call while shown) must not make them type twice.
    ForEachKey(objects, [this](cvnKeyButton& key) {
        switch (key.buttonType()) {
        case cvnKeyButton::Regular:
            connect(&key, qOverload<const QString&>(&cvnKeyButton::clicked), this,
                    qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed), Qt::UniqueConnection);
            connect(&key, &cvnKeyButton::extendedChars, this, &cvnMultiPageKeyboard::extendedChars,
                    Qt::UniqueConnection);
            break;
        case cvnKeyButton::Control:
            if (key.keyCode() == Qt::Key_Shift)
                connect(&key, &QAbstractButton::toggled, this, &cvnMultiPageKeyboard::shiftKeyDown,
                        Qt::UniqueConnection);
            else
                connect(&key, qOverload<int>(&cvnKeyButton::clicked), this,
                        qOverload<int>(&cvnMultiPageKeyboard::keypressed), Qt::UniqueConnection);
            break;
        case cvnKeyButton::Paging:
            connect(&key, qOverload<const QString&>(&cvnKeyButton::clicked), this,
                    qOverload<const QString&>(&cvnMultiPageKeyboard::setPageByName), Qt::UniqueConnection);
            break;
        }
    });
}

void cvnMultiPageKeyboard::removeConnections(const QObjectList& objects)
{
    ForEachKey(objects, [this](cvnKeyButton& key) {
        switch (key.buttonType()) {
        case cvnKeyButton::Regular:
            disconnect(&key, qOverload<const QString&>(&cvnKeyButton::clicked), this,
                       qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed));
            disconnect(&key, &cvnKeyButton::extendedChars, this, &cvnMultiPageKeyboard::extendedChars);
            break;
        case cvnKeyButton::Control:
            if (key.keyCode() == Qt::Key_Shift)
                disconnect(&key, &QAbstractButton::toggled, this, &cvnMultiPageKeyboard::shiftKeyDown);
            else
                disconnect(&key, qOverload<int>(&cvnKeyButton::clicked), this,
                           qOverload<int>(&cvnMultiPageKeyboard::keypressed));
            break;
        case cvnKeyButton::Paging:
            disconnect(&key, qOverload<const QString&>(&cvnKeyButton::clicked), this,
                       qOverload<const QString&>(&cvnMultiPageKeyboard::setPageByName));
            break;
        }
    });
}

void cvnMultiPageKeyboard::shiftKeyDown(bool)
{
    // Toggles whatever the key says, so every shift key of every page agrees.
    setShiftState(children(), !m_shiftState);
}

void cvnMultiPageKeyboard::setShiftState(const QObjectList& objects, bool on)
{
    m_shiftState = on;
    ForEachKey(objects, [on](cvnKeyButton& key) {
        if (key.buttonType() == cvnKeyButton::Regular || IsShiftKey(key))
            key.setShiftState(on);
    });
}

void cvnMultiPageKeyboard::setFocusByName(const QString& name)
{
    if (auto* key = findChild<cvnKeyButton*>(name)) {
        key->setHasFocus(true);
        return;
    }
    if (QWidget* named = firstNamed(name))
        named->setFocus();
}

void cvnMultiPageKeyboard::enableOneKey(const QString& text, bool enable)
{
    enableOneKey(children(), text, Qt::Key_unknown, enable);
    checkPages();
}

void cvnMultiPageKeyboard::enableOneKey(Qt::Key code, bool enable)
{
    enableOneKey(children(), QString(), code, enable);
    checkPages();
}

void cvnMultiPageKeyboard::enableKeys(const QList<QString>& texts, bool enable)
{
    if (texts.isEmpty())
        return;
    enableKeys(children(), texts, {}, enable);
    checkPages();
}

void cvnMultiPageKeyboard::enableKeys(const QList<Qt::Key>& codes, bool enable)
{
    if (codes.isEmpty())
        return;
    enableKeys(children(), {}, codes, enable);
    checkPages();
}

void cvnMultiPageKeyboard::enableAllKeys(bool enable)
{
    enableAllKeys(children(), enable);
    checkPages();
}

void cvnMultiPageKeyboard::enableOneKey(const QObjectList& objects, const QString& text, Qt::Key code, bool enable)
{
    const bool space = text == kSpace;
    ForEachKey(objects, [&](cvnKeyButton& key) {
        if (key.buttonType() == cvnKeyButton::Regular && Types(key, text))
            key.setEnabled(enable);
        else if (key.buttonType() == cvnKeyButton::Control &&
                 ((code != Qt::Key_unknown && key.keyCode() == code) || (space && key.keyCode() == Qt::Key_Space)))
            key.setEnabled(enable);
    });
}

void cvnMultiPageKeyboard::enableKeys(const QObjectList& objects, const QList<QString>& texts,
                                      const QList<Qt::Key>& codes, bool enable)
{
    const bool space = texts.contains(kSpace);
    ForEachKey(objects, [&](cvnKeyButton& key) {
        if (key.buttonType() == cvnKeyButton::Regular) {
            if (std::any_of(texts.begin(), texts.end(), [&key](const QString& text) { return Types(key, text); }))
                key.setEnabled(enable);
        } else if (key.buttonType() == cvnKeyButton::Control) {
            if (codes.contains(key.keyCode()) || (space && key.keyCode() == Qt::Key_Space))
                key.setEnabled(enable);
        }
    });
}

void cvnMultiPageKeyboard::enableAllKeys(const QObjectList& objects, bool enable)
{
    ForEachKey(objects, [enable](cvnKeyButton& key) {
        if (IsTyping(key))
            key.setEnabled(enable);
    });
}

bool cvnMultiPageKeyboard::hasEnabledKey(const QObjectList& objects) const
{
    bool found = false;
    ForEachKey(objects, [&found](cvnKeyButton& key) { found = found || (IsTyping(key) && key.isEnabled()); });
    return found;
}

void cvnMultiPageKeyboard::replaceKeyString(const QString& oldText, const QString& newText, const QString& upper,
                                            const QString& lower)
{
    replaceKeyString(children(), oldText, newText, upper, lower);
}

void cvnMultiPageKeyboard::replaceKeyString(const QObjectList& objects, const QString& oldText,
                                            const QString& newText, const QString& upper, const QString& lower)
{
    ForEachKey(objects, [&](cvnKeyButton& key) {
        if (key.text() != oldText)
            return;
        key.setText(newText);
        if (key.buttonType() == cvnKeyButton::Regular) {
            key.setKeyStringUpper(upper);
            key.setKeyStringLower(lower);
        }
    });
}

void cvnMultiPageKeyboard::retranslateUi(const QObjectList& objects)
{
    const QByteArray context = objectName().toUtf8();
    ForEachKey(objects, [&context](cvnKeyButton& key) {
        if (key.buttonType() != cvnKeyButton::Regular)
            return;
        const QString upper = QCoreApplication::translate(context.constData(), key.keyStrBaseUpper().toUtf8().constData());
        const QString lower = QCoreApplication::translate(context.constData(), key.keyStrBaseLower().toUtf8().constData());
        if (!upper.isEmpty())
            key.setKeyStringUpper(upper);
        if (!lower.isEmpty())
            key.setKeyStringLower(lower);
    });
}
