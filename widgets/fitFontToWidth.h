// Fits a text onto one line of a given width: the text box's one-line fitting, also used for
// the rows of the combo box's popup.
#pragma once

#include <QFont>
#include <QString>

// Alternates between compressing the font horizontally (aiming at 95 % of the width, never
// below maxStretch percent) and shrinking it by one pixel at normal width, until the text
// fits. Once the pixel size is one below minPixelSize and the compression at its limit, the
// text is elided: elided receives it (left untouched otherwise). Returns the font to show
// the text with. The text is measured as the plain text of its rich-text form.
QFont fitFontToWidth(const QFont& font, const QString& text, int width, int minPixelSize, int maxStretch,
                     QString& elided);
