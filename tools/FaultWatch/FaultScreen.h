// The fault screen: a top-most window with the fault image, or, when no image can be shown, a
// framed box with "Restarting device to", "improve performance." and "Please Wait...".
#pragma once

#include <cstdint>
#include <string>

class QWidget;

struct FaultWindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the loader kept of the image file: its box (seven eighths of the screen, centred, until a
// header passes), and whether the whole stream was read.
struct FaultImageState {
    FaultWindowBox box;
    uint8_t kind = 0;
    bool loaded = false;
};
FaultImageState LoadBSODImage(const std::u16string& path, int screenWidth, int screenHeight);

// Loads the image and shows the window; true.
bool CreateFaultWindow(const std::u16string& imagePath);
// The window shown, or null (tests look at it).
QWidget* FaultWindow();
void PumpFaultScreen();
void CloseFaultWindow();
// The screen as it is now, as a 24-bit bitmap file at the device path.
bool CreateFaultScreenShot(const std::u16string& path);
