/*
 * Runs the dialog that compares a bet's tickets with a lottery draw and shows what they won. The
 * openers end in showBet(), which stores the bet and the prize rules and calls check(); the check
 * button, Enter in the draw field, a change of blues and a draw sent in from elsewhere can lead to
 * check() too. It clears the old result, tests its inputs, builds an outcome, fills the labels and
 * the level table from it and then moves it into the model. Copying and exporting read that
 * outcome back from the model. The chosen blues live in the ball panel and are read afresh at each
 * check.
 */
#include "drawcheck/DrawCheckWindow.h"

#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "drawcheck/Draw.h"
#include "drawcheck/DrawCheckModel.h"
#include "logic/ExportText.h"
#include "wheel/Game.h"
#include "widgets/BallImage.h"
#include "widgets/BallPanel.h"
#include "widgets/Dialogs.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Keeps the wait cursor up while a long step runs, whatever way the step ends.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so the one pushed here needs exactly one restore; the
    // destructor gives it, also when an exception ends the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and pop one that another step had set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// buildLayout() has to come first, since the calls after it work on the widgets it creates. The
// draw field is still empty at that point, so clearing the blues does not start a check.
DrawCheckWindow::DrawCheckWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDrawCheck"));
    setWindowTitle(QStringLiteral("开奖核对"));
    setModal(false);
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(940, 760)));
    btnCleanBlueSelectedClick(); // every blue unchosen, its picture loaded
}

DrawCheckWindow::~DrawCheckWindow() = default;

// Creates the controls from top to bottom, then connects them, and ends with clearOutcome(), which
// needs the model, the level table and the copy and export buttons to exist.
void DrawCheckWindow::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    lblFormula = new QLabel(this);
    lblFormula->setObjectName(QStringLiteral("lblFormula"));
    lblFormula->setWordWrap(true);
    lblFormula->setFont(Look::titleFont(lblFormula->font()));
    layout->addWidget(lblFormula);

    auto *drawRow = new QHBoxLayout;
    auto *drawCaption = new QLabel(QStringLiteral("开奖号码："), this);
    drawRow->addWidget(drawCaption);
    edtDraw = new QLineEdit(this);
    edtDraw->setObjectName(QStringLiteral("edtDraw"));
    edtDraw->setPlaceholderText(QStringLiteral("6 个红球和 1 个蓝球，例如 03 08 12 17 21 25 + 09"));
    drawCaption->setBuddy(edtDraw);
    drawRow->addWidget(edtDraw, 1);
    btnCheck = new QPushButton(QStringLiteral("核对"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnCheck->setDefault(true);
    drawRow->addWidget(btnCheck);
    layout->addLayout(drawRow);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line kept free for the message, so that nothing below moves when it comes and goes.
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().lineSpacing());
    layout->addWidget(lblMessage);

    auto *blueRow = new QHBoxLayout;
    blueRow->addWidget(new QLabel(QStringLiteral("投注的蓝球（单击选择，可选多个）："), this));
    blueRow->addStretch(1);
    layout->addLayout(blueRow);
    // One row of the sixteen blues, the clear button after a small gap.
    gpnlBlueBalls = new BallPanel(BallPanel::Colour::Blue, game::MaxBlue, {game::MaxBlue, 0, 0}, this);
    gpnlBlueBalls->setObjectName(QStringLiteral("gpnlBlueBalls"));
    // The signal brings the number of the ball, so this lambda takes it and calls RunHandler
    // itself, where the buttons below use Guarded with a handler that has no argument.
    connect(gpnlBlueBalls, &BallPanel::ballClicked, this, [this](int n) { RunHandler([&] { imgBlueClick(n); }); });
    imgBlue = gpnlBlueBalls->balls();
    btnCleanBlueSelected = new QPushButton(QStringLiteral("清空"), gpnlBlueBalls);
    btnCleanBlueSelected->setObjectName(QStringLiteral("btnCleanBlueSelected"));
    btnCleanBlueSelected->setToolTip(QStringLiteral("清空所选的蓝球"));
    // Column 16 stays empty as a gap of at least 8 pixels, and the clear button sits in column 17.
    gpnlBlueBalls->grid()->setColumnMinimumWidth(game::MaxBlue, 8);
    gpnlBlueBalls->grid()->addWidget(btnCleanBlueSelected, 0, game::MaxBlue + 1);
    layout->addWidget(gpnlBlueBalls);

    // The statements on the left, the summary by level on the right; the part keeps its
    // height while the summary is hidden (no blue played), so the plays below stay put.
    auto *summary = new QWidget(this);
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    auto *statements = new QVBoxLayout;
    QFont statementFont = font();
    statementFont.setPixelSize(14);
    lblGuarantee = new QLabel(summary);
    lblGuarantee->setObjectName(QStringLiteral("lblGuarantee"));
    lblMoney = new QLabel(summary);
    lblMoney->setObjectName(QStringLiteral("lblMoney"));
    for (QLabel *label : {lblGuarantee, lblMoney}) {
        label->setFont(statementFont);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statements->addWidget(label);
    }
    statements->addStretch(1);
    summaryRow->addLayout(statements, 1);

    tblLevels = new QTableWidget(summary);
    tblLevels->setObjectName(QStringLiteral("tblLevels"));
    tblLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblLevels->setSelectionMode(QAbstractItemView::NoSelection);
    tblLevels->verticalHeader()->hide();
    tblLevels->verticalHeader()->setDefaultSectionSize(22);
    tblLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblLevels->horizontalHeader()->setStretchLastSection(true);
    // The 22 repeats the row height set above: seven rows take 154 pixels and the fixed height
    // comes to 186. A change of the row height has to be made in both places.
    tblLevels->setFixedSize(480, 22 * 7 + 32); // today's six levels and the total without scrolling
    summaryRow->addWidget(tblLevels, 0, Qt::AlignTop);
    // Read after setFixedSize(), which has already resized the table, so the height is 186 here
    // even though nothing has been shown yet.
    summary->setFixedHeight(tblLevels->height());
    layout->addWidget(summary);

    chkOnlyWinning = new QCheckBox(QStringLiteral("只看中奖的注"), this);
    chkOnlyWinning->setObjectName(QStringLiteral("chkOnlyWinning"));
    layout->addWidget(chkOnlyWinning);

    // The model is a child of the window and lives as long as it does. It holds the current
    // outcome as well as feeding the table of plays.
    m_model = new DrawCheckModel(this);
    tblPlays = new QTableView(this);
    tblPlays->setObjectName(QStringLiteral("tblPlays"));
    tblPlays->setModel(m_model);
    m_model->setFont(tblPlays->font());
    tblPlays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPlays->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPlays->setWordWrap(false);
    // Every row alike and every width fixed: the view never measures its many rows.
    tblPlays->verticalHeader()->hide();
    tblPlays->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblPlays->verticalHeader()->setDefaultSectionSize(24);
    tblPlays->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblPlays->horizontalHeader()->setStretchLastSection(true);
    // The widths are set after setModel() because the header has no sections to size before the
    // model supplies its columns. The last column stretches, so its own width gives way to the
    // space left over.
    for (int c = 0; c < DrawCheckText::PlayColumnCount; ++c)
        tblPlays->setColumnWidth(c, c == DrawCheckText::LevelColumn ? 90 : 70);
    layout->addWidget(tblPlays, 1);

    auto *buttons = new QDialogButtonBox(this);
    btnCopy = buttons->addButton(QStringLiteral("复制到剪贴板"), QDialogButtonBox::ActionRole);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnExport = buttons->addButton(QStringLiteral("导出文本"), QDialogButtonBox::ActionRole);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnHistory = buttons->addButton(QStringLiteral("开奖历史"), QDialogButtonBox::ActionRole);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    btnHistory->setToolTip(QStringLiteral("打开开奖历史，选一期送回这里核对"));
    // Hidden until showBet() finds a receiver for historyWanted().
    btnHistory->setVisible(false);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a QDialog are auto-default: one that has the focus would take over the Enter
    // key. Switching this off keeps btnCheck the default button wherever the focus is among these.
    for (QPushButton *b : {btnCopy, btnExport, btnHistory, close, btnCleanBlueSelected})
        b->setAutoDefault(false);
    // Closing merely hides the window. The bet, the typed draw and the chosen blues stay in place,
    // so the next openFor() can check the same draw again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);

    connect(btnCheck, &QPushButton::clicked, this, Guarded([this] { btnCheckClick(); }));
    connect(edtDraw, &QLineEdit::returnPressed, this, Guarded([this] { btnCheckClick(); }));
    connect(btnCleanBlueSelected, &QPushButton::clicked, this, Guarded([this] { btnCleanBlueSelectedClick(); }));
    // toggled also fires when code changes the box, so the model's filter follows the box in that
    // case too.
    connect(chkOnlyWinning, &QCheckBox::toggled, this, Guarded([this] { chkOnlyWinningClick(); }));
    connect(btnCopy, &QPushButton::clicked, this, Guarded([this] { btnCopyClick(); }));
    connect(btnExport, &QPushButton::clicked, this, Guarded([this] { btnExportClick(); }));
    connect(btnHistory, &QPushButton::clicked, this, Guarded([this] { Q_EMIT historyWanted(); }));
    // Starts the window in the same state that check() returns to before each new result: no
    // outcome, level table hidden, copy and export disabled.
    clearOutcome();
}

// Loads the rules and keeps the loader's error text in m_prizesError for check() to show. A failed
// load passes a null table on, so the window still opens and explains what is wrong.
void DrawCheckWindow::openFor(const Computation &computation)
{
    QString error;
    std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error);
    m_prizesError = error;
    // The table is moved out of the optional into shared ownership, because each outcome is given
    // the same pointer and may have to outlast a later reload of the rules.
    openFor(computation, prizes ? std::make_shared<const PrizeTable>(*std::move(prizes)) : nullptr);
}

// A computation brings no blues, so the choice in the panel is left as it is and blues picked
// earlier count in the next check.
void DrawCheckWindow::openFor(const Computation &computation, std::shared_ptr<const PrizeTable> prizes)
{
    showBet(Bet::of(computation, {}), std::move(prizes));
}

void DrawCheckWindow::openFor(const Bet &bet)
{
    QString error;
    std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error);
    m_prizesError = error;
    openFor(bet, prizes ? std::make_shared<const PrizeTable>(*std::move(prizes)) : nullptr);
}

// Replaces the panel's choice with the blues of the bet. This must happen before showBet(), whose
// check() reads the blues from the panel and not from the bet.
void DrawCheckWindow::openFor(const Bet &bet, std::shared_ptr<const PrizeTable> prizes)
{
    gpnlBlueBalls->setChosen(bet.blues);
    showBet(bet, std::move(prizes));
}

// Stores the bet and the rules before calling check(), which works from these members, and brings
// the window forward last, so that it appears with its result or message already in place.
void DrawCheckWindow::showBet(Bet bet, std::shared_ptr<const PrizeTable> prizes)
{
    // Asked again on each opening, since a receiver may be connected or disconnected after the
    // window was built.
    btnHistory->setVisible(isSignalConnected(QMetaMethod::fromSignal(&DrawCheckWindow::historyWanted)));
    m_bet = std::move(bet);
    m_bet.blues.clear(); // the blues are the panel's
    m_prizes = std::move(prizes);
    lblFormula->setText(m_bet.tickets.isEmpty() ? QStringLiteral("没有可以核对的号码") : DrawCheckText::betLine(m_bet));
    check();
    WindowPlacement::showForward(this);
}

QList<int> DrawCheckWindow::selectedBlues() const
{
    return gpnlBlueBalls->chosen();
}

// Writes the draw as text and lets check() parse it like a typed one, so Draw::text() has to give
// a form that DrawReader::read() accepts. setText() does not emit returnPressed, hence the
// explicit check.
void DrawCheckWindow::setDraw(const Draw &draw)
{
    RunHandler([&] {
        edtDraw->setText(draw.text());
        check();
    });
}

void DrawCheckWindow::btnCheckClick()
{
    check();
}

// The panel is changed first, because check() reads the chosen blues from it.
void DrawCheckWindow::imgBlueClick(int number)
{
    gpnlBlueBalls->toggle(number);
    // A check on the screen follows the blues at once; an empty draw field waits for the draw.
    if (!edtDraw->text().trimmed().isEmpty())
        check();
}

void DrawCheckWindow::btnCleanBlueSelectedClick()
{
    gpnlBlueBalls->clear();
    if (!edtDraw->text().trimmed().isEmpty())
        check();
}

// Changes the filter of the model without computing a new outcome. Copy and export ask the model
// for the same flag, so their text follows this box.
void DrawCheckWindow::chkOnlyWinningClick()
{
    m_model->setOnlyWinning(chkOnlyWinning->isChecked());
}

// Does nothing without an outcome, which matters when the handler is called directly and not
// through the button, disabled at such times.
void DrawCheckWindow::btnCopyClick()
{
    const std::optional<DrawCheckText::Outcome> &outcome = m_model->currentOutcome();
    if (!outcome)
        return;
    {
        WaitCursor wait;
        QApplication::clipboard()->setText(DrawCheckText::reportText(*outcome, m_model->onlyWinning()));
    }
    // Stands outside the block above, so the normal cursor is back before success is reported.
    showMessage(QStringLiteral("核对结果已复制到剪贴板"), false);
}

// Writes the same report as btnCopyClick() to a file named from the chosen folder and the current
// time. An empty folder means no choice was made, and the export ends without a message.
void DrawCheckWindow::btnExportClick()
{
    const std::optional<DrawCheckText::Outcome> &outcome = m_model->currentOutcome();
    if (!outcome)
        return;
    const QString folder = Dialogs::handler().existingDirectory(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    const QString fileName = DrawCheckText::exportFileName(folder, QDateTime::currentDateTime());
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        written = ExportText::writeFile(
            fileName, ExportText::fileBytes(DrawCheckText::reportText(*outcome, m_model->onlyWinning())), &error);
    }
    // A failed write leaves as a FileError with the writer's text, after the wait cursor is gone;
    // the success message is then not reached.
    if (!written)
        throw FileError(error);
    showMessage(QStringLiteral("核对结果已导出到 %1").arg(QDir::toNativeSeparators(fileName)), false);
}

// Tests in a fixed order: tickets, prize rules, an empty draw field, an unreadable draw. The first
// that fails sets the message and ends the check, leaving the cleared state with copy and export
// disabled. With neither tickets nor rules, for example, the player reads about the tickets.
void DrawCheckWindow::check()
{
    clearOutcome();
    if (m_bet.tickets.isEmpty()) {
        showMessage(DrawCheckText::noComputationText(DrawCheckText::NoComputation::NotComputed), false);
        return;
    }
    if (!m_prizes) {
        // PrizeRules::load() leaves the error empty when the database itself failed, so a general
        // sentence stands in for it.
        showMessage(m_prizesError.isEmpty() ? QStringLiteral("无法读取数据库中的奖级表") : m_prizesError, true);
        return;
    }
    if (edtDraw->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("请输入开奖号码，单击选择投注的蓝球，再按【核对】。"), false);
        return;
    }
    const DrawReading reading = DrawReader::read(edtDraw->text());
    if (!reading.draw) {
        showMessage(reading.error, true);
        return;
    }
    // The blues go into a copy, which keeps m_bet free of them and the panel their one source.
    Bet bet = m_bet;
    bet.blues = selectedBlues();
    DrawCheckText::Outcome outcome(std::move(bet), *reading.draw, m_prizes);
    showMessage(QStringLiteral("开奖号码 %1").arg(reading.draw->text()), false);
    // Must come before the next line, which moves the outcome into the model and leaves nothing
    // here to read.
    showOutcome(outcome);
    m_model->setOutcome(std::move(outcome));
    // Enabled once the model holds the outcome, since both handlers take it from there.
    btnCopy->setEnabled(true);
    btnExport->setEnabled(true);
}

// Removes the result but leaves the bet, the draw field, the blues and the message alone, so
// check() can still use its inputs and has to set the message itself.
void DrawCheckWindow::clearOutcome()
{
    m_model->setOutcome(std::nullopt);
    lblGuarantee->clear();
    lblMoney->clear();
    tblLevels->clear();
    // clear() empties the cells and headers but keeps the table's dimensions, so these are set to
    // zero separately.
    tblLevels->setRowCount(0);
    tblLevels->setColumnCount(0);
    tblLevels->hide();
    btnCopy->setEnabled(false);
    btnExport->setEnabled(false);
}

void DrawCheckWindow::showMessage(const QString &text, bool problem)
{
    lblMessage->setText(text);
    // The empty style sheet takes away the problem colour left by an earlier message.
    lblMessage->setStyleSheet(problem ? Look::textColourStyle(Look::ProblemColour) : QString());
}

// Fills the two statements and the level table. It relies on check() having called clearOutcome()
// first: with no level rows it returns early, and the table stays hidden from that call.
void DrawCheckWindow::showOutcome(const DrawCheckText::Outcome &outcome)
{
    const DrawCheck::Guarantee &g = outcome.guarantee();
    lblGuarantee->setText(DrawCheckText::guaranteeStatement(outcome));
    // A broken promise is tested first and shown bold in the problem colour. Of the rest, a
    // promise that was made and kept gets its own colour, and a bet without one gets the plain
    // style, which also wipes the style of the last check.
    if (!g.kept())
        lblGuarantee->setStyleSheet(Look::textColourStyle(Look::ProblemColour) + QStringLiteral("font-weight: bold;"));
    else
        lblGuarantee->setStyleSheet(g.promised() ? Look::textColourStyle(Look::KeptColour) : QString());
    lblMoney->setText(DrawCheckText::moneyStatement(outcome));

    const QList<QStringList> levels = DrawCheckText::levelRows(outcome);
    if (levels.isEmpty())
        return;
    tblLevels->show();
    // The columns must exist before the labels are set, because Qt drops labels beyond the column
    // count.
    tblLevels->setColumnCount(int(levels.first().size()));
    tblLevels->setHorizontalHeaderLabels(levels.first());
    // The first list holds the headers and the last the total. With six levels there are eight
    // lists, so the table gets seven rows and the total, at r = 7, lands in bold in row 6.
    tblLevels->setRowCount(int(levels.size() - 1));
    for (int r = 1; r < levels.size(); ++r)
        for (int c = 0; c < levels.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(levels.at(r).at(c));
            item->setTextAlignment(Qt::AlignCenter);
            if (r == levels.size() - 1) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            // The table takes ownership of the item.
            tblLevels->setItem(r - 1, c, item);
        }
}
