// Qt 4 values in Qt 6: the application's texts, translation files and layouts were written
// against Qt 4.5, whose numbers and spellings differ from Qt 6's. Every place that meets such
// a value converts it here, never with its own table or cast.
#pragma once

#include <QEasingCurve>
#include <QFont>
#include <QLocale>
#include <QString>

namespace Qt4 {

// Qt 4.5 language numbers (English 31, Chinese 25, Japanese 59, Korean 66, ...) as the
// QLocale enumerator, and back. Translation files keep the Qt 4 number; code compares the
// enumerators, never the numbers. A number Qt 4.5 did not have, or a language Qt 6 dropped
// (Bihari), gives AnyLanguage. A language Qt later renamed gives its new enumerator (Norwegian
// is Norwegian Bokmal, Tagalog is Filipino). Where Qt folded a Qt 4 language into another
// (Moldavian into Romanian, SerboCroatian into Serbian, Twi into Akan), both numbers give that
// enumerator, which goes back to the number of its own name. A language without a Qt 4.5
// number goes back to 0.
QLocale::Language LanguageFromQt4(int number);
int LanguageToQt4(QLocale::Language language);

// Qt 4.5 country numbers (United States 225, ...) likewise; countries that no longer exist
// (Metropolitan France, the Netherlands Antilles, Yugoslavia, Serbia and Montenegro) give
// AnyCountry.
QLocale::Country CountryFromQt4(int number);
int CountryToQt4(QLocale::Country country);

// The highest numbers of Qt 4.5's tables.
inline constexpr int kLastLanguage = 165;  // Chewa
inline constexpr int kLastCountry = 241;   // Serbia and Montenegro

// Qt 4 font weights (Light 25, Normal 50, DemiBold 63, Bold 75, Black 87) as Qt 6 weights;
// a value between them takes the nearest.
QFont::Weight FontWeightFromQt4(int weight);

// Qt 4's time-line curve shapes (0 ease-in, 1 ease-out, 2 ease-in-out, 3 linear, 4 sine,
// 5 cosine) as the easing curves Qt 6's time line takes; other values give ease-in-out, the
// time line's default.
QEasingCurve EasingCurveFromQt4CurveShape(int shape);

// Qt 4's qRound: halves go toward +infinity (-32.5 gives -32, -0.5 gives 0), where Qt 6
// rounds them away from zero. Beyond int's range the result is clamped; NaN gives 0.
int Round(double value);

// A resource path as Qt 4 code wrote it (":\Icons\i_PopUpInfo.mif", ":Icons/i_off.mif") in
// the form Qt 6 opens (":/Icons/i_PopUpInfo.mif"). Anything that is not a resource path
// (no leading ':') is returned unchanged.
QString ResourcePath(const QString& path);

// What Qt 4's QApplication::keypadNavigationEnabled() answered on the device: Debian's Qt is
// built without keypad navigation, so the product configuration's flag (on for model kind 1)
// is the widget library's, and the project's own focus handling asks it here.
bool KeypadNavigationEnabled();

}  // namespace Qt4
