#include "Dialogs.h"
#include "LotteryApplication.h"
#include "ufrmAboutMatrix.h"
#include "ufrmEditMath.h"
#include "ufrmMain.h"

int main(int argc, char **argv)
{
    LotteryApplication app(argc, argv);

    // The windows are created in this order and live until the program ends; the main
    // window is created first and loads its formula list before the others exist.
    TfrmMain frmMain;
    Dialogs::setMainWindow(&frmMain);
    TfrmEditMath frmEditMath(&frmMain);
    TfrmAboutMatrix frmAboutMatrix(&frmMain);
    frmMain.SetEditor(&frmEditMath);
    frmMain.SetAboutWindow(&frmAboutMatrix);
    frmEditMath.SetMainWindow(&frmMain);

    frmMain.showMaximized();
    return app.exec();
}
