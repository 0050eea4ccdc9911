#include "app/Startup.h"
#include "app/ufrmMain.h"
#include "db/ADOHelper.h"
#include "widgets/LotteryApplication.h"

int main(int argc, char **argv)
{
    LotteryApplication app(argc, argv);
    ADOHelper::PrepareConnection(QStringLiteral("access")); // the key is ready when the list loads
    ProgramWindows windows;
    windows.frmMain->showMaximized();
    return app.exec();
}
