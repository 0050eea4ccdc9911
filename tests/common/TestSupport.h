#pragma once

#include "FileSystemPlaces.h"
#include "db/ADOHelper.h"
#include "drawcheck/PrizeRules.h"
#include "widgets/Dialogs.h"

#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <deque>
#include <vector>

// Answers the program's dialogs from a script and records what they showed.
class ScriptedDialogs final : public DialogHandler
{
public:
    struct Shown
    {
        Icon icon;
        QString caption;
        QString text;
        QPointer<QWidget> owner; // Dialogs::owner() when the box was asked for
    };

    // Installs a fresh instance as the program's dialog handler and returns it.
    static ScriptedDialogs &install();

    QMessageBox::StandardButton message(
        Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) override;
    QString existingDirectory(const QString &caption) override;
    void printPreview(
        const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint) override;
    bool openUrl(const QUrl &url) override
    {
        openedUrls << url;
        return openUrlAnswer;
    }
    bool askGenerateParameters(GenerateRequest &request) override;
    void followGeneration(WheelGenerateJob &job) override;
    QString fileToSave(const QString &caption, const QString &suggested, const QString &filter) override;
    bool askSaveBet(SaveBetRequest &request) override;

    // Answers for the next message boxes, in order; without one, the first button offered.
    std::deque<QMessageBox::StandardButton> answers;
    // Answers for the next folder pickers; without one, the empty text (cancel).
    std::deque<QString> directories;
    // Answers for the next pickers of a file to write; without one, the empty text (cancel).
    std::deque<QString> filesToSave;
    // When set, print previews are rendered to this PDF file.
    QString previewPdf;
    // Answers for the next "生成公式" questions; without one, the player cancels.
    std::deque<GenerateRequest> generateRequests;
    // Answers for the next 保存方案 dialogs (an empty title keeps the one offered); without
    // one, the player cancels. saveBetOffers records what each dialog offered.
    std::deque<SaveBetRequest> saveBetAnswers;
    QList<SaveBetRequest> saveBetOffers;
    // Cancel a running generation at once instead of waiting for its end.
    bool cancelGeneration = false;

    QList<Shown> shown;
    QStringList directoryCaptions;
    QStringList saveCaptions;
    int previews = 0;
    QList<QUrl> openedUrls;
    // What openUrl answers: false as when no browser can be started.
    bool openUrlAnswer = true;

    QStringList texts() const;
    void clear() { shown.clear(); }
};

// The prize rules seeded into every new database, read back through the program.
PrizeTable todaysPrizeRules();

// A temporary application folder holding Data/Config.ini, Data/Print.fr3 and Data/Bet.fr3 (as shipped) and a
// fresh, empty encrypted Data/lottery.mdb; the program is pointed at it while it lives.
class TempAppDir
{
public:
    TempAppDir();
    ~TempAppDir();

    QString path() const { return m_dir.path(); }
    QString dataPath(const QString &relative) const;
    QString password() const { return m_password; }
    // Writes the 82 ball pictures (small plain squares) into Data/balls: red and white 01..33, blue 01..16.
    void addBallPictures();

    // Stores a formula directly and returns its id.
    qint64 addFormula(const QString &title, int xuan, int zhong, int bao, const std::vector<std::array<int, 6>> &rows);
    // Runs a query directly and returns its rows as texts.
    QList<QStringList> rows(const QString &sql) const;
    int count(const QString &table) const;

private:
    QTemporaryDir m_dir;
    QString m_password;
};
