// A vertical spin box over a list of strings: the value is an index into the list.
#pragma once

#include <QStringList>

#include "CvnAbstractVerticalSpinBox.h"

class CvnStringVerticalSpinBox : public CvnAbstractVerticalSpinBox {
    Q_OBJECT
    Q_PROPERTY(QStringList values READ values WRITE setValues)

public:
    explicit CvnStringVerticalSpinBox(QWidget* parent = nullptr);

    const QStringList& values() const { return m_values; }
    // The bounds become 0 and the last index; the value is shown again.
    void setValues(const QStringList& values);

protected:
    // Empty for a value outside the list (an empty list, a value set beyond it).
    QString valueToBePrinted() const override;

private:
    QStringList m_values;
};
