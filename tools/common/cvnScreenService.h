// The screen service: what a utility program without Qt of its own needs of the screen. It
// captures the screen as the device shows it (every window composed) and shows top-most
// windows of its own (a line of text, a picture) until they are closed or the program ends.
// All calls belong to one thread, the program's main thread.
#pragma once

#include "cvnScreenShotFile.h"

#include <cstdint>
#include <string_view>

namespace cvnScreenService {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Makes the program's GUI application when it has none; false when there is no screen.
bool Open();
// The primary screen's size; 0 x 0 without a screen.
ScreenSize Size();
// The width x height pixels from the screen's top-left corner, windows composed; what lies
// beyond the screen is black. Empty (0 x 0) without a screen or for a size below 1.
cvnShotPixels Capture(int width, int height);

using WindowId = uint32_t;
// A top-most window without frame covering the rectangle, white, with the text drawn on one
// line, vertically centred, from its left edge; 0 when it cannot be shown.
WindowId ShowText(int left, int top, int right, int bottom, std::u16string_view text);
// A top-most window without frame at (x, y) showing the pixels; 0 when it cannot be shown.
WindowId ShowPicture(int x, int y, const cvnShotPixels& pixels);
void Close(WindowId window);
// A top-most message box with the title, the text and an OK button, as a program without a
// window of its own shows one; returns once the box is closed, false when it cannot be shown.
bool ShowMessageBox(std::u16string_view title, std::u16string_view text);
// Closes every window and ends the application the service made; a program calls it before
// it returns from main (an application left to the exit handlers may crash them).
void Shutdown();
// Lets the windows paint: handles what the window system has queued, without waiting.
void Pump();

}  // namespace cvnScreenService
