// One position (or one number) shown as coordinate fields, one per component, in the field
// layout of the chosen format. The owner hands the values in and takes them back as one
// CoordData per field; the widget edits nothing itself: a field that starts editing becomes
// an edit request (editing), and the application's editor answers through edited. Every tap
// emits clicked(), so a read-only widget also serves as a large button.
#pragma once

#include <QFont>
#include <QMap>
#include <QMetaType>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include "cvnInputWidget.h"

// One field's value and its limits.
struct CoordData {
    CoordData() = default;
    CoordData(InputType inputType, const QString& text, const QString& inputMask, int accuracy, bool readOnly,
              bool atomicContent, qreal top, qreal bottom, int decimals)
        : inputType(inputType), text(text), inputMask(inputMask), accuracy(accuracy), readOnly(readOnly),
          atomicContent(atomicContent), top(top), bottom(bottom), decimals(decimals)
    {
    }

    InputType inputType = cvnInputWidget::ZONE;
    QString text;
    QString inputMask;
    int accuracy = 0;
    bool readOnly = false;
    bool atomicContent = false;
    // The bounds and decimals of the field's number validator.
    qreal top = 2147483648.0;
    qreal bottom = -2147483648.0;
    int decimals = 6;
};
Q_DECLARE_METATYPE(CoordData)

class cvnCoordEntryWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(CoordType coordType READ coordType WRITE setCoordType)
    Q_PROPERTY(CoordSubType coordSubType READ coordSubType WRITE setCoordSubType)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(QPixmap bkgdImage READ bkgdImage WRITE setBkgdImage)
    Q_PROPERTY(QString normalPromptImage READ normalPromptImage WRITE setNormalPromptImage)
    Q_PROPERTY(QString focusedPromptImage READ focusedPromptImage WRITE setFocusedPromptImage)
    Q_PROPERTY(bool modified READ isModified DESIGNABLE false STORED false)
    Q_PROPERTY(bool modifiable READ modifiable WRITE setModifiable)
    Q_PROPERTY(QFont font READ font WRITE setFont)

public:
    enum CoordType {
        LAT_LONG_DD = 0,
        LAT_LONG_DD_MMMMM = 1,
        LAT_LONG_DD_MM_SSS = 2,
        ZONE_NORTHING_EASTING = 3,
        MGRS_USNG = 4,
        NUMERIC_COORD = 5,
        NUM_COORD_TYPES = 6
    };
    Q_ENUM(CoordType)
    enum CoordSubType { NOT_USED = 0, LAT_ONLY = 1, LONG_ONLY = 2, LAT_LONG = 3 };
    Q_ENUM(CoordSubType)

    // Starts in decimal degrees.
    explicit cvnCoordEntryWidget(QWidget* parent = nullptr);
    ~cvnCoordEntryWidget() override;

    CoordType coordType() const { return m_coordType; }
    // Rebuilds the fields for another format, keeping the widget's size and settings.
    void setCoordType(CoordType type);
    CoordSubType coordSubType() const { return m_coordSubType; }
    // Shows the latitude fields, the longitude fields or both.
    void setCoordSubType(CoordSubType subType);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // Wires the fields to the edit flow (once, however often called with true).
    bool modifiable() const { return m_modifiable; }
    void setModifiable(bool on);
    const QPixmap& bkgdImage() const { return m_bkgdImage; }
    void setBkgdImage(const QPixmap& picture) { m_bkgdImage = picture; }
    const QString& normalPromptImage() const { return m_normalPromptImage; }
    void setNormalPromptImage(const QString& path);
    const QString& focusedPromptImage() const { return m_focusedPromptImage; }
    void setFocusedPromptImage(const QString& path);
    // The widget's font, given to every field too.
    void setFont(QFont font);
    QFont font() const { return QWidget::font(); }
    bool isModified() const;

    // One record per field, by input type.
    QVector<CoordData> getCoords();
    // Empties every field, then fills those the records name.
    void setCoords(const QVector<CoordData>& coords);
    QPointer<cvnInputWidget> getCurrentInput() const { return m_currentInput; }

signals:
    void styleSheetChanged(QString sheet);
    void coordTypeChanged(CoordType type);
    void clicked();
    void editing(CoordData data, QString superScript);

public slots:
    void currentInputChanged(bool editMode);
    void edited(InputType type, QString text);
    void editCoord(InputType type, QString text, QString mask, QString superScript);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void getListIWs(const QList<QObject*>& objects);
    void clearIWs(const QList<QObject*>& objects);
    bool isEventFromThis(const QObject* object) const;
    static CoordData recordOf(const cvnInputWidget& field);

    bool m_readOnly = false;
    bool m_modifiable = true;
    bool m_pressed = false;
    QPixmap m_bkgdImage;
    QString m_normalPromptImage;
    QString m_focusedPromptImage;
    QVector<CoordData> m_coords;
    QPointer<cvnInputWidget> m_currentInput;
    QMap<InputType, cvnInputWidget*> m_fields;
    CoordType m_coordType = NUM_COORD_TYPES;
    CoordSubType m_coordSubType = NOT_USED;
    QPoint m_pressPosition;
};

using CoordType = cvnCoordEntryWidget::CoordType;
