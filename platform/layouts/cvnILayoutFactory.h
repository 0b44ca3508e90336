// What a layout library registers: a factory that builds one screen's or keyboard's widget
// tree into a target widget. The layout host calls it; the registry only keeps references.
#pragma once

class QWidget;

class cvnILayoutFactory {
public:
    // Slot order is shared with the layout libraries: destructor, Create, Retranslate.
    virtual ~cvnILayoutFactory() = default;
    // Builds the widget tree into the target.
    virtual void Create(int reserved, QWidget* target) = 0;
    // Sets the texts of a built tree again (after a language change).
    virtual void Retranslate(int reserved, QWidget* target) = 0;
};
