#pragma once

#include "logic/Formula.h"

// What other windows ask of the formula editor. The editor announces every formula it
// stores by its own signal; it never calls back into the window that opened it.
class FormulaEditor
{
public:
    // The most tickets a formula of the editor may have (its 注数 box stops there).
    static constexpr int ZhuMax = 99999;

    virtual ~FormulaEditor() = default;

    // Shows the editor for adding, with whatever it holds.
    virtual void OpenForAdd() = 0;
    // Shows the stored formula (its id set) for changing.
    virtual void OpenForChange(const Formula &formula) = 0;
    // Shows a formula that is not stored yet (a generated one) for adding.
    virtual void OpenForNew(const Formula &formula) = 0;
    // True when the editor holds input that was typed and not stored: opening another
    // formula would lose it.
    virtual bool HasUnsavedInput() const = 0;
};
