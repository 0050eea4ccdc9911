/*
 * Shows the saved bets' costs and winnings over a chosen span of draws, as a table above a balance
 * chart. refresh reads the data into the members and hands over to cbLedgerSpanChange, which turns
 * the chosen count into two draw numbers; showSpan then computes and displays whatever span the
 * two boxes hold. An edit in a box enters at sbIssueChange and ends in showSpan too. The boxes are
 * thus the one source of the span, and m_loaded keeps showSpan idle until a read has succeeded.
 */
#include "history/LedgerWindow.h"

#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "history/LedgerChart.h"
#include "history/LedgerText.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// cbLedgerSpan's item data for a span of the player's own draw numbers.
constexpr int OwnSpan = -1;

// The spin boxes hold the draw numbers as int: far more than the numbers of the game.
qint64 clampedIssue(qint64 issue)
{
    // Keeps the later cast to int from overflowing and matches the range set on the boxes, 1 to
    // the largest int.
    return std::clamp<qint64>(issue, 1, std::numeric_limits<int>::max());
}

} // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns and deletes it.
LedgerWindow::LedgerWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral("盈亏账本"));
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(1040, 720)));
    // Over the main window, as the program's other windows open.
    if (parent)
        WindowPlacement::centreOver(this, parent);
}

LedgerWindow::~LedgerWindow() = default;

void LedgerWindow::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计范围"), this));
    cbLedgerSpan = new QComboBox(this);
    cbLedgerSpan->setObjectName(QStringLiteral("cbLedgerSpan"));
    cbLedgerSpan->setToolTip(QStringLiteral("按已开奖的期数选择范围"));
    for (int n : {10, 30, 100})
        cbLedgerSpan->addItem(QStringLiteral("近 %1 期").arg(n), n);
    cbLedgerSpan->addItem(QStringLiteral("全部"), 0);
    cbLedgerSpan->addItem(QStringLiteral("自选期号"), OwnSpan);
    // Position 3 follows the three counts added by the loop, so another count there would shift
    // it.
    cbLedgerSpan->setCurrentIndex(3); // all
    bar->addWidget(cbLedgerSpan);
    bar->addSpacing(16);
    const auto issueBox = [this](const char *name) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, std::numeric_limits<int>::max());
        box->setGroupSeparatorShown(false);
        // Typing a draw number digit by digit would show the spans of its first digits.
        box->setKeyboardTracking(false);
        box->setMinimumWidth(100);
        return box;
    };
    bar->addWidget(new QLabel(QStringLiteral("从第"), this));
    sbFromIssue = issueBox("sbFromIssue");
    bar->addWidget(sbFromIssue);
    bar->addWidget(new QLabel(QStringLiteral("期到第"), this));
    sbToIssue = issueBox("sbToIssue");
    bar->addWidget(sbToIssue);
    bar->addWidget(new QLabel(QStringLiteral("期"), this));
    bar->addSpacing(16);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setToolTip(QStringLiteral("重新读取方案和开奖结算"));
    bar->addWidget(btnRefresh);
    bar->addStretch(1);
    outer->addLayout(bar);

    lblLedgerMessage = new QLabel(this);
    lblLedgerMessage->setObjectName(QStringLiteral("lblLedgerMessage"));
    lblLedgerMessage->setWordWrap(true);
    lblLedgerMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblLedgerMessage->setStyleSheet(Look::textColourStyle(Look::ProblemColour));
    lblLedgerMessage->hide();
    outer->addWidget(lblLedgerMessage);

    auto *split = new QSplitter(Qt::Vertical, this);
    // The eight columns follow the order of LedgerText::rowTexts. Moving one means changing the
    // headers, the two header tips, the widths and the column numbers in addRow together.
    tvLedger = new QTableWidget(0, 8, split);
    tvLedger->setObjectName(QStringLiteral("tvLedger"));
    tvLedger->setHorizontalHeaderLabels({QStringLiteral("方案"), QStringLiteral("期数"), QStringLiteral("投入 (元)"),
        QStringLiteral("固定奖金 (元)"), QStringLiteral("盈亏 (元)"), QStringLiteral("返还率"),
        QStringLiteral("中奖等级"), QStringLiteral("浮动奖 (注)")});
    tvLedger->horizontalHeaderItem(5)->setToolTip(QStringLiteral("固定奖金占投入的比例，浮动奖不计入"));
    tvLedger->horizontalHeaderItem(7)->setToolTip(QStringLiteral("中浮动奖的注数：奖金未计入盈亏"));
    tvLedger->verticalHeader()->hide();
    tvLedger->verticalHeader()->setDefaultSectionSize(24);
    tvLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvLedger->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvLedger->setAlternatingRowColors(true);
    // Column 7 gets no width here because the last section stretches over the space left.
    for (auto [column, width] : {std::pair {0, 180}, {1, 56}, {2, 86}, {3, 100}, {4, 86}, {5, 70}, {6, 260}})
        tvLedger->setColumnWidth(column, width);
    tvLedger->horizontalHeader()->setStretchLastSection(true);
    cvBalance = new BalanceChart(split);
    cvBalance->setObjectName(QStringLiteral("cvBalance"));
    split->addWidget(tvLedger);
    split->addWidget(cvBalance);
    split->setSizes({300, 380});
    outer->addWidget(split, 1);

    // The signals are connected last, so filling the combo box and setting the boxes' ranges above
    // runs no handler before the table and chart exist.
    connect(cbLedgerSpan, &QComboBox::currentIndexChanged, this, Guarded([this] { cbLedgerSpanChange(); }));
    for (QSpinBox *box : {sbFromIssue, sbToIssue})
        connect(box, &QSpinBox::valueChanged, this, Guarded([this] { sbIssueChange(); }));
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { refresh(); }));
}

// The result of refresh can be ignored here: after a failure the window still opens, with the
// reason in its message label.
void LedgerWindow::showWindow()
{
    refresh();
    WindowPlacement::showForward(this);
}

bool LedgerWindow::refresh()
{
    // Cleared before reading, so that after a failure a change of span returns early in showSpan
    // and leaves the reason on screen.
    m_loaded = false;
    m_settlements.clear();
    m_titles.clear();
    m_issues.clear();
    try {
        std::optional<QList<SavedBets::Settlement>> settlements = SavedBets::loadSettlements();
        // The titles are read only once the settlements have arrived; either one missing counts as
        // a failed read.
        std::optional<QHash<qint64, QString>> titles = settlements ? SavedBets::loadTitles() : std::nullopt;
        if (!settlements || !titles) {
            clearView(QStringLiteral("无法读取开奖结算记录，账本未能显示。"), QStringLiteral("账本未能读取"));
            return false;
        }
        m_settlements = std::move(*settlements);
        m_titles = std::move(*titles);
    } catch (const LotteryError &e) {
        m_settlements.clear();
        clearView(QStringLiteral("无法读取开奖结算记录：%1").arg(e.message()), QStringLiteral("账本未能读取"));
        return false;
    }
    // Without the prize table (the draw check words what is wrong with it) the levels are
    // named by number; the figures stand either way.
    std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, nullptr);
    m_prizes = prizes ? std::move(*prizes) : PrizeTable();
    m_issues = LedgerSeries::settledIssues(m_settlements);
    // Must be set before cbLedgerSpanChange, and after m_issues is filled: showSpan does nothing
    // while it is false, and the span is taken from m_issues.
    m_loaded = true;
    cbLedgerSpanChange();
    return true;
}

// For a count or all, the newest settled draws are written into the boxes. With OwnSpan the boxes
// stay as they are, so a refresh keeps the player's own range. When no draw is settled, newest
// gives nothing, the boxes also stay, and showSpan disables them.
void LedgerWindow::cbLedgerSpanChange()
{
    const int count = cbLedgerSpan->currentData().toInt();
    if (count != OwnSpan) {
        if (const std::optional<LedgerSeries::Span> s = LedgerSeries::newest(m_issues, count)) {
            // Without the blockers, setValue would fire sbIssueChange, which would switch the
            // combo box to OwnSpan and show a span with only one end updated.
            const QSignalBlocker fromBlocker(sbFromIssue);
            const QSignalBlocker toBlocker(sbToIssue);
            sbFromIssue->setValue(int(clampedIssue(s->fromIssue)));
            sbToIssue->setValue(int(clampedIssue(s->toIssue)));
        }
    }
    showSpan();
}

void LedgerWindow::sbIssueChange()
{
    if (cbLedgerSpan->currentData().toInt() != OwnSpan) {
        // Unblocked, the change of index would run cbLedgerSpanChange and with it showSpan, which
        // is called below anyway, so the span would be worked out twice.
        const QSignalBlocker blocker(cbLedgerSpan);
        cbLedgerSpan->setCurrentIndex(cbLedgerSpan->findData(OwnSpan));
    }
    showSpan();
}

LedgerSeries::Span LedgerWindow::span() const
{
    return {sbFromIssue->value(), sbToIssue->value()};
}

// Shows the span in the boxes or the reason there is nothing to show. The cases are tested in
// order: nothing loaded, no settled draw at all, ends reversed, a sum that fails, no bet in the
// span. Each returns early, so the table and chart are filled only at the end and always for the
// same span.
void LedgerWindow::showSpan()
{
    if (!m_loaded)
        return;
    const bool anything = !m_issues.isEmpty();
    sbFromIssue->setEnabled(anything);
    sbToIssue->setEnabled(anything);
    if (!anything) {
        // The message stays empty, as the sentence in the chart's place says enough.
        clearView(QString(), LedgerText::NothingSettled);
        return;
    }
    const LedgerSeries::Span s = span();
    if (s.fromIssue > s.toIssue) {
        const QString why = LedgerText::reversedSpanText(s.fromIssue, s.toIssue);
        clearView(why, why);
        return;
    }
    SavedBets::Ledger l;
    QList<LedgerSeries::Point> points;
    // Ledger and points are both worked out before the table is touched, so a LotteryError from
    // either never leaves a half-filled table beside an old chart.
    try {
        l = SavedBets::ledger(m_titles, m_settlements, s.fromIssue, s.toIssue);
        points = LedgerSeries::balance(m_settlements, s);
    } catch (const LotteryError &e) {
        clearView(e.message(), QStringLiteral("账本未能计算"));
        return;
    }
    // A span can fall between settled draws: with only 5 and 9 settled, 6 to 8 holds none. The
    // return matters for the chart too, since setPoints answers an empty list with the sentence
    // that nothing is settled at all.
    if (l.bets.isEmpty()) {
        const QString why = LedgerText::emptySpanText(s.fromIssue, s.toIssue);
        clearView(why, why);
        return;
    }
    setMessage(QString());
    // Drops the rows of the previous span, as addRow only appends.
    tvLedger->setRowCount(0);
    for (const SavedBets::LedgerRow &row : l.bets)
        addRow(row, false);
    addRow(l.total, true);
    cvBalance->setPoints(points);
}

// Table and chart are emptied together, so neither keeps figures of an earlier span next to the
// new message.
void LedgerWindow::clearView(const QString &message, const QString &chartText)
{
    setMessage(message);
    tvLedger->setRowCount(0);
    cvBalance->showEmpty(chartText);
}

void LedgerWindow::setMessage(const QString &text)
{
    lblLedgerMessage->setText(text);
    lblLedgerMessage->setVisible(!text.isEmpty());
}

// Appends one row; the caller adds the total last to have it at the bottom.
void LedgerWindow::addRow(const SavedBets::LedgerRow &row, bool total)
{
    const QStringList texts = LedgerText::rowTexts(row, m_prizes, total);
    const int r = tvLedger->rowCount();
    tvLedger->insertRow(r);
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Titles and levels read from the left, figures line up on the right.
        item->setTextAlignment(c == 0 || c == 6 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        // Column 4 is the balance: a gain and a loss get different colours, and an exact zero
        // keeps the default one.
        if (c == 4 && row.balance() != 0)
            item->setForeground(row.balance() > 0 ? Look::KeptColour : Look::ProblemColour);
        if (total) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        // A long title or many levels may not fit their column.
        if ((c == 0 && !total) || c == 6)
            item->setToolTip(texts.at(c));
        // The table takes ownership of the item and deletes it when its row is removed.
        tvLedger->setItem(r, c, item);
    }
}
