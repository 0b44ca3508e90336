// The base of the quick-information bars: a pop-up at a fixed place over the map control (its
// layout's "Offset", the bar's top-left corner), which does not follow the object.
#pragma once

#include "BaseMapPopUp.h"

class BaseQuickInfoBar : public BaseMapPopUp {
    Q_OBJECT
public:
    explicit BaseQuickInfoBar(QWidget* parent = nullptr);

    // At the offset, in its own size.
    void UpdatePosition() override;
};
