#include "cvnLayoutTestTree.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCompass.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"

#include <QTextDocument>
#include <QVariant>

#include <map>
#include <string>

namespace cvnLayoutTesting {

using cvnLayoutKestra::TextRow;
using cvnLayoutKestra::TextSetter;

namespace {

enum class Kind { Any, TextBox, TextArea, TextEdit, Button, Combo, Input, CoordEntry, Compass };

Kind KindOf(TextSetter setter)
{
    switch (setter) {
    case TextSetter::Content: return Kind::TextBox;
    case TextSetter::Html:
    case TextSetter::PlainText: return Kind::TextArea;
    case TextSetter::DocumentTitle: return Kind::TextEdit;
    case TextSetter::Text: return Kind::Button;
    case TextSetter::Accessibility: return Kind::Combo;
    case TextSetter::NormalImage:
    case TextSetter::FocusedImage: return Kind::Input;
    case TextSetter::NormalPromptImage:
    case TextSetter::FocusedPromptImage: return Kind::CoordEntry;
    case TextSetter::Property: return Kind::Compass;
    case TextSetter::TargetWindowTitle:
    case TextSetter::WindowTitle:
    case TextSetter::StyleSheet: break;
    }
    return Kind::Any;
}

QWidget* Make(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::TextBox: return new CvnTextBox(parent);
    case Kind::TextArea: return new CvnTextArea(parent);
    case Kind::TextEdit: return new QTextEdit(parent);
    case Kind::Button: return new CvnPushButton(parent);
    case Kind::Combo: return new CvnComboBox(parent);
    case Kind::Input: return new cvnInputWidget(parent);
    case Kind::CoordEntry: return new cvnCoordEntryWidget(parent);
    case Kind::Compass: return new cvnCompass(parent);
    case Kind::Any: break;
    }
    return new QWidget(parent);
}

}  // namespace

bool BuildTestTree(const cvnLayoutKestra::LayoutRecord& record, QWidget* proxy, QString* error)
{
    std::map<std::string, Kind> kinds;
    std::vector<std::string> order;
    for (std::size_t i = 0; i < record.rowCount; ++i) {
        const TextRow& row = record.rows[i];
        if (!row.object)
            continue;
        auto [it, added] = kinds.emplace(row.object, Kind::Any);
        if (added)
            order.push_back(row.object);
        const Kind kind = KindOf(row.setter);
        if (kind == Kind::Any || kind == it->second)
            continue;
        // A text area is the rich-text view a document title needs.
        if ((kind == Kind::TextEdit && it->second == Kind::TextArea))
            continue;
        if (it->second == Kind::Any || (kind == Kind::TextArea && it->second == Kind::TextEdit)) {
            it->second = kind;
            continue;
        }
        *error = QStringLiteral("%1: %2 needs two classes").arg(record.baseName, row.object);
        return false;
    }
    for (const std::string& name : order) {
        // A layout that builds its own tree already has the receiver.
        if (!cvnLayoutKestra::FindLayoutObject(proxy, name.c_str()))
            Make(kinds[name], proxy)->setObjectName(QString::fromStdString(name));
    }
    return true;
}

QString ReadBack(const TextRow& row, QObject* object)
{
    switch (row.setter) {
    case TextSetter::Content: return qobject_cast<CvnTextBox*>(object)->content();
    case TextSetter::TargetWindowTitle:
    case TextSetter::WindowTitle: return qobject_cast<QWidget*>(object)->windowTitle();
    case TextSetter::StyleSheet: return qobject_cast<QWidget*>(object)->styleSheet();
    case TextSetter::NormalImage: return qobject_cast<cvnInputWidget*>(object)->normalImage();
    case TextSetter::FocusedImage: return qobject_cast<cvnInputWidget*>(object)->focusedImage();
    case TextSetter::NormalPromptImage: return qobject_cast<cvnCoordEntryWidget*>(object)->normalPromptImage();
    case TextSetter::FocusedPromptImage: return qobject_cast<cvnCoordEntryWidget*>(object)->focusedPromptImage();
    case TextSetter::Html:
    case TextSetter::PlainText: return qobject_cast<CvnTextArea*>(object)->toPlainText();
    case TextSetter::DocumentTitle:
        return qobject_cast<QTextEdit*>(object)->document()->metaInformation(QTextDocument::DocumentTitle);
    case TextSetter::Text: return qobject_cast<CvnPushButton*>(object)->text();
    case TextSetter::Accessibility: return qobject_cast<QWidget*>(object)->accessibleName();
    case TextSetter::Property: return object->property(row.property).toString();
    }
    return {};
}

void Write(const TextRow& row, QObject* object, const QString& value)
{
    switch (row.setter) {
    case TextSetter::Content: qobject_cast<CvnTextBox*>(object)->setContent(value); break;
    case TextSetter::TargetWindowTitle:
    case TextSetter::WindowTitle: qobject_cast<QWidget*>(object)->setWindowTitle(value); break;
    case TextSetter::StyleSheet: qobject_cast<QWidget*>(object)->setStyleSheet(value); break;
    case TextSetter::NormalImage: qobject_cast<cvnInputWidget*>(object)->setNormalImage(value); break;
    case TextSetter::FocusedImage: qobject_cast<cvnInputWidget*>(object)->setFocusedImage(value); break;
    case TextSetter::NormalPromptImage: qobject_cast<cvnCoordEntryWidget*>(object)->setNormalPromptImage(value); break;
    case TextSetter::FocusedPromptImage: qobject_cast<cvnCoordEntryWidget*>(object)->setFocusedPromptImage(value); break;
    case TextSetter::Html:
    case TextSetter::PlainText: qobject_cast<CvnTextArea*>(object)->setPlainText(value); break;
    case TextSetter::DocumentTitle:
        qobject_cast<QTextEdit*>(object)->document()->setMetaInformation(QTextDocument::DocumentTitle, value);
        break;
    case TextSetter::Text: qobject_cast<CvnPushButton*>(object)->setText(value); break;
    case TextSetter::Accessibility: qobject_cast<QWidget*>(object)->setAccessibleName(value); break;
    case TextSetter::Property: object->setProperty(row.property, value); break;
    }
}

}  // namespace cvnLayoutTesting
