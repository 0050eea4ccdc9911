#include "app/ufrmMain.h"

#include "widgets/Look.h"

#include "app/ufrmAboutMatrix.h"
#include "bet/SavedBetsWindow.h"
#include "bet/ufrmBet.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "db/IniFile.h"
#include "drawcheck/Draw.h"
#include "drawcheck/DrawCheckText.h"
#include "drawcheck/DrawCheckWindow.h"
#include "drawcheck/WinTable.h"
#include "formulas/FormulaEditor.h"
#include "formulas/FormulaStore.h"
#include "history/DrawHistoryWindow.h"
#include "history/DrawStore.h"
#include "history/LedgerWindow.h"
#include "history/SavedBetText.h"
#include "history/WheelReplay.h"
#include "logic/BetSheet.h"
#include "logic/ExportText.h"
#include "logic/WheelCheckText.h"
#include "logic/WheelExpansion.h"
#include "wheel/Checker.h"
#include "wheel/Game.h"
#include "widgets/BallImage.h"
#include "widgets/BallPanel.h"
#include "widgets/BusyGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/FitLabel.h"
#include "widgets/Icons.h"
#include "widgets/LotteryApplication.h"
#include "widgets/StringGrid.h"
#include "widgets/WheelCheckWindow.h"
#include "widgets/WheelGenerateJob.h"
#include "widgets/WinTableView.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Look::ApplicationTitle);
    setFont(Look::tahoma(13));
    buildLayout();
    buildMenus();
    // Restored: 984 × 532 of client area, widened until step one has its full width beside
    // the others; on a small screen no larger than the screen, never below what shows
    // every control.
    layout()->activate();
    const int roomy = minimumWidth() + Step1Width - grp1->minimumWidth();
    resize(WindowPlacement::fitScreen(this, QSize(std::max(984, roomy), 532 + menuBar()->sizeHint().height())));
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    InitGrids();
    // A failure here is shown and ends the remaining steps; the window still opens.
    RunHandler([this] {
        ResetBallImages();
        LoadFormulaList();
    });
}

// ---- the formula list ------------------------------------------------------------

const Formula &TfrmMain::CurrentFormula() const
{
    static const Formula none;
    return m_formula ? *m_formula : none;
}

const Computation *TfrmMain::CurrentComputation() const
{
    if (!m_computation)
        return nullptr;
    QList<int> chosen = m_selectedReds;
    std::sort(chosen.begin(), chosen.end());
    return m_computation->chosen == chosen ? &*m_computation : nullptr;
}

void TfrmMain::LoadFormulaList()
{
    const std::optional<FormulaStore::FormulaList> list = FormulaStore::listFormulas();
    if (!list)
        return; // reported; the list stays as it was
    // The current row stays with its formula wherever the formula now stands; a reload
    // picks nothing.
    const int row = sgMathTitle->Row();
    const qint64 currentId = row > 0 && row <= m_listed.size() ? m_listed.at(row - 1).id : 0;
    m_listed = list->heads;
    sgMathTitle->setUpdatesEnabled(false);
    sgMathTitle->SetRowCount(int(m_listed.size()) + 1);
    for (int n = 1; n <= m_listed.size(); ++n) {
        const Formula &head = m_listed.at(n - 1);
        sgMathTitle->SetCell(ListNumberColumn, n, QString::number(n));
        sgMathTitle->SetCell(ListTitleColumn, n, head.title);
        sgMathTitle->SetCell(ListXuanColumn, n, QString::number(head.xuan));
        sgMathTitle->SetCell(ListZhongColumn, n, QString::number(head.zhong));
        sgMathTitle->SetCell(ListBaoColumn, n, QString::number(head.bao));
        sgMathTitle->SetCell(ListZhuColumn, n, QString::number(head.zhu));
        sgMathTitle->SetCell(ListIdColumn, n, QString::number(head.id));
    }
    sgMathTitle->SetCurrentRowOf(ListIdColumn, currentId > 0 ? QString::number(currentId) : QString());
    sgMathTitle->setUpdatesEnabled(true);
    if (list->damaged != m_damagedShown) {
        m_damagedShown = list->damaged;
        if (!m_damagedShown.isEmpty())
            ShowHint(QStringLiteral("tb_MathTitle 中有 %1 个公式的数据无效，未列入公式列表：%2")
                         .arg(m_damagedShown.size())
                         .arg(m_damagedShown.join(QStringLiteral("、"))));
    }
}

void TfrmMain::sgMathTitleClick()
{
    const int row = sgMathTitle->Row();
    if (row <= 0 || row > m_listed.size())
        return;
    pgResult->setCurrentWidget(stbshtMathContent);

    const Formula picked = m_listed.at(row - 1);
    std::optional<Formula> read = FormulaStore::readFormula(picked);
    if (!read)
        return; // reported; the pick stays as it was
    const qsizetype count = read->rows.size();

    // The database file may have been replaced while the list was up: rows that do not
    // match the listed 注数 send the list back to the file before anything is shown.
    bool rowsMissing = false;
    if (count != picked.zhu) {
        LoadFormulaList();
        const int now = sgMathTitle->Row();
        const bool same = now > 0 && now <= m_listed.size() && m_listed.at(now - 1).sameHead(picked);
        if (!same) {
            forgetFormula();
            ShowHint(QStringLiteral("公式“%1”已不在数据库中（数据库文件可能已被替换），公式列表已重新载入，"
                                    "请重新选择公式")
                         .arg(picked.title));
            return;
        }
        rowsMissing = count == 0;
    }

    m_formula = std::move(read);
    // Tickets of the formula computed before never stay in the grid of this one.
    m_computation.reset();
    showFormula();
    lblMsg->setText(StartCaption());
    if (rowsMissing)
        ShowHint(QStringLiteral("公式“%1”的 %2 注在数据库中已不存在（数据库文件可能已被替换或损坏），"
                                "这个公式无法计算")
                     .arg(picked.title)
                     .arg(picked.zhu));
}

void TfrmMain::showFormula()
{
    const QList<FormulaRow> &rows = m_formula ? m_formula->rows : QList<FormulaRow>();
    sgMathContent->setUpdatesEnabled(false);
    sgResult->setUpdatesEnabled(false);
    sgMathContent->SetRowCount(int(rows.size()) + 1);
    sgResult->SetRowCount(1);
    sgResult->SetRowCount(int(rows.size()) + 1);
    for (int n = 1; n <= rows.size(); ++n) {
        const FormulaRow &row = rows.at(n - 1);
        const QString zhu = QString::number(row.zhu);
        sgResult->SetCell(0, n, zhu);
        sgMathContent->SetCell(0, n, zhu);
        for (int c = 1; c <= int(row.ordinals.size()); ++c)
            sgMathContent->SetCell(c, n, QString::number(row.ordinals[std::size_t(c - 1)]));
    }
    sgMathContent->setUpdatesEnabled(true);
    sgResult->setUpdatesEnabled(true);
}

void TfrmMain::forgetFormula()
{
    m_formula.reset();
    m_computation.reset();
    showFormula();
    lblMsg->setText(StartCaption());
}

QString TfrmMain::StartCaption()
{
    return QStringLiteral("共计 0 注，金额 0 元");
}

void TfrmMain::mniAddMathClick()
{
    if (!m_editor)
        return;
    m_editor->OpenForAdd();
}

bool TfrmMain::mayReplaceEditorInput()
{
    if (!m_editor->HasUnsavedInput())
        return true;
    return AskConfirm(QStringLiteral("公式编辑窗口中有尚未保存的输入，打开其他公式会替换这些输入！\r\r"
                                     "选【是】替换\r\r选【否】保留正在编辑的内容"));
}

void TfrmMain::mniUpdateMathClick()
{
    if (!m_editor)
        return;
    if (sgMathTitle->Row() <= 0)
        return;
    if (!m_formula) {
        ShowHint(QStringLiteral("请先单击选用一个公式，再修改公式"));
        return;
    }
    if (!mayReplaceEditorInput())
        return;
    m_editor->OpenForChange(*m_formula);
}

void TfrmMain::mniDeleteMathClick()
{
    const int row = sgMathTitle->Row();
    if (row <= 0)
        return;
    if (row > m_listed.size())
        return;
    if (!AskConfirm(QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
        return;
    // The picked formula's copy stays in the grids, as it was shown.
    FormulaStore::deleteFormula(m_listed.at(row - 1).id);
    LoadFormulaList();
}

void TfrmMain::mniClearAllClick()
{
    if (!AskConfirm(QStringLiteral("此操作将删除所有公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
        return;
    FormulaStore::deleteAllFormulas();
    LoadFormulaList();
}

// ---- checking and generating formulas ---------------------------------------------

WheelCheckWindow *TfrmMain::CheckWindow()
{
    if (!m_checkWindow)
        m_checkWindow = new WheelCheckWindow(this);
    return m_checkWindow;
}

void TfrmMain::mniCheckMathClick()
{
    if (sgMathTitle->RowCount() <= 1)
        return; // an empty list: nothing to check
    const bool listed = m_formula
        && std::any_of(m_listed.cbegin(), m_listed.cend(), [&](const Formula &f) { return f.id == m_formula->id; });
    if (!listed) {
        ShowHint(QStringLiteral("请先单击选用一个公式，再校验公式"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const wheel::CheckReport report
        = wheel::check(m_formula->xuan, m_formula->zhong, m_formula->bao, m_formula->ordinalRows());
    CheckWindow()->showReport(m_formula->title, report);
    // The wins of the formula played with one blue, over every draw: the same for any reds.
    QString error;
    if (const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error)) {
        Bet bet;
        bet.title = m_formula->title;
        for (int n = 1; n <= m_formula->xuan; ++n)
            bet.chosen << n;
        for (const FormulaRow &row : m_formula->rows)
            bet.tickets << row.ordinals;
        bet.blues = {1};
        const WinTable::Table table = WinTable::of(bet, *prizes);
        const WinTable::Text levels = WinTable::levelText(table);
        const WinTable::Text guarantee = WinTable::guaranteeText(table);
        CheckWindow()->pnlWins->showTables(QStringLiteral("每注配一个蓝球投注。") + WinTable::summaryText(table),
            levels.headers, levels.rows, guarantee.headers, guarantee.rows);
    } else {
        CheckWindow()->pnlWins->clearTables(error);
    }
    QApplication::restoreOverrideCursor();
}

void TfrmMain::mniGenerateMathClick()
{
    if (!m_editor)
        return;
    GenerateRequest request;
    if (!Dialogs::handler().askGenerateParameters(request))
        return;
    wheel::GenerateRequest search;
    search.xuan = request.xuan;
    search.zhong = request.zhong;
    search.bao = request.bao;
    search.seconds = request.seconds;
    search.seed = quint64(QDateTime::currentMSecsSinceEpoch());
    WheelGenerateJob job(search);
    job.start();
    Dialogs::handler().followGeneration(job);

    const wheel::GenerateResult &result = job.result();
    if (!result.error.empty()) {
        const QString problem = WheelCheckText::figuresProblem(search.xuan, search.zhong, search.bao);
        ShowHint(problem.isEmpty() ? QString::fromStdString(result.error) : problem);
        return;
    }
    if (!result.found) {
        ShowHint(WheelCheckText::generationOutcome(result));
        return;
    }
    const wheel::Design &d = result.design;
    // The editor could neither hold nor store it (中6保6 of 选33 is 1,107,568 tickets).
    if (d.rows.size() > std::size_t(FormulaEditor::ZhuMax)) {
        ShowHint(QStringLiteral("生成的公式有 %1 注，超过一个公式最多的 %2 注，无法在编辑窗口中打开和保存；"
                                "请减少选号个数或降低中、保")
                     .arg(d.rows.size())
                     .arg(FormulaEditor::ZhuMax));
        return;
    }
    // The result opens in the editor for adding, for the player to name and store.
    if (!mayReplaceEditorInput())
        return;
    m_editor->OpenForNew(Formula::fromDesign(d));
    if (result.cancelled)
        ShowHint(WheelCheckText::generationOutcome(result));
}

// ---- the draw history -----------------------------------------------------------

DrawHistoryWindow *TfrmMain::HistoryWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new DrawHistoryWindow(this);
        m_historyWindow->setWheelSource([this] {
            return WheelReplay::Pick {m_formula ? &*m_formula : nullptr, m_selectedReds};
        });
        connect(m_historyWindow, &DrawHistoryWindow::redsWanted, this,
            [this](const QList<int> &reds) { RunHandler([&] { PickReds(reds); }); });
        // What a draw stored there settled is told at once.
        connect(m_historyWindow, &DrawHistoryWindow::drawsSettled, this,
            [this](const SavedBets::Settled &settled) { RunHandler([&] { NoticeSettled(settled); }); });
        // A stored draw goes to the draw check, opened as its own button opens it.
        connect(m_historyWindow, &DrawHistoryWindow::drawPicked, this, [this](const Draw &draw) {
            RunHandler([&] {
                btnDrawCheckClick();
                if (m_drawCheckWindow && m_drawCheckWindow->isVisible())
                    m_drawCheckWindow->setDraw(draw);
            });
        });
    }
    return m_historyWindow;
}

void TfrmMain::mniDrawHistoryClick()
{
    HistoryWindow()->showWindow();
}

// ---- the red-ball picker -----------------------------------------------------------

void TfrmMain::imgRed01Click(int number)
{
    if (!m_formula) {
        ShowHint(QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
        return;
    }
    // More chosen than the formula needs can happen after picking a smaller formula:
    // further picks are refused then too; unchoosing is always allowed.
    if (!gpnlRedBalls->isChosen(number) && m_selectedReds.size() >= m_formula->xuan) {
        ShowHint(QStringLiteral("您选择的旋转矩阵公式只需要: %1 个红球").arg(m_formula->xuan));
        return;
    }
    gpnlRedBalls->toggle(number);
    rebuildSelectedReds();
    lblRedBallMsg->setText(QStringLiteral("已选择 %1 个红球").arg(m_selectedReds.size()));
}

int TfrmMain::PickReds(const QList<int> &reds)
{
    btnCleanRedSelectedClick();
    for (int n : reds) {
        if (n < 1 || n > imgRed.size())
            continue;
        const qsizetype before = m_selectedReds.size();
        imgRed01Click(n);
        if (m_selectedReds.size() == before)
            break; // refused, and the refusal has been shown once
    }
    return int(m_selectedReds.size());
}

void TfrmMain::rebuildSelectedReds()
{
    BusyGuard::Scope busy(this);
    m_selectedReds.clear();
    for (const BallImage *ball : gpnlRedBalls->balls()) {
        BusyGuard::yield();
        if (ball->Tag != 0)
            m_selectedReds.append(ball->Tag);
    }
}

void TfrmMain::PreloadBallPictures()
{
    BallImage::preloadPictures(BallPanel::whiteFiles(game::MaxRed));
}

void TfrmMain::ResetBallImages()
{
    gpnlRedBalls->clear();
    gpnlBlueBalls->clear();
}

void TfrmMain::btnCleanRedSelectedClick()
{
    gpnlRedBalls->clear();
    m_selectedReds.clear();
    lblRedBallMsg->setText(QStringLiteral("已选择 0 个红球"));
}

void TfrmMain::btnCleanBlueSelectedClick()
{
    gpnlBlueBalls->clear();
}

// ---- the wheel expansion -------------------------------------------------------------

void TfrmMain::btnComputeClick()
{
    pgResult->setCurrentWidget(stbshtResult);
    // Every ordinal is checked before any cell is written, so a bad formula row leaves
    // the previous result as it was.
    WheelExpansion::Expansion expansion = WheelExpansion::expand(m_formula ? &*m_formula : nullptr, m_selectedReds);
    if (!expansion.computation) {
        ShowHint(expansion.reasonText());
        return;
    }
    const Computation computation = *std::move(expansion.computation);
    {
        BusyGuard::Scope busy(this);
        sgResult->setUpdatesEnabled(false);
        for (int c = 1; c <= game::TicketSize; ++c) {
            BusyGuard::yield();
            for (int r = 1; r <= computation.tickets.size(); ++r) {
                BusyGuard::yield();
                sgResult->SetCell(c, r, QString::number(computation.tickets.at(r - 1)[std::size_t(c - 1)]));
            }
        }
        sgResult->setUpdatesEnabled(true);
    }
    m_computation = computation;
    // The caption's two lines: "计算成功 hh:mm:ss" and the count with the amount.
    lblMsg->setText(
        WheelExpansion::resultCaption(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), computation)
            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// ---- output ------------------------------------------------------------------------

QString TfrmMain::computationProblem() const
{
    // Only what 开始计算 made of the picked formula and the chosen reds is handed out.
    const Computation *computation = CurrentComputation();
    if (m_computation && !computation)
        return DrawCheckText::noComputationText(DrawCheckText::NoComputation::Outdated);
    if (computation && computation->firstRepeatingTicket() >= 0)
        return DrawCheckText::noComputationText(DrawCheckText::NoComputation::RepeatedNumbers);
    return QString();
}

QString TfrmMain::resultProblem() const
{
    if (!m_computation)
        return QStringLiteral("还没有计算结果：请先选好公式和红球，按【开始计算】。");
    return computationProblem();
}

void TfrmMain::btnExportClick()
{
    if (const QString problem = resultProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const Computation computation = *CurrentComputation();
    const QString folder = Dialogs::handler().existingDirectory(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    const QString fileName
        = ExportText::fileName(folder, int(computation.tickets.size()), QDateTime::currentDateTime());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = ExportText::writeFile(fileName, ExportText::computationText(computation), &error);
    QApplication::restoreOverrideCursor();
    if (!written)
        throw FileError(error);
}

void TfrmMain::execTemp(const SqlStatement &statement)
{
    if (m_tempSession)
        m_tempSession->exec(statement);
    else
        ADOHelper::ExecSql(statement, DatabaseKind);
}

void TfrmMain::ClearTempResult()
{
    execTemp(BetSheet::clearTickets());
}

void TfrmMain::FillTempResult()
{
    // The tickets the result grid shows: the current computation's.
    const Computation *current = CurrentComputation();
    if (!current)
        return;
    const Computation computation = *current;
    BusyGuard::Scope busy(this);
    for (qsizetype i = 0; i < computation.tickets.size(); ++i) {
        BusyGuard::yield();
        const Ticket &t = computation.tickets.at(i);
        const auto red = [&](std::size_t k) { return QString::number(t[k]); };
        InsertTempResult(QString::number(computation.formula.rows.at(i).zhu), red(0), red(1), red(2), red(3), red(4),
            red(5), QString());
    }
}

void TfrmMain::InsertTempResult(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
    const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    execTemp(BetSheet::insertTicket(zhu, red1, red2, red3, red4, red5, red6, blue));
}

void TfrmMain::btnPrintResultClick()
{
    if (const QString problem = resultProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    // The scratch rows live on the print's own connection, never in the player's file: a
    // file that can only be read, or a full disk, prints as well, and a failed fill shows
    // no sheet at all.
    report::DataSet tickets;
    const bool filled = ADOHelper::execScratch(DatabaseKind, [&](Session &s) {
        m_tempSession = &s;
        struct Reset
        {
            Session *&session;
            ~Reset() { session = nullptr; }
        } reset {m_tempSession};
        ClearTempResult();
        FillTempResult();
        tickets = BetSheet::readTickets(s);
    });
    if (!filled)
        return;

    const report::Report frxRpt
        = BetSheet::assemble(AppPaths::dataFile(QStringLiteral("Print.fr3")), QDateTime::currentDateTime(), tickets);
    Dialogs::handler().printPreview(
        [&](QPrinter &printer) {
            printer.setFullPage(true); // the sheet draws its own margins
            frxRpt.configure(printer);
        },
        [&](QPrinter *printer) { frxRpt.render(*printer); });
}

// ---- checking the tickets against a draw ---------------------------------------------

DrawCheckWindow *TfrmMain::CheckDrawWindow()
{
    if (!m_drawCheckWindow) {
        m_drawCheckWindow = new DrawCheckWindow(this);
        connect(m_drawCheckWindow, &DrawCheckWindow::historyWanted, this,
            Guarded([this] { HistoryWindow()->showWindow(); }));
    }
    return m_drawCheckWindow;
}

void TfrmMain::btnDrawCheckClick()
{
    // The tickets count only when they are what 开始计算 made of the picked formula and the
    // chosen numbers: the 中/保 promise is judged against those.
    if (const QString problem = computationProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const Computation *computation = CurrentComputation();
    CheckDrawWindow()->openFor(computation ? *computation : Computation());
}

// ---- the bet ---------------------------------------------------------------------------

TfrmBet *TfrmMain::BetWindow()
{
    if (!m_betWindow) {
        m_betWindow = new TfrmBet(this);
        // The bet goes to the draw check and the replay as it was bought.
        connect(m_betWindow, &TfrmBet::checkWanted, this,
            [this](const Bet &bet) { RunHandler([&] { CheckDrawWindow()->openFor(bet); }); });
        connect(m_betWindow, &TfrmBet::replayWanted, this,
            [this](const Bet &bet) { RunHandler([&] { HistoryWindow()->openReplayFor(bet); }); });
        // A bet just saved shows in 我的方案 when that is open.
        connect(m_betWindow, &TfrmBet::betSaved, this, [this](qint64 id) {
            RunHandler([&] {
                if (m_savedWindow && m_savedWindow->isVisible()) {
                    m_savedWindow->refresh();
                    m_savedWindow->selectBet(id);
                }
            });
        });
    }
    return m_betWindow;
}

// ---- saved bets --------------------------------------------------------------------------

SavedBetsWindow *TfrmMain::SavedWindow()
{
    if (!m_savedWindow) {
        m_savedWindow = new SavedBetsWindow(this);
        connect(m_savedWindow, &SavedBetsWindow::openWanted, this, [this](const Bet &bet, const QString &caption) {
            RunHandler([&] {
                showLastDrawToBet();
                BetWindow()->openSaved(bet, caption);
            });
        });
        connect(m_savedWindow, &SavedBetsWindow::checkWanted, this,
            [this](const Bet &bet) { RunHandler([&] { CheckDrawWindow()->openFor(bet); }); });
        connect(
            m_savedWindow, &SavedBetsWindow::ledgerWanted, this, Guarded([this] { BalanceWindow()->showWindow(); }));
    }
    return m_savedWindow;
}

LedgerWindow *TfrmMain::BalanceWindow()
{
    if (!m_ledgerWindow)
        m_ledgerWindow = new LedgerWindow(this);
    return m_ledgerWindow;
}

void TfrmMain::btnSavedBetsClick()
{
    SavedWindow()->showWindow();
}

namespace {

// Beside the database whose draws it speaks of: the newest draw whose results were told, so
// that each is told once.
QString noticesFile()
{
    return QFileInfo(AppPaths::dataFile(QStringLiteral("lottery.mdb"))).absolutePath() + QStringLiteral("/notices.ini");
}

const QString LastNoticedKey = QStringLiteral("settled/lastIssue");

} // namespace

void TfrmMain::NoticeSettledDraws()
{
    const std::optional<QList<SavedBets::Settlement>> settlements = SavedBets::loadSettlements();
    if (!settlements)
        return;
    QSettings notices(noticesFile(), QSettings::IniFormat);
    const SavedBetText::Notice notice
        = SavedBetText::noticeSince(*settlements, notices.value(LastNoticedKey, 0).toLongLong());
    if (notice.newest != 0)
        tellSettled(notice.lines, notice.newest);
}

void TfrmMain::NoticeSettled(const SavedBets::Settled &settled)
{
    QStringList lines;
    qint64 newest = 0;
    for (auto it = settled.cbegin(); it != settled.cend(); ++it) {
        if (const QString line = SavedBets::summaryText(it.key(), it.value()); !line.isEmpty()) {
            lines << line;
            newest = it.key();
        }
    }
    if (m_savedWindow && m_savedWindow->isVisible())
        m_savedWindow->refresh();
    if (m_ledgerWindow && m_ledgerWindow->isVisible())
        m_ledgerWindow->refresh();
    if (!lines.isEmpty())
        tellSettled(lines, newest);
}

void TfrmMain::tellSettled(const QStringList &lines, qint64 newest)
{
    // Told once: noted before the box, which the player may leave open as the program ends.
    QSettings notices(noticesFile(), QSettings::IniFormat);
    if (newest > notices.value(LastNoticedKey, 0).toLongLong()) {
        notices.setValue(LastNoticedKey, newest);
        notices.sync();
    }
    if (Dialogs::handler().message(DialogHandler::Icon::Information, QStringLiteral("开奖结果"),
            lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n要打开“我的方案”查看详情吗？"),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        SavedWindow()->showWindow();
}

void TfrmMain::showLastDrawToBet()
{
    // 重号 is counted against the newest stored draw.
    if (const std::optional<DrawStore::Contents> stored = DrawStore::load())
        BetWindow()->setLastDraw(stored->draws.isEmpty() ? 0 : stored->draws.first().draw.redMask());
}

void TfrmMain::btnBetClick()
{
    // As the draw check: only what 开始计算 made of the picked formula and the chosen reds.
    if (const QString problem = computationProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const Computation *computation = CurrentComputation();
    showLastDrawToBet();
    BetWindow()->openFor(computation ? std::optional<Computation>(*computation) : std::nullopt);
}

// ---- menu ----------------------------------------------------------------------------

void TfrmMain::mniAboutMatrixClick()
{
    if (!m_frmAboutMatrix)
        return;
    m_frmAboutMatrix->show();
    m_frmAboutMatrix->raise();
    m_frmAboutMatrix->activateWindow();
}

void TfrmMain::mniHomePageClick()
{
    const IniFile settings(AppPaths::dataFile(QStringLiteral("Config.ini")));
    const QUrl url(settings.read(QStringLiteral("app"), QStringLiteral("HomePage")), QUrl::StrictMode);
    // Only a web address is handed to the desktop, never a program or a file.
    if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        return;
    if (!Dialogs::handler().openUrl(url))
        ShowHint(QStringLiteral("无法打开浏览器，请在浏览器中输入以下网址访问官方网站：\r\r%1").arg(url.toString()));
}
