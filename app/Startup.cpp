#include "app/Startup.h"

#include "app/ufrmAboutMatrix.h"
#include "app/ufrmMain.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "db/Schema.h"
#include "db/UserData.h"
#include "formulas/ufrmEditMath.h"
#include "widgets/Dialogs.h"
#include "widgets/LotteryApplication.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace Startup {

void prepareData()
{
    const UserData::Outcome outcome = UserData::prepareUserDatabase();
    if (outcome.kind == UserData::Outcome::Failed)
        Dialogs::showPlainMessage(outcome.message);
    // The key is ready when the list loads; a database copied just now gets its own.
    if (outcome.kind == UserData::Outcome::Copied)
        ADOHelper::prepareConnection(DatabaseKind);
    TfrmMain::PreloadBallPictures();
}

void prepareKeyEarly()
{
    ADOHelper::prepareConnection(DatabaseKind);
}

} // namespace Startup

ProgramWindows::ProgramWindows()
{
    // The main window comes first and loads its formula list before the others exist.
    frmMain = std::make_unique<TfrmMain>();
    // A database from an older program gains the tables of the newer features. Not
    // before the main window: its widgets are built while the key is still being derived.
    Schema::upgradeDatabase(DatabaseKind);
    Dialogs::setMainWindow(frmMain.get());
    frmEditMath = std::make_unique<TfrmEditMath>(frmMain.get());
    frmAboutMatrix = std::make_unique<TfrmAboutMatrix>(frmMain.get());
    frmMain->SetEditor(frmEditMath.get());
    frmMain->SetAboutWindow(frmAboutMatrix.get());
    QObject::connect(frmEditMath.get(), &TfrmEditMath::FormulaStored, frmMain.get(),
        Guarded([main = frmMain.get()] { main->LoadFormulaList(); }));
}

ProgramWindows::~ProgramWindows()
{
    // The most recently created first.
    frmAboutMatrix.reset();
    frmEditMath.reset();
    frmMain.reset();
}

namespace {

class FirstPaintWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint has been handled: what the player sees is on the screen then.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

namespace Startup {

void quitAfterFirstPaint(QWidget *window)
{
    window->installEventFilter(new FirstPaintWatcher(window));
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
}

} // namespace Startup
