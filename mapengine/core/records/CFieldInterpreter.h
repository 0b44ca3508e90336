// Turns an attribute field's raw value text into display text, in place.
#pragma once

class CRefStrStd;

class CFieldInterpreter {
public:
    virtual ~CFieldInterpreter() = default;
    virtual void Interpret(CRefStrStd& text, int column) = 0;
};
