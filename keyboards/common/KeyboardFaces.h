// The fonts and face sets of the row keyboards (the Russian and Greek ones and their English
// pages). Every face set but the preset and OK ones shows its focused face when toggled.
#pragma once

#include "KeyboardKeys.h"

namespace cvnKeyboards {

constexpr KeyFont kArial14Bold{"Arial", 14, true};
constexpr KeyFont kArial16Bold{"Arial", 16, true};
constexpr KeyFont kPlain14{nullptr, 14, false};
constexpr KeyFont kBold14{nullptr, 14, true};

constexpr FaceFiles kKeyFaces{":/Buttons/b_KB_01.mif", ":/Buttons/b_KB_01_f.mif", ":/Buttons/b_KB_01_h.mif",
                              ":/Buttons/b_KB_01_f.mif"};
constexpr FaceFiles kShiftFaces{":/Buttons/b_KB_Shift.mif", ":/Buttons/b_KB_Shift_f.mif",
                                ":/Buttons/b_KB_Shift_h.mif", ":/Buttons/b_KB_Shift_f.mif"};
constexpr FaceFiles kSpaceFaces{":/Buttons/b_KB_Space.mif", ":/Buttons/b_KB_Space_f.mif",
                                ":/Buttons/b_KB_Space_h.mif", ":/Buttons/b_KB_Space_f.mif"};
constexpr FaceFiles kPageFaces{":/Buttons/b_KB_02.mif", ":/Buttons/b_KB_02_f.mif", ":/Buttons/b_KB_02_h.mif",
                               ":/Buttons/b_KB_02_f.mif"};
constexpr FaceFiles kLeftArrowFaces{":/Buttons/b_KB_MoveLeft.mif", ":/Buttons/b_KB_MoveLeft_f.mif",
                                    ":/Buttons/b_KB_MoveLeft_h.mif", ":/Buttons/b_KB_MoveLeft_f.mif"};
constexpr FaceFiles kRightArrowFaces{":/Buttons/b_KB_MoveRight.mif", ":/Buttons/b_KB_MoveRight_f.mif",
                                     ":/Buttons/b_KB_MoveRight_h.mif", ":/Buttons/b_KB_MoveRight_f.mif"};
constexpr FaceFiles kPresetFaces{":/Buttons/b_KB_Presets.mif", ":/Buttons/b_KB_Presets_f.mif",
                                 ":/Buttons/b_KB_Presets_h.mif", nullptr};
constexpr FaceFiles kOkFaces{":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_f.mif", ":/Buttons/b_KB_OK_h.mif",
                             nullptr};

}  // namespace cvnKeyboards
