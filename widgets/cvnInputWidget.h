// One field of coordinate or number entry: a line edit that draws its text itself, centred,
// with a small unit beside it, an underline per letter or digit coloured by whether that
// position is unchanged, being edited or changed against the value the field was opened with,
// and a filled block for the cursor. Touch style types over the cursor; keypad style (the
// library's keypad-navigation flag) steps the character under the cursor with Up and Down
// and shows two adjust arrows above and below it.
#pragma once

#include <QChar>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QRectF>
#include <QString>

class CvnIcon;
class QKeyEvent;

class cvnInputWidget : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(InputType inputType READ inputType WRITE setInputType)
    Q_PROPERTY(QString normalImage READ normalImage WRITE setNormalImage)
    Q_PROPERTY(QString focusedImage READ focusedImage WRITE setFocusedImage)
    Q_PROPERTY(bool editing READ isEditing WRITE setEditing DESIGNABLE false)
    Q_PROPERTY(QString superScript READ superScript WRITE setSuperScript)
    Q_PROPERTY(QString originalText READ originalText WRITE setOriginalText)
    Q_PROPERTY(Qt::Alignment ssAlignment READ ssAlignment WRITE setSSAlignment)
    Q_PROPERTY(int accuracy READ accuracy WRITE setAccuracy)
    Q_PROPERTY(bool showCursor READ showCursor WRITE setShowCursor)
    Q_PROPERTY(bool atomicContent READ atomicContent WRITE setAtomicContent)
    Q_PROPERTY(bool showUnderLine READ showUnderLine WRITE setShowUnderLine)
    Q_PROPERTY(int stretchFont READ stretchFont WRITE setStretchFont)
    Q_PROPERTY(int scaleFontSize READ scaleFontSize WRITE setScaleFontSize)
    Q_PROPERTY(bool boldDataFont READ boldDataFont WRITE setBoldDataFont)

public:
    // Which coordinate component a field holds; the application uses the same values.
    enum InputType {
        ZONE = 0,
        LAT_DEG = 1,
        LAT_MIN = 2,
        LAT_SEC = 3,
        LON_DEG = 4,
        LON_MIN = 5,
        LON_SEC = 6,
        NORTHING_SIGN = 7,
        EASTING_SIGN = 8,
        NORTHING = 9,
        EASTING = 10,
        NUMERIC = 11,
        NUM_INPUT_TYPES = 12
    };
    Q_ENUM(InputType)

    enum UnderlineMode { NoChange = 0, Editing = 1, Changed = 2 };
    Q_ENUM(UnderlineMode)

    // Writable in touch style; read-only, without underline and with the adjust arrows (in the
    // parent's parent, so that they may stand outside the field's box) in keypad style.
    explicit cvnInputWidget(QWidget* parent = nullptr);
    // Takes its adjust arrows along: they live outside the field, and a rebuilt layout would
    // otherwise leave a hidden pair behind each time.
    ~cvnInputWidget() override;

    InputType inputType() const { return m_inputType; }
    void setInputType(InputType type) { m_inputType = type; }
    const QString& normalImage() const { return m_normalImage; }
    void setNormalImage(const QString& path);
    const QString& focusedImage() const { return m_focusedImage; }
    void setFocusedImage(const QString& path);
    bool isEditing() const { return m_editing; }
    void setEditing(bool on) { m_editing = on; }
    const QString& superScript() const { return m_superScript; }
    void setSuperScript(const QString& text) { m_superScript = text; }
    const QString& originalText() const { return m_originalText; }
    void setOriginalText(const QString& text) { m_originalText = text; }
    Qt::Alignment ssAlignment() const { return m_ssAlignment; }
    void setSSAlignment(Qt::Alignment alignment);
    // Kept for the owner; the field does not use it.
    int accuracy() const { return m_accuracy; }
    void setAccuracy(int accuracy) { m_accuracy = accuracy; }
    bool showCursor() const { return m_showCursor; }
    void setShowCursor(bool on) { m_showCursor = on; }
    // The value is one piece (a grid zone): typing replaces it whole.
    bool atomicContent() const { return m_atomicContent; }
    void setAtomicContent(bool on) { m_atomicContent = on; }
    bool showUnderLine() const { return m_showUnderline; }
    void setShowUnderLine(bool on) { m_showUnderline = on; }
    // Percentages that AdjustFont applies; setting them changes nothing yet.
    int stretchFont() const { return m_stretchFont; }
    void setStretchFont(int percent) { m_stretchFont = percent; }
    int scaleFontSize() const { return m_scaleFontSize; }
    // At least 1: a zero or negative scale would make a font without size.
    void setScaleFontSize(int percent) { m_scaleFontSize = percent > 0 ? percent : 1; }
    bool boldDataFont() const { return m_boldDataFont; }
    void setBoldDataFont(bool on) { m_boldDataFont = on; }

    // Builds the style sheet from the two image paths (transparent and borderless for a path
    // with no file) and announces it.
    void setImages();
    // Escape (stop) leaves edit mode; Return toggles it. No signal.
    void switchEdit(bool stop);
    // Edited by the user, or the text is no longer the opening one.
    virtual bool isModified() const;
    // Keypad style: Up and Down step the character under the cursor through its mask's range.
    void onArrowKey(QKeyEvent* event);
    // The widget font at the stretch and scale percentages.
    void AdjustFont();
    void MoveArrowIcons(QRectF& cursorRect);

    static QColor getUnderlineColor(UnderlineMode mode);

    // Per position, leading gap first; and the positions in front of the text the mask has
    // room for.
    const QList<UnderlineMode>& underlineModes() const { return m_underlineModes; }
    int leadingGap() const { return m_leadingGap; }
    int lastCursorPos() const { return m_lastCursorPos; }

    QSize sizeHint() const override;

signals:
    void styleSheetChanged(const QString& sheet);
    void editModeChanged(bool editing);
    void clicked();
    void editing(InputType type, const QString& text, const QString& mask, const QString& superScript);
    void currentMaskChanged(QChar mask);

public slots:
    void finishEditing();
    // A key code from the on-screen keyboard, pressed and released here.
    void keyInput(int key);
    // Text from the on-screen keyboard.
    void keyInput(const QString& text);

private slots:
    void setUnderline(const QString& text);
    void udpateLastCursorPos(int oldPos, int newPos);
    void startEditing();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The input mask without its blank-character part.
    QString maskCharacters() const;
    void setIconImage(CvnIcon* icon, const char* path);

    QString m_normalImage;
    QString m_focusedImage;
    QString m_styleSheet;
    QString m_superScript;
    Qt::Alignment m_ssAlignment = Qt::AlignRight | Qt::AlignTop;
    QList<UnderlineMode> m_underlineModes;
    QString m_originalText;
    int m_lastCursorPos = 0;
    int m_leadingGap = 0;
    int m_accuracy = 0;
    bool m_editing = false;
    bool m_showCursor = false;
    bool m_atomicContent = false;
    bool m_showUnderline = true;
    InputType m_inputType = ZONE;
    bool m_pressed = false;
    QPalette m_savedPalette;
    QPointer<CvnIcon> m_adjustUp;
    QPointer<CvnIcon> m_adjustDown;
    int m_stretchFont = 100;
    int m_scaleFontSize = 100;
    bool m_boldDataFont = false;
};

// The application's name for the field kinds.
using InputType = cvnInputWidget::InputType;

namespace CorvanaControls {
// Makes the coordinate types known to the meta-object system under the names the screens'
// signatures use ("InputType", "CoordData", "CoordType"). Idempotent.
void RegisterCoordinateTypes();
}  // namespace CorvanaControls
