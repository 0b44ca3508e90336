// The pop-up in which the user edits one field of a coordinate, a grid reference or a number
// on the coordinate keyboard: a latitude or longitude part, a hemisphere, a grid zone, a
// northing or easting and its sign, or a plain number. The coordinate editor flow fills it with
// SetData and shows it; it ends with edited(type, text) or canceled() and closes itself.
//
// While it exists it sees every key of the application (an application event filter) and
// consumes them: Return clicks the selected key, Escape cancels, the arrows move the selection
// between the keys. A tap outside its frame does not close it.
#pragma once

#include "CvnPopupHandler.h"
#include "cvnInputWidget.h"

#include <QChar>
#include <QDoubleValidator>
#include <QPointer>
#include <QString>

class cvnKBContainer;
class cvnKeyButton;

class CoordEditor : public CvnPopupHandler {
    Q_OBJECT
public:
    // The coordinate systems whose zone fields have pages of their own (indexes into the
    // system's list of coordinate systems).
    enum CoordinateSystem {
        LatLon = 0,
        Utm = 1,
        Beijing1954 = 3,
        French = 6,
        German = 7,
        Indian = 9,
        Indonesia = 10,
        IndonesiaLco = 11,
        Irish = 12,
        Mgrs = 14,
        Osgb = 17,
        Swedish90 = 19,
        Swedish99 = 20,
        SouthAfrica = 21,
        Usgn = 24,
        Xian1980 = 26,
    };

    explicit CoordEditor(QWidget* parentFlow);
    ~CoordEditor() override;

    // The request. The validator's bounds (both allowed) check the text on Enter; the editor
    // takes it as its child and drops the one of an earlier request. A pop-up already built
    // shows the new request at once.
    void SetData(int coordSystem, InputType type, const QString& text, const QString& mask,
                 const QString& superScript, QDoubleValidator* validator);

    void OnLayoutLoaded() override;

    int CoordSystem() const { return m_coordSystem; }
    QDoubleValidator* Validator() const { return m_validator; }
    // The key that Return clicks: the last visible key marked or holding the focus; null when
    // there is none.
    cvnKeyButton* SelectedKey() const;
    // The key an arrow leads to from the key given (null: from none), or null.
    cvnKeyButton* FindNextKey(cvnKeyButton* from, int arrowKey) const;

signals:
    void edited(InputType type, QString text);
    void canceled();

public slots:
    void translateControlKeys(int key);
    void setKeyboard(QChar maskCharacter);
    void onEditFieldLoseFocus();
    void addText(QString text);
    void OnMessageOK(int answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The plain widget's: a tap outside the frame does not dismiss this pop-up.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyData();
    cvnInputWidget* InputField() const;
    cvnKBContainer* KeyboardContainer() const;
    // Whether the field's text lies in the validator's range.
    bool InRange(const QString& text) const;
    void MoveSelection(int arrowKey);
    bool IsBetterKey(const QRect& candidate, const QRect& best, const QRect& band, int arrowKey,
                     const QRect& from) const;

    int m_coordSystem = 0;
    InputType m_inputType = cvnInputWidget::ZONE;
    QString m_text;
    QString m_mask;
    QString m_superScript;
    QPointer<QDoubleValidator> m_validator;
    bool m_keyDown = false;
    bool m_filtering = false;
    // A key the editor hands to the field itself passes its own filter.
    bool m_forwarding = false;
};
