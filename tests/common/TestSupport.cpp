/*
 * Stands in for the person at the dialogs and for the installed application folder. Scripted
 * answers wait in queues that the dialog overrides consume from the front, and an empty queue
 * yields a default or a cancel instead of blocking. TempAppDir builds a Data folder with settings,
 * templates and a new database, then points AppPaths at it, so ADOHelper calls with DatabaseKind
 * reach that database. Setup steps that check their result throw, which stops a test before it
 * runs on a half-built folder.
 */
#include "TestSupport.h"

#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/IniFile.h"
#include "db/Schema.h"
#include "widgets/WheelGenerateJob.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

ScriptedDialogs &ScriptedDialogs::install()
{
    auto handler = std::make_unique<ScriptedDialogs>();
    // Taken before the move, which leaves the unique_ptr empty. Dialogs owns the object from then
    // on, so the reference is good only while the handler stays installed.
    ScriptedDialogs &ref = *handler;
    Dialogs::setHandler(std::move(handler));
    return ref;
}

QMessageBox::StandardButton ScriptedDialogs::message(
    Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    // Recorded before an answer is chosen, so boxes answered by default are listed too.
    shown.append({icon, caption, text, Dialogs::owner()});
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The first button is the one with the lowest flag value, not the leftmost on screen: for
    // Yes|No, Yes (0x4000, bit 14) is found before No (0x10000, bit 16).
    for (int bit = 0; bit < 32; ++bit)
        if (buttons.testFlag(QMessageBox::StandardButton(1u << bit)))
            return QMessageBox::StandardButton(1u << bit);
    return QMessageBox::Ok;
}

QString ScriptedDialogs::existingDirectory(const QString &caption)
{
    directoryCaptions << caption;
    if (directories.empty())
        return {};
    QString d = directories.front();
    directories.pop_front();
    return d;
}

QString ScriptedDialogs::fileToSave(const QString &caption, const QString &, const QString &)
{
    saveCaptions << caption;
    if (filesToSave.empty())
        return {};
    QString path = filesToSave.front();
    filesToSave.pop_front();
    return path;
}

void ScriptedDialogs::printPreview(
    const std::function<void(QPrinter &)> &configure, const std::function<void(QPrinter *)> &paint)
{
    // Counted before the early return, so a preview is noticed even when no PDF is wanted.
    ++previews;
    if (previewPdf.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    // Set after configure so that the PDF target overrides whatever output it selected.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewPdf);
    paint(&printer);
}

bool ScriptedDialogs::askGenerateParameters(GenerateRequest &request)
{
    if (generateRequests.empty())
        return false;
    request = generateRequests.front();
    generateRequests.pop_front();
    return true;
}

bool ScriptedDialogs::askSaveBet(SaveBetRequest &request)
{
    // Copied before the answer overwrites request, so the offer is kept even when the dialog is
    // cancelled.
    saveBetOffers << request;
    if (saveBetAnswers.empty())
        return false;
    const SaveBetRequest answer = saveBetAnswers.front();
    saveBetAnswers.pop_front();
    if (!answer.title.isEmpty())
        request.title = answer.title;
    // Unlike the title, these two replace the offered values unconditionally, so a scripted answer
    // must fill them in.
    request.issue = answer.issue;
    request.draws = answer.draws;
    return true;
}

void ScriptedDialogs::followGeneration(WheelGenerateJob &job)
{
    if (cancelGeneration)
        job.cancel();
    DialogHandler::followGeneration(job);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const Shown &s : shown)
        t << s.text;
    return t;
}

PrizeTable todaysPrizeRules()
{
    TempAppDir app;
    auto table = PrizeRules::load(DatabaseKind, nullptr);
    if (!table)
        throw std::runtime_error("the new database holds no prize rules");
    return *table;
}

TempAppDir::TempAppDir()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    const QString config = dataPath(QStringLiteral("Config.ini"));
    QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Config.ini"), config);
    QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Print.fr3"), dataPath(QStringLiteral("Print.fr3")));
    QFile::copy(QStringLiteral(LOTTERY_SOURCE_DIR "/Data/Bet.fr3"), dataPath(QStringLiteral("Bet.fr3")));
    // The password is decrypted with the key from the same copied file and then used to create the
    // database, so the program can open it from these settings. The copy must therefore come
    // first.
    const IniFile settings(config);
    m_password = ADOHelper::DecryptString(settings.read(QStringLiteral("access"), QStringLiteral("Password")),
        settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey")));
    QString error;
    if (!Schema::createDatabase(dataPath(QStringLiteral("lottery.mdb")), m_password, {}, &error))
        throw std::runtime_error(error.toStdString());
    // Done last: if an earlier step throws, the destructor does not run, and no override is left
    // behind.
    AppPaths::setApplicationDirOverride(m_dir.path());
}

TempAppDir::~TempAppDir()
{
    // Resets to no override rather than to an earlier one, so two of these folders must not
    // overlap in time.
    AppPaths::setApplicationDirOverride(QString());
}

void TempAppDir::addBallPictures()
{
    QDir(dataPath(QString())).mkpath(QStringLiteral("balls"));
    for (int n = 1; n <= 33; ++n) {
        for (const char *colour : {"red", "white", "blue"}) {
            // Blue balls end at 16, which makes 33 + 33 + 16 = 82 pictures.
            if (n > 16 && qstrcmp(colour, "blue") == 0)
                continue;
            QImage image(36, 36, QImage::Format_ARGB32);
            image.fill(qstrcmp(colour, "red") == 0 ? Qt::red : qstrcmp(colour, "blue") == 0 ? Qt::blue : Qt::lightGray);
            const QString name
                = QStringLiteral("balls/%1%2.png").arg(QLatin1String(colour)).arg(n, 2, 10, QLatin1Char('0'));
            if (!image.save(dataPath(name)))
                throw std::runtime_error("cannot write a ball picture");
        }
    }
}

QString TempAppDir::dataPath(const QString &relative) const
{
    return m_dir.path() + QStringLiteral("/Data/") + relative;
}

qint64 TempAppDir::addFormula(
    const QString &title, int xuan, int zhong, int bao, const std::vector<std::array<int, 6>> &rows)
{
    qint64 id = 0;
    const bool ok = ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
        s.exec({QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, ?, ?, ?, ?)"),
            {title, xuan, zhong, bao, int(rows.size())}});
        // Read inside the same transaction, before the content rows that must refer to this id.
        id = s.MaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"));
        int zhu = 0;
        // Rows are numbered from 1: two rows get zhu 1 and 2, while the title's zhu holds the
        // total, 2.
        for (const auto &r : rows)
            s.exec({QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6)"
                                   " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, ++zhu, r[0], r[1], r[2], r[3], r[4], r[5]}});
    });
    if (!ok)
        throw std::runtime_error("cannot store a test formula");
    return id;
}

QList<QStringList> TempAppDir::rows(const QString &sql) const
{
    Query q;
    ADOHelper::GetQuery(q, {sql, {}}, DatabaseKind);
    QList<QStringList> result;
    // A failed query gives the same empty list as one without rows.
    if (!q.active())
        return result;
    const QStringList names = q.fieldNames();
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString &n : names)
            row << q.fieldText(n);
        result << row;
    }
    return result;
}

int TempAppDir::count(const QString &table) const
{
    Query q;
    ADOHelper::GetQuery(q, {QStringLiteral("select count(*) as n from ") + table, {}}, DatabaseKind);
    // -1 marks a failed query, since 0 is a valid count.
    return q.active() ? q.fieldText(QStringLiteral("n")).toInt() : -1;
}
