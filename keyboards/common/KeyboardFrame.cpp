#include "KeyboardFrame.h"

#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include "cvnMultiPageKeyboard.h"

namespace cvnKeyboards {

void PrepareTarget(QWidget* target, QWidget* proxy, const char* proxyName, const char* layoutName, QSize size)
{
    proxy->setObjectName(QString::fromLatin1(proxyName));
    if (target->objectName().isEmpty())
        target->setObjectName(QString::fromLatin1(layoutName));
    target->resize(size);
}

cvnMultiPageKeyboard* MakeKeyboard(QWidget* proxy, const char* name, const QRect& geometry, QSize minimum)
{
    auto* keyboard = new cvnMultiPageKeyboard(proxy);
    keyboard->setObjectName(QString::fromLatin1(name));
    keyboard->setGeometry(geometry);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(1);
    policy.setHeightForWidth(keyboard->sizePolicy().hasHeightForWidth());
    keyboard->setSizePolicy(policy);
    keyboard->setMinimumSize(minimum);
    return keyboard;
}

std::size_t BuildRowKeyboard(QWidget* target, QWidget* proxy, ProxyEntry* entries, std::size_t capacity,
                             const RowKeyboard& keyboard)
{
    ProxyCursor cursor{entries, entries + capacity, false};
    cvnMultiPageKeyboard* built = MakeKeyboard(proxy, keyboard.name, keyboard.geometry, keyboard.minimum);
    cursor.Add(built);
    if (keyboard.indexBeforePages >= 0)
        built->setCurrentIndex(keyboard.indexBeforePages);
    for (std::size_t i = 0; i < keyboard.pageCount; ++i)
        BuildPage(built, keyboard.pages[i], cursor);

    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
    return static_cast<std::size_t>(cursor.next - entries);
}

void RetranslateRowKeyboard(const ProxyEntry* entries, std::size_t count, const RowKeyboard& keyboard,
                            const char* context)
{
    const ProxyEntry* at = entries;
    const ProxyEntry* end = entries + count;
    if (at == end)
        return;
    if (auto* built = qobject_cast<cvnMultiPageKeyboard*>(at->object))
        built->setWindowTitle(QString());
    ++at;
    for (std::size_t i = 0; i < keyboard.pageCount; ++i)
        RetranslatePage(keyboard.pages[i], at, end, context);
}

}  // namespace cvnKeyboards
