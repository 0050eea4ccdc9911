/*
 * Sends message boxes, file pickers, the print preview and other questions through one replaceable
 * handler. Dialogs::handler() creates the widget version on first use unless setHandler() has put
 * another in place, and the free functions at the end are fixed captions and icons over its
 * message(). Most dialogs take their parent from owner(), which looks for the window now in front;
 * the preview and the generation dialogs use the main window. The file pickers start in a folder
 * remembered per caption and store the new one after a pick.
 */
#include "widgets/Dialogs.h"

#include "db/AppPaths.h"
#include "widgets/GenerateDialogs.h"
#include "widgets/Look.h"
#include "widgets/SaveBetDialog.h"
#include "widgets/WheelGenerateJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSettings>

namespace {

// Message texts use single carriage returns as line breaks; Qt's labels want "\n".
QString displayText(QString text)
{
    // Pairs go first: were single returns replaced before them, "a\r\nb" would become "a\n\nb" and
    // show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class WidgetDialogs final : public DialogHandler
{
public:
    QMessageBox::StandardButton message(
        Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(Dialogs::owner());
        box.setWindowTitle(caption);
        box.setText(displayText(text));
        // Keeps Qt from guessing rich text, so a message containing angle brackets shows as
        // written.
        box.setTextFormat(Qt::PlainText);
        // A message may name an address or a file the player wants to copy.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The buttons exist only from here on, so the renaming has to follow. button() gives
        // nullptr for one that was not asked for, hence the tests.
        box.setStandardButtons(buttons);
        // The questions name their answers 【是】 and 【否】; the buttons carry those words.
        if (QAbstractButton *b = box.button(QMessageBox::Yes))
            b->setText(QStringLiteral("是"));
        if (QAbstractButton *b = box.button(QMessageBox::No))
            b->setText(QStringLiteral("否"));
        if (QAbstractButton *b = box.button(QMessageBox::Ok))
            b->setText(QStringLiteral("确定"));
        switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        return QMessageBox::StandardButton(box.exec());
    }

    QString existingDirectory(const QString &caption) override
    {
        QString folder = QFileDialog::getExistingDirectory(Dialogs::owner(), caption, Dialogs::startFolder(caption),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        // Called after a cancel as well: the empty path is ignored there and the stored folder
        // stays. True, because the picked path is itself the folder to remember.
        Dialogs::rememberFolder(caption, folder, true);
        return folder;
    }

    void printPreview(
        const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint) override
    {
        // Declared before the preview, which keeps a pointer to it: locals are destroyed in
        // reverse order, so the printer outlives the dialog.
        QPrinter printer(QPrinter::HighResolution);
        // Runs before the dialog is built, so the preview starts with the page setup chosen here.
        configure(printer);
        QPrintPreviewDialog preview(&printer, Dialogs::mainWindow());
        // The preview may ask for the pages more than once, for instance after a change of paper
        // or orientation, so paint must be able to run repeatedly. Capturing it by reference holds
        // because exec() below returns before this method does.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *p) { paint(p); });
        // Restored, the preview shows a whole page width and most of its height.
        if (const QScreen *screen
            = Dialogs::mainWindow() ? Dialogs::mainWindow()->screen() : QGuiApplication::primaryScreen())
            preview.resize(screen->availableGeometry().size().boundedTo(QSize(1000, 800)));
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        // The sheet opens at 100 %: the zoom is set before the first preview is drawn,
        // so the dialog's zoom box shows it too.
        if (auto *view = preview.findChild<QPrintPreviewWidget *>())
            view->setZoomFactor(1.0);
        preview.exec();
    }

    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    bool askGenerateParameters(GenerateRequest &request) override
    {
        return GenerateDialogs::askParameters(Dialogs::mainWindow(), request);
    }

    void followGeneration(WheelGenerateJob &job) override
    {
        GenerateDialogs::followWithProgress(Dialogs::mainWindow(), job);
    }

    QString fileToOpen(const QString &caption, const QString &filter) override
    {
        QString file = QFileDialog::getOpenFileName(Dialogs::owner(), caption, Dialogs::startFolder(caption), filter);
        Dialogs::rememberFolder(caption, file, false);
        return file;
    }

    bool askSaveBet(SaveBetRequest &request) override { return SaveBetDialog::ask(Dialogs::owner(), request); }

    // QDir::filePath() joins a relative name to the start folder but returns an absolute path
    // unchanged, so a caller that suggests a full path bypasses the remembered folder.
    QString fileToSave(const QString &caption, const QString &suggested, const QString &filter) override
    {
        // A bare suggested name is offered in the start folder.
        const QString start = QDir(Dialogs::startFolder(caption)).filePath(suggested);
        QString file = QFileDialog::getSaveFileName(Dialogs::owner(), caption, start, filter);
        Dialogs::rememberFolder(caption, file, false);
        return file;
    }
};

std::unique_ptr<DialogHandler> &current()
{
    static std::unique_ptr<DialogHandler> h;
    return h;
}

QPointer<QWidget> &mainWindowRef()
{
    // A QPointer turns null when the window is destroyed, so mainWindow() then returns nullptr
    // instead of a dangling pointer.
    static QPointer<QWidget> w;
    return w;
}

// Beside window.ini: the player's own settings, never the shared Config.ini.
QString foldersFile()
{
    return AppPaths::userConfigDir() + QStringLiteral("/folders.ini");
}

QString folderKey(const QString &caption)
{
    // The caption is the key: dialogs with the same caption share a folder, and rewording a
    // caption loses the folder remembered under the old one.
    return QStringLiteral("last/") + caption;
}

} // namespace

// The defaults here let a handler leave out questions it does not support: they return false and
// leave the request untouched.
bool DialogHandler::askGenerateParameters(GenerateRequest &)
{
    return false;
}

bool DialogHandler::askSaveBet(SaveBetRequest &)
{
    return false;
}

// An empty path is also what a cancelled picker returns, so callers need no separate case.
QString DialogHandler::fileToOpen(const QString &, const QString &)
{
    return {};
}

QString DialogHandler::fileToSave(const QString &, const QString &, const QString &)
{
    return {};
}

// Waits for the job without showing anything. The local event loop keeps events running meanwhile,
// and the job's finished signal ends it.
void DialogHandler::followGeneration(WheelGenerateJob &job)
{
    QEventLoop loop;
    QObject::connect(&job, &WheelGenerateJob::finished, &loop, &QEventLoop::quit);
    // Tested after connecting: a job that has already finished will not signal again, and entering
    // the loop would then wait forever.
    if (!job.isFinished())
        loop.exec();
}

namespace Dialogs {

DialogHandler &handler()
{
    // Also covers setHandler() with a null pointer: the next call here builds the widget handler
    // again.
    if (!current())
        current() = std::make_unique<WidgetDialogs>();
    return *current();
}

void setHandler(std::unique_ptr<DialogHandler> h)
{
    // Destroys the handler set before, so a reference obtained earlier from handler() must not be
    // kept across this call.
    current() = std::move(h);
}

void setMainWindow(QWidget *window)
{
    mainWindowRef() = window;
}

QWidget *mainWindow()
{
    return mainWindowRef();
}

QWidget *owner()
{
    // A dialog due to show (a progress dialog shows once its timer fires) shows first:
    // a box shown before it would end up below it and blocked by it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A modal widget comes first because it blocks the other windows: a box parented elsewhere
    // could open behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    // May be nullptr when no main window is set or it is gone; the dialog then opens without a
    // parent.
    return mainWindow();
}

QString startFolder(const QString &caption)
{
    QString last = QSettings(foldersFile(), QSettings::IniFormat).value(folderKey(caption)).toString();
    // The folder may have been deleted or its drive removed since it was stored; the home folder
    // serves then, and also when nothing is stored.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void rememberFolder(const QString &caption, const QString &picked, bool isFolder)
{
    if (picked.isEmpty())
        return; // cancelled
    const QFileInfo info(picked);
    // For a file the folder around it is kept: picking /a/b.txt stores /a, while picking the
    // folder /a/b with isFolder true stores /a/b itself.
    const QString folder = isFolder ? info.absoluteFilePath() : info.absolutePath();
    QSettings settings(foldersFile(), QSettings::IniFormat);
    // Picking from the same folder again leaves the settings file unwritten.
    if (settings.value(folderKey(caption)).toString() == folder)
        return;
    // Makes the directory before the value is stored, as it may not exist on the first pick.
    QDir().mkpath(AppPaths::userConfigDir());
    settings.setValue(folderKey(caption), folder);
}

void showPlainMessage(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::None, Look::ApplicationTitle, text, QMessageBox::Ok);
}

// Differs from showPlainMessage() in the icon alone; both use the application's title as caption.
void showErrorReport(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Critical, Look::ApplicationTitle, text, QMessageBox::Ok);
}

} // namespace Dialogs

// Returns once the player has closed the box, since the widget handler's message() blocks in
// exec(). ShowHint() does the same under another caption.
void ShowDone(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Information, QStringLiteral("完成"), text, QMessageBox::Ok);
}

void ShowHint(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Information, QStringLiteral("提示"), text, QMessageBox::Ok);
}

// Anything other than Yes counts as a refusal, so callers can act on true without looking at how
// the box was closed.
bool AskConfirm(const QString &text)
{
    return Dialogs::handler().message(
               DialogHandler::Icon::Question, QStringLiteral("确认"), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}
