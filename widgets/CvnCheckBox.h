// The usual-look check box with a grayed (undecided) state of its own mark; a click ends it.
#pragma once

#include "CvnAbstractUsualCheckButton.h"

class CvnCheckBox : public CvnAbstractUsualCheckButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bGrayed MEMBER m_bGrayed)
    Q_PROPERTY(QPixmap checkedGrayedImg READ getCheckedGrayedImg WRITE setCheckedGrayedImg)

public:
    explicit CvnCheckBox(QWidget* parent = nullptr);
    ~CvnCheckBox() override;

    bool GetGrayed() const { return m_bGrayed; }
    void SetGrayed(bool grayed) { m_bGrayed = grayed; }
    const QPixmap& getCheckedGrayedImg() const { return m_checkedGrayedImg; }
    void setCheckedGrayedImg(const QPixmap& img) { m_checkedGrayedImg = img; }

public slots:
    // Clears the grayed state.
    void onClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bGrayed = false;
    QPixmap m_checkedGrayedImg;
};
