// The constant record of each layout: names, size, row table and text rows. One descriptor
// class interprets them.
#pragma once

#include <cstddef>
#include <cstdint>

class QObject;
class QWidget;
class cvnCLayoutProxy;

namespace cvnLayoutKestra {

// How a text row reaches its widget; a row whose widget is missing or of another class is
// skipped.
enum class TextSetter : std::uint8_t {
    Content,            // CvnTextBox::setContent
    TargetWindowTitle,  // the target's "windowTitle" property
    WindowTitle,        // QWidget::setWindowTitle of a child
    StyleSheet,         // QWidget::setStyleSheet
    NormalImage,        // cvnInputWidget image path, then setImages
    FocusedImage,
    NormalPromptImage,  // cvnCoordEntryWidget prompt images
    FocusedPromptImage,
    Html,               // CvnTextArea::setHtml
    PlainText,          // CvnTextArea::setPlainText
    DocumentTitle,      // the document title of a QTextEdit
    Text,               // CvnPushButton's button text
    Accessibility,      // the accessible name of a widget
    Property,           // a declared string property, by name
};

// Source and disambiguation, as QT_TRANSLATE_NOOP3 gives them (an empty comment: none).
struct Text {
    const char* source;
    const char* comment;
};

struct TextRow {
    const char* object;    // null: the target
    TextSetter setter;
    const char* property;  // TextSetter::Property only
    Text text;             // an empty source is set without a lookup
};

struct RowTable;

struct LayoutRecord {
    const char* baseName;
    const char* context;
    int width;
    int height;
    const RowTable* table;  // the objects below the proxy; null: none yet
    const TextRow* rows;
    std::size_t rowCount;
};

// The 191 of the original order, then the picture browser's and the awards screen's, the
// field-note screen's and its symbol row's.
constexpr std::size_t kLayoutCount = 224;
// In registration order.
extern const LayoutRecord kLayouts[kLayoutCount];

// The record of a base name, null when there is none.
const LayoutRecord* FindLayoutRecord(const char* baseName);

// Sets the record's texts in the current language on the widgets held by (or below) the proxy
// and on the target.
void ApplyTexts(const LayoutRecord& record, QWidget* proxy, QWidget* target);
// The object the build made under the name (null once deleted, also when renamed since), else
// the first descendant of that name.
QObject* FindLayoutObject(QWidget* proxy, const char* name);

}  // namespace cvnLayoutKestra
