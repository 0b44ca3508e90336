// The base of the layout descriptors and of the keyboard libraries' factories: the registry's
// Create and Retranslate slots run the descriptor's setupUi and retranslateUi.
#pragma once

#include "cvnILayoutFactory.h"

class cvnCLayoutFactory : public cvnILayoutFactory {
public:
    // Builds the layout below the target, then sets its texts.
    virtual void setupUi(int reserved, QWidget* target) = 0;
    // Sets the layout's texts again in the current language.
    virtual void retranslateUi(int reserved, QWidget* target) = 0;

    void Create(int reserved, QWidget* target) final { setupUi(reserved, target); }
    void Retranslate(int reserved, QWidget* target) final { retranslateUi(reserved, target); }
};
