// The fixed field layouts of the coordinate entry widget, one per coordinate format, built
// straight into the target widget as a form would be.
#pragma once

class QWidget;

namespace cvnCoordFieldLayouts {

// The form name of a format (0 to 5), empty outside them.
const char* FormName(int coordType);
// Builds the format's boxes and fields on the widget (named after the form when it has no
// name, resized to the form's size). False, with nothing built, outside 0 to 5.
bool Build(int coordType, QWidget* target);

}  // namespace cvnCoordFieldLayouts
