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

// Every modal dialog of the program goes through one replaceable handler, so tests
// answer dialogs in advance and never wait for a person.
class DialogHandler
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };

    virtual ~DialogHandler() = default;

    virtual QMessageBox::StandardButton message(
        Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
        = 0;
    // The folder the user picked, or the empty text when cancelled.
    virtual QString existingDirectory(const QString &caption) = 0;
    // A modal print preview; paint draws every page onto the printer it is given.
    virtual void printPreview(
        const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint)
        = 0;
    virtual void openUrl(const QUrl &url) = 0;
    // Asks for 选, 中, 保 and a time budget; false when the player cancels.
    virtual bool askGenerateParameters(GenerateRequest &request);
    // Follows a running generator until it finishes, letting the player cancel it.
    // The default waits without showing anything.
    virtual void followGeneration(WheelGenerateJob &job);
    // The file the player picked to read, or to write (suggested: a name to start from);
    // the empty text when cancelled, which is also the default answer.
    virtual QString fileToOpen(const QString &caption, const QString &filter);
    virtual QString fileToSave(const QString &caption, const QString &suggested, const QString &filter);
};

namespace Dialogs {

DialogHandler &handler();
// Installs a handler (tests); nullptr restores the real dialogs.
void setHandler(std::unique_ptr<DialogHandler> handler);

// The window modal dialogs stand over.
void setMainWindow(QWidget *window);
QWidget *mainWindow();

} // namespace Dialogs

// The program's message boxes.
void ShowDone(const QString &text); // caption "完成", information, OK
void ShowHint(const QString &text); // caption "提示", information, OK
bool AskConfirm(const QString &text); // caption "确认", question, Yes/No; true for Yes
// The plain dialog of the database layer's failure reports: one OK button, no icon.
void ShowPlainMessage(const QString &text);
// The application's error report for a failure that left an event handler.
void ShowErrorReport(const QString &text);
