// Filling the rows of the tools lists: an icon centred in its row, a value text that hides
// itself while empty, and a name text.
#pragma once

#include <QString>

class QWidget;

// The row's "icon": the picture at the path (an empty path clears it), sized to it, centred
// vertically in the row (at the top when taller than the row).
void SetRowIcon(QWidget* row, const QString& path);
// The row's "txtValue" shows the text; shown exactly while the text is not empty.
void SetRowValue(QWidget* row, const QString& text);
// The row's "txtName" shows the text; the value's visibility follows its content again.
void SetRowName(QWidget* row, const QString& text);
