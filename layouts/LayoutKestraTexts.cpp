// The one routine behind every layout's retranslateUi: each row's text, translated in the
// layout's context, through the row's setter.
#include "LayoutKestraTable.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QTextDocument>
#include <QTextEdit>

#include <cstring>

namespace cvnLayoutKestra {

const LayoutRecord* FindLayoutRecord(const char* baseName)
{
    for (const LayoutRecord& record : kLayouts) {
        if (std::strcmp(record.baseName, baseName) == 0)
            return &record;
    }
    return nullptr;
}

QObject* FindLayoutObject(QWidget* proxy, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    // What the layout built it reaches through the proxy, also renamed; once the screen has
    // deleted it (a placeholder it replaced), nothing. Plain QWidget proxies exist too (test
    // trees), hence no static cast.
    if (auto* own = dynamic_cast<cvnCLayoutProxy*>(proxy)) {
        bool built = false;
        QObject* member = own->Member(objectName, &built);
        if (built)
            return member;
    }
    return proxy->findChild<QObject*>(objectName);
}

namespace {

void Apply(const TextRow& row, QObject* object, QWidget* target, const QString& text)
{
    switch (row.setter) {
    case TextSetter::Content:
        if (auto* box = qobject_cast<CvnTextBox*>(object))
            box->setContent(text);
        break;
    case TextSetter::TargetWindowTitle:
        target->setProperty("windowTitle", text);
        break;
    case TextSetter::WindowTitle:
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setWindowTitle(text);
        break;
    case TextSetter::StyleSheet:
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setStyleSheet(text);
        break;
    case TextSetter::NormalImage:
    case TextSetter::FocusedImage:
        if (auto* input = qobject_cast<cvnInputWidget*>(object)) {
            if (row.setter == TextSetter::NormalImage)
                input->setNormalImage(text);
            else
                input->setFocusedImage(text);
            input->setImages();
        }
        break;
    case TextSetter::NormalPromptImage:
        if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(object))
            entry->setNormalPromptImage(text);
        break;
    case TextSetter::FocusedPromptImage:
        if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(object))
            entry->setFocusedPromptImage(text);
        break;
    case TextSetter::Html:
        if (auto* area = qobject_cast<CvnTextArea*>(object))
            area->setHtml(text);
        break;
    case TextSetter::PlainText:
        if (auto* area = qobject_cast<CvnTextArea*>(object))
            area->setPlainText(text);
        break;
    case TextSetter::DocumentTitle:
        if (auto* edit = qobject_cast<QTextEdit*>(object))
            edit->document()->setMetaInformation(QTextDocument::DocumentTitle, text);
        break;
    case TextSetter::Text:
        if (auto* button = qobject_cast<CvnPushButton*>(object))
            button->setText(text);
        break;
    case TextSetter::Accessibility:
        // Drop-downs and text boxes alike carry the name that speech and the test tools read.
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setAccessibleName(text);
        break;
    case TextSetter::Property: {
        // setProperty would add a dynamic property under a misspelt name: only declared ones.
        const QMetaObject* meta = object->metaObject();
        const int index = meta->indexOfProperty(row.property);
        if (index >= 0)
            meta->property(index).write(object, text);
        break;
    }
    }
}

}  // namespace

void ApplyTexts(const LayoutRecord& record, QWidget* proxy, QWidget* target)
{
    // Looked up row by row: a setter may replace the children of its widget.
    for (std::size_t i = 0; i < record.rowCount; ++i) {
        const TextRow& row = record.rows[i];
        QObject* object = target;
        if (row.object) {
            object = FindLayoutObject(proxy, row.object);
            if (!object)
                continue;
        }
        const QString text = row.text.source[0] == '\0'
            ? QString()
            : QCoreApplication::translate(record.context, row.text.source,
                  row.text.comment[0] == '\0' ? nullptr : row.text.comment);
        Apply(row, object, target, text);
    }
}

}  // namespace cvnLayoutKestra
