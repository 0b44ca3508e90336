#include "KeyboardRows.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include "cvnMultiPageKeyboard.h"

namespace cvnKeyboards {

void ProxyCursor::Add(QObject* object)
{
    if (next == end) {
        overrun = true;
        return;
    }
    *next++ = {object, nullptr};
}

void ProxyCursor::Add(QSpacerItem* spacer)
{
    if (next == end) {
        overrun = true;
        return;
    }
    *next++ = {nullptr, spacer};
}

QWidget* BuildPage(cvnMultiPageKeyboard* keyboard, const PageRecord& page, ProxyCursor& cursor)
{
    auto* widget = new QWidget(keyboard);
    cursor.Add(widget);
    widget->setObjectName(QString::fromLatin1(page.name));
    auto* column = new QVBoxLayout(widget);
    cursor.Add(column);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->setObjectName(QString::fromLatin1(page.layoutName));

    std::size_t nextKey = 0;
    for (std::size_t r = 0; r < page.rowCount; ++r) {
        const RowRecord& record = page.rows[r];
        auto* row = new QHBoxLayout();
        cursor.Add(row);
        row->setSpacing(0);
        row->setObjectName(QString::fromLatin1(record.name));
        if (record.setMargins)
            row->setContentsMargins(record.left, record.top, record.right, record.bottom);
        for (std::size_t k = 0; k < record.keyCount && nextKey < page.keyCount; ++k) {
            const int at = static_cast<int>(k);
            if (at == record.spacerBefore || at == record.secondSpacerBefore) {
                const int width = at == record.spacerBefore ? record.spacerWidth : record.secondSpacerWidth;
                auto* spacer =
                    new QSpacerItem(width, record.spacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum);
                cursor.Add(spacer);
                row->addItem(spacer);
            }
            cvnKeyButton* key = BuildKey(page.keys[nextKey++], widget);
            cursor.Add(key);
            row->addWidget(key, 0, Qt::Alignment());
        }
        for (int item = record.stretchFirst; item >= 0 && item <= record.stretchLast; ++item)
            row->setStretch(item, 1);
        column->addLayout(row, 0);
    }
    for (std::size_t r = 0; r < page.rowCount; ++r)
        column->setStretch(static_cast<int>(r), 1);
    keyboard->addPage(widget);
    return widget;
}

void RetranslatePage(const PageRecord& page, const ProxyEntry*& at, const ProxyEntry* end, const char* context)
{
    const auto take = [&]() -> const ProxyEntry* { return at != end ? at++ : nullptr; };
    take();  // the page
    take();  // its layout
    std::size_t nextKey = 0;
    for (std::size_t r = 0; r < page.rowCount; ++r) {
        const RowRecord& record = page.rows[r];
        take();  // the row
        for (std::size_t k = 0; k < record.keyCount && nextKey < page.keyCount; ++k) {
            if (static_cast<int>(k) == record.spacerBefore || static_cast<int>(k) == record.secondSpacerBefore)
                take();
            const KeyRecord& key = page.keys[nextKey++];
            const ProxyEntry* entry = take();
            auto* button = entry ? qobject_cast<cvnKeyButton*>(entry->object) : nullptr;
            // Only the key the table put there: a foreign tree changes nothing.
            if (button && button->objectName() == QString::fromUtf8(key.name))
                RetranslateKey(button, key, context);
        }
    }
}

}  // namespace cvnKeyboards
