#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class WheelGenerateJob;

// What the player asks the wheel generator for.
struct GenerateRequest
{
    int xuan = 10;
    int zhong = 6;
    int bao = 5;
    int seconds = 10; // time budget
};

// What a bet is saved as (保存方案): its name, the first draw it is for and how many draws
// it is kept for (守号).
struct SaveBetRequest
{
    QString title;
    qint64 issue = 0; // a draw number such as 2026150; 0 when not known yet
    int draws = 1;
};

// Every modal dialog of the program goes through one replaceable handler, so tests
// answer dialogs in advance and never wait for a person.
class DialogHandler
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };

    virtual ~DialogHandler() = default;

    // A box over Dialogs::owner(), the window it answers.
    virtual QMessageBox::StandardButton message(
        Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
        = 0;
    // The folder the user picked, or the empty text when cancelled. The real pickers start
    // in the folder last used for the same caption (Dialogs::startFolder) and remember
    // the folder of what was picked.
    virtual QString existingDirectory(const QString &caption) = 0;
    // A modal print preview; paint draws every page onto the printer it is given.
    virtual void printPreview(
        const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint)
        = 0;
    // Hands a web address to the desktop; false when no program could be started for it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Asks for 选, 中, 保 and a time budget; false when the player cancels.
    virtual bool askGenerateParameters(GenerateRequest &request);
    // Follows a running generator until it finishes, letting the player cancel it.
    // The default waits without showing anything.
    virtual void followGeneration(WheelGenerateJob &job);
    // The file the player picked to read, or to write (suggested: a name to start from);
    // the empty text when cancelled, which is also the default answer.
    virtual QString fileToOpen(const QString &caption, const QString &filter);
    virtual QString fileToSave(const QString &caption, const QString &suggested, const QString &filter);
    // Asks for the name, first draw and 守号 count of a bet to save; false when the player
    // cancels, which is also the default answer.
    virtual bool askSaveBet(SaveBetRequest &request);
};

namespace Dialogs {

DialogHandler &handler();
// Installs a handler (tests); nullptr restores the real dialogs.
void setHandler(std::unique_ptr<DialogHandler> handler);

// The program's main window.
void setMainWindow(QWidget *window);
QWidget *mainWindow();

// The window a box belongs to: the modal dialog on top (a progress dialog, another box),
// else the window the player works in, else the main window. A box parented there stays
// above every dialog of that window and never brings another window forward. Events
// other than the player's input are handled first, so that a dialog due to show (a
// progress dialog's delayed show) is up and counted.
QWidget *owner();

// Where a file or folder picker with this caption starts: the folder the last pick with
// the same caption was made in, when it still exists, else the home folder. Kept in the
// per-user settings beside window.ini; a file that cannot be read or written is ignored.
QString startFolder(const QString &caption);
// Remembers the folder of picked (a file or a folder) for pickers with this caption.
void rememberFolder(const QString &caption, const QString &picked, bool isFolder);

// The plain dialog of the database layer's failure reports: one OK button, no icon.
void showPlainMessage(const QString &text);
// The application's error report for a failure that left an event handler.
void showErrorReport(const QString &text);

} // namespace Dialogs

// The program's message boxes.
void ShowDone(const QString &text); // caption "完成", information, OK
void ShowHint(const QString &text); // caption "提示", information, OK
bool AskConfirm(const QString &text); // caption "确认", question, Yes/No; true for Yes
