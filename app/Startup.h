#pragma once

#include <memory>

class TfrmAboutMatrix;
class TfrmEditMath;
class TfrmMain;

// The program's three windows, created in their fixed order and living until the end.
struct ProgramWindows
{
    ProgramWindows();
    ~ProgramWindows();

    std::unique_ptr<TfrmMain> frmMain;
    std::unique_ptr<TfrmEditMath> frmEditMath;
    std::unique_ptr<TfrmAboutMatrix> frmAboutMatrix;
};
