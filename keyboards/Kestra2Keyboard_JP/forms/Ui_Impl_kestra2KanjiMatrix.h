// The kanji matrix form: a scrollable panel holding the candidate templates (one to five cells
// wide) and the caption template that the controller takes its candidates' looks from. Never
// registered as a layout; the controller builds it into a widget of its own.
#pragma once

#include "cvnCLayoutFactory.h"

namespace Kestra2KeyboardJP {

constexpr char kMatrixName[] = "kestra2KanjiMatrix";
constexpr char kMatrixProxyName[] = "kestra2KanjiMatrix_proxy";

}  // namespace Kestra2KeyboardJP

class Ui_Impl_kestra2KanjiMatrix : public cvnCLayoutFactory {
public:
    constexpr Ui_Impl_kestra2KanjiMatrix() = default;

    // Builds the matrix under the target (named "kestra2KanjiMatrix" when it has no name),
    // 240 x 240, then sets its texts. The int is only passed on.
    void setupUi(int reserved, QWidget* target) override;
    // The window title, the form's one text.
    void retranslateUi(int reserved, QWidget* target) override;
};
