// Builds, below a layout's proxy, one widget per object named in the layout's text rows, of the
// class that the object's setters need, so that every row has a receiver; objects that the
// layout built itself are left as they are.
#pragma once

#include "LayoutKestraTable.h"

#include <QString>

class QObject;
class QWidget;

namespace cvnLayoutTesting {

// False, with the reason, when two rows of one object need different classes.
bool BuildTestTree(const cvnLayoutKestra::LayoutRecord& record, QWidget* proxy, QString* error);

// What the row's setter shows on the object now (the target's window title for a target row).
QString ReadBack(const cvnLayoutKestra::TextRow& row, QObject* object);

// Writes a value through the row's widget directly, as a screen would.
void Write(const cvnLayoutKestra::TextRow& row, QObject* object, const QString& value);

}  // namespace cvnLayoutTesting
