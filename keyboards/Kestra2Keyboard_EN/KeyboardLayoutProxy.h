// The object that the factory hangs below its target: one pointer to every object the factory
// builds, in the order it builds them. The pointers own nothing (each object belongs to its Qt
// parent, the proxy to the target); the texts are set again through them. No meta-object of its
// own: nothing outside the library reaches it by type.
#pragma once

#include <QWidget>

class CvnWidget;
class QGridLayout;
class QVBoxLayout;
class cvnKeyButton;
class cvnMultiPageKeyboard;

class KeyboardLayoutProxy final : public QWidget {
public:
    explicit KeyboardLayoutProxy(QWidget* parent) : QWidget(parent) {}

    cvnMultiPageKeyboard* keyboard = nullptr;

    // Page 1, the letters.
    QWidget* Alpha = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    CvnWidget* widget = nullptr;
    QWidget* gridLayoutWidget = nullptr;
    QGridLayout* gridLayout_Alpha = nullptr;
    cvnKeyButton* A_2 = nullptr;
    cvnKeyButton* B_2 = nullptr;
    cvnKeyButton* D_2 = nullptr;
    cvnKeyButton* C_2 = nullptr;
    cvnKeyButton* E_3 = nullptr;
    cvnKeyButton* F_2 = nullptr;
    cvnKeyButton* G_2 = nullptr;
    cvnKeyButton* H_2 = nullptr;
    cvnKeyButton* I_3 = nullptr;
    cvnKeyButton* J_2 = nullptr;
    cvnKeyButton* K_2 = nullptr;
    cvnKeyButton* L_2 = nullptr;
    cvnKeyButton* M_2 = nullptr;
    cvnKeyButton* N_2 = nullptr;
    cvnKeyButton* O_3 = nullptr;
    cvnKeyButton* P_3 = nullptr;
    cvnKeyButton* Q_3 = nullptr;
    cvnKeyButton* R_3 = nullptr;
    cvnKeyButton* S_2 = nullptr;
    cvnKeyButton* T_3 = nullptr;
    cvnKeyButton* U_3 = nullptr;
    cvnKeyButton* V_2 = nullptr;
    cvnKeyButton* W_3 = nullptr;
    cvnKeyButton* X_2 = nullptr;
    cvnKeyButton* numKey_2 = nullptr;
    cvnKeyButton* Y_3 = nullptr;
    cvnKeyButton* Z_2 = nullptr;
    cvnKeyButton* spaceKey_2 = nullptr;
    cvnKeyButton* moveLeft = nullptr;
    cvnKeyButton* moveRight = nullptr;
    cvnKeyButton* okKey = nullptr;
    cvnKeyButton* symbolKey = nullptr;

    // Page 2, digits and symbols.
    QWidget* page = nullptr;
    QWidget* gridLayoutWidget_2 = nullptr;
    QGridLayout* gridLayout_Digits = nullptr;
    cvnKeyButton* Num1 = nullptr;
    cvnKeyButton* Num2 = nullptr;
    cvnKeyButton* Num3 = nullptr;
    cvnKeyButton* Num4 = nullptr;
    cvnKeyButton* Num5 = nullptr;
    cvnKeyButton* Num6 = nullptr;
    cvnKeyButton* Num7 = nullptr;
    cvnKeyButton* Num8 = nullptr;
    cvnKeyButton* Num9 = nullptr;
    cvnKeyButton* Num0 = nullptr;
    cvnKeyButton* exclam = nullptr;
    cvnKeyButton* at = nullptr;
    cvnKeyButton* pound = nullptr;
    cvnKeyButton* dollar = nullptr;
    cvnKeyButton* percent = nullptr;
    cvnKeyButton* caret = nullptr;
    cvnKeyButton* ampersand = nullptr;
    cvnKeyButton* star = nullptr;
    cvnKeyButton* leftBrace = nullptr;
    cvnKeyButton* rightBrace = nullptr;
    cvnKeyButton* plus = nullptr;
    cvnKeyButton* dash = nullptr;
    cvnKeyButton* equal = nullptr;
    cvnKeyButton* tilt = nullptr;
    cvnKeyButton* apostrophe = nullptr;
    cvnKeyButton* less = nullptr;
    cvnKeyButton* more = nullptr;
    cvnKeyButton* pipe = nullptr;
    cvnKeyButton* moveRight_2 = nullptr;
    cvnKeyButton* okKey_2 = nullptr;
    cvnKeyButton* symbol1Key = nullptr;
    cvnKeyButton* moveLeft_2 = nullptr;

    // Page 3, brackets, punctuation and currencies.
    QWidget* page_2 = nullptr;
    QWidget* gridLayoutWidget_3 = nullptr;
    QGridLayout* gridLayout_Symbols = nullptr;
    cvnKeyButton* leftBracket = nullptr;
    cvnKeyButton* rightBracket = nullptr;
    cvnKeyButton* dot = nullptr;
    cvnKeyButton* semicolon = nullptr;
    cvnKeyButton* colon = nullptr;
    cvnKeyButton* quote = nullptr;
    cvnKeyButton* fslash = nullptr;
    cvnKeyButton* comma = nullptr;
    cvnKeyButton* comma_2 = nullptr;
    cvnKeyButton* comma_3 = nullptr;
    cvnKeyButton* comma_5 = nullptr;
    cvnKeyButton* comma_6 = nullptr;
    cvnKeyButton* comma_7 = nullptr;
    cvnKeyButton* bslash = nullptr;
    cvnKeyButton* comma_4 = nullptr;
    cvnKeyButton* comma_8 = nullptr;
    cvnKeyButton* comma_10 = nullptr;
    cvnKeyButton* comma_11 = nullptr;
    cvnKeyButton* comma_12 = nullptr;
    cvnKeyButton* comma_13 = nullptr;
    cvnKeyButton* comma_14 = nullptr;
    cvnKeyButton* comma_15 = nullptr;
    cvnKeyButton* comma_16 = nullptr;
    cvnKeyButton* comma_17 = nullptr;
    cvnKeyButton* comma_18 = nullptr;
    cvnKeyButton* comma_19 = nullptr;
    cvnKeyButton* comma_20 = nullptr;
    cvnKeyButton* comma_9 = nullptr;
    cvnKeyButton* moveRight_3 = nullptr;
    cvnKeyButton* okKey_3 = nullptr;
    cvnKeyButton* alphaKey = nullptr;
    cvnKeyButton* moveLeft_3 = nullptr;
};
