// The library's record of the user-interface language. The text widgets consult it whenever
// they are given a font: the Chinese, Japanese and Korean fonts have no bold face, and a
// synthetic bold smears their strokes.
#pragma once

#include <QFont>
#include <QLocale>

namespace CorvanaControls {

class ControlsLanguage {
public:
    // The process's instance, created with English at the first call.
    static ControlsLanguage* Instance();
    // Deletes the instance (nothing when there is none); the next Instance starts with English.
    static void Destroy();

    QLocale::Language GetCurrentLanguage() const { return m_language; }
    void SetCurrentLanguage(QLocale::Language language) { m_language = language; }

    ControlsLanguage& operator=(const ControlsLanguage&) = default;

protected:
    ControlsLanguage() = default;
    ControlsLanguage(const ControlsLanguage&) = default;
    ~ControlsLanguage() = default;

private:
    static ControlsLanguage* _self;
    QLocale::Language m_language = QLocale::English;
};

// A copy of the font, without bold while the language is Chinese, Japanese or Korean.
QFont FontForCurrentLanguage(const QFont& font);

}  // namespace CorvanaControls
