#include "widgets/Dialogs.h"

#include "widgets/GenerateDialogs.h"
#include "widgets/Look.h"
#include "widgets/WheelGenerateJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace {

// Message texts use single carriage returns as line breaks; Qt's labels want "\n".
QString displayText(QString text)
{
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
        QMessageBox box(Dialogs::mainWindow());
        box.setWindowTitle(caption);
        box.setText(displayText(text));
        box.setTextFormat(Qt::PlainText);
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
        return QFileDialog::getExistingDirectory(
            Dialogs::mainWindow(), caption, QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }

    void printPreview(
        const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        configure(printer);
        QPrintPreviewDialog preview(&printer, Dialogs::mainWindow());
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

    void openUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }

    bool askGenerateParameters(GenerateRequest &request) override
    {
        return GenerateDialogs::AskParameters(Dialogs::mainWindow(), request);
    }

    void followGeneration(WheelGenerateJob &job) override
    {
        GenerateDialogs::FollowWithProgress(Dialogs::mainWindow(), job);
    }

    QString fileToOpen(const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
    }

    QString fileToSave(const QString &caption, const QString &suggested, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
    }
};

std::unique_ptr<DialogHandler> &current()
{
    static std::unique_ptr<DialogHandler> h;
    return h;
}

QPointer<QWidget> &mainWindowRef()
{
    static QPointer<QWidget> w;
    return w;
}

} // namespace

bool DialogHandler::askGenerateParameters(GenerateRequest &)
{
    return false;
}

QString DialogHandler::fileToOpen(const QString &, const QString &)
{
    return {};
}

QString DialogHandler::fileToSave(const QString &, const QString &, const QString &)
{
    return {};
}

void DialogHandler::followGeneration(WheelGenerateJob &job)
{
    QEventLoop loop;
    QObject::connect(&job, &WheelGenerateJob::Finished, &loop, &QEventLoop::quit);
    if (!job.IsFinished())
        loop.exec();
}

namespace Dialogs {

DialogHandler &handler()
{
    if (!current())
        current() = std::make_unique<WidgetDialogs>();
    return *current();
}

void setHandler(std::unique_ptr<DialogHandler> h)
{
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

} // namespace Dialogs

void ShowDone(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Information, QStringLiteral("完成"), text, QMessageBox::Ok);
}

void ShowHint(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Information, QStringLiteral("提示"), text, QMessageBox::Ok);
}

bool AskConfirm(const QString &text)
{
    return Dialogs::handler().message(
               DialogHandler::Icon::Question, QStringLiteral("确认"), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void ShowPlainMessage(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::None, Look::ApplicationTitle, text, QMessageBox::Ok);
}

void ShowErrorReport(const QString &text)
{
    Dialogs::handler().message(DialogHandler::Icon::Critical, Look::ApplicationTitle, text, QMessageBox::Ok);
}
