/*
 * Shows the stored draws and lets the user import, type in, delete, chart and replay them. The
 * pages share the list held by m_model; setDraws replaces it and refreshes the count, the damaged
 * rows, the charts and the trend page together. Handlers that change the database call loadDraws
 * afterwards, so the window shows what was read back and not what was meant to be written. An
 * import takes two steps: importFile leaves a preview, and btnConfirmImportClick stores it after
 * checking it against the database again. A replay runs from btnReplayClick through runReplay to
 * showReplay, for a bet handed in or for the wheel m_wheelSource gives. Picked reds, a picked draw
 * and settled bets leave the window as signals.
 */
#include "history/DrawHistoryWindow.h"

#include "db/DatabaseKind.h"
#include "drawcheck/Draw.h"
#include "drawcheck/PrizeRules.h"
#include "history/DrawHistoryCharts.h"
#include "history/DrawListModel.h"
#include "history/DrawStatisticsText.h"
#include "history/DrawStore.h"
#include "history/ReplayText.h"
#include "history/TrendChart.h"
#include "wheel/Game.h"
#include "widgets/Dialogs.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/ProgressRun.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// More draws than this are stored with a progress bar.
constexpr int ProgressFrom = 2000;

// Each entry carries its number of draws as item data, and 0 stands for the whole history.
// lastDraws and refreshCharts read that data and not the caption, so captions can be reworded
// freely.
void fillWindowChoices(QComboBox *box, bool withLonger)
{
    for (int n : {30, 50, 100})
        box->addItem(QStringLiteral("近 %1 期").arg(n), n);
    if (withLonger)
        box->addItem(QStringLiteral("近 500 期"), 500);
    // Must stay the last entry: the replay page selects it by position as its default.
    box->addItem(QStringLiteral("全部"), 0);
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The database's prize rules; nothing when they cannot be used, with a hint saying why (a
// failed read has been reported by the access layer already).
std::optional<PrizeTable> prizeRulesOrHint()
{
    QString error;
    std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error);
    if (!prizes && !error.isEmpty())
        ShowHint(error);
    return prizes;
}

// The item has no owner until the caller puts it in a table with setItem. Leaving out the editable
// flag keeps the cell read-only while its text can still be selected.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Builds the pages but reads no draws; showWindow does that each time the window is opened.
// Qt::Window makes this a window of its own even though the parent owns it.
DrawHistoryWindow::DrawHistoryWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDrawHistory"));
    setWindowTitle(QStringLiteral("开奖历史"));
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(1180, 800)));
    // Over the main window, as the program's other windows open.
    if (parent)
        WindowPlacement::centreOver(this, parent);
}

DrawHistoryWindow::~DrawHistoryWindow() = default;

void DrawHistoryWindow::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    pgHistory = new QTabWidget(this);
    pgHistory->setObjectName(QStringLiteral("pgHistory"));
    pgHistory->addTab(buildDrawsPage(), QStringLiteral("开奖记录"));
    pgHistory->addTab(buildChartsPage(), QStringLiteral("号码走势"));
    // Starts without draws; setDraws hands it the list together with the charts.
    tsTrend = new TrendChart(pgHistory);
    pgHistory->addTab(tsTrend, QStringLiteral("走势图"));
    // Reds picked on the 走势图 reach the main window as the hottest reds do.
    connect(tsTrend, &TrendChart::redsWanted, this, &DrawHistoryWindow::redsWanted);
    pgHistory->addTab(buildReplayPage(), QStringLiteral("旋转回测"));
    outer->addWidget(pgHistory);
    // The formula and reds may have been changed elsewhere while this window was open, so the
    // wheel text is renewed on a tab change. The connection comes after the tabs are added: adding
    // the first one already emits currentChanged, and showWheel needs widgets that buildReplayPage
    // creates.
    connect(pgHistory, &QTabWidget::currentChanged, this, Guarded([this] { showWheel(); }));
}

// Builds the draws page and wires its buttons. The page has no parent here and gets one when
// buildLayout adds it as a tab.
QWidget *DrawHistoryWindow::buildDrawsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsDraws"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    btnImport = makeButton(QStringLiteral("btnImport"), QStringLiteral("导入开奖文件…"), page);
    btnImport->setToolTip(QStringLiteral("TXT 或 CSV 文件，每行一期：期号、日期（可省略）、6 个红球、1 个蓝球"));
    btnConfirmImport = makeButton(QStringLiteral("btnConfirmImport"), QStringLiteral("确认导入"), page);
    // Stays disabled until importFile has a preview with at least one draw to store.
    btnConfirmImport->setEnabled(false);
    btnDeleteDraws = makeButton(QStringLiteral("btnDeleteDraws"), QStringLiteral("删除所选"), page);
    btnCheckDraw = makeButton(QStringLiteral("btnCheckDraw"), QStringLiteral("核对所选一期"), page);
    btnCheckDraw->setToolTip(QStringLiteral("把所选的一期开奖号码送到开奖核对窗口（双击一行也可以）"));
    lblDrawCount = new QLabel(QStringLiteral("共 0 期"), page);
    lblDrawCount->setObjectName(QStringLiteral("lblDrawCount"));
    for (QWidget *w : {static_cast<QWidget *>(btnImport), static_cast<QWidget *>(btnConfirmImport),
             static_cast<QWidget *>(btnDeleteDraws), static_cast<QWidget *>(btnCheckDraw)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(lblDrawCount);
    bar->addStretch(1);
    layout->addLayout(bar);

    // The newest draw, typed in as a line of a history file.
    auto *entryBar = new QHBoxLayout;
    entryBar->addWidget(new QLabel(QStringLiteral("最新一期"), page));
    edtNewDraw = new QLineEdit(page);
    edtNewDraw->setObjectName(QStringLiteral("edtNewDraw"));
    // btnEnterDrawClick quotes this text as its example when the line holds no draw, so it should
    // remain a line that can be entered as it stands.
    edtNewDraw->setPlaceholderText(QStringLiteral("2026150 2026-12-17 03 08 12 19 25 31 + 07"));
    edtNewDraw->setToolTip(
        QStringLiteral("期号、日期（可省略）、6 个红球、1 个蓝球，写法与开奖文件的一行相同；按回车即存入"));
    edtNewDraw->setClearButtonEnabled(true);
    edtNewDraw->setMinimumWidth(360);
    btnEnterDraw = makeButton(QStringLiteral("btnEnterDraw"), QStringLiteral("存入这一期"), page);
    btnEnterDraw->setToolTip(QStringLiteral("存入这一期开奖号码，并结算为这一期保存的方案"));
    lblEnterDraw = new QLabel(page);
    lblEnterDraw->setObjectName(QStringLiteral("lblEnterDraw"));
    lblEnterDraw->setWordWrap(true);
    lblEnterDraw->setTextInteractionFlags(Qt::TextSelectableByMouse);
    entryBar->addWidget(edtNewDraw);
    entryBar->addWidget(btnEnterDraw);
    entryBar->addSpacing(12);
    entryBar->addWidget(lblEnterDraw, 1);
    layout->addLayout(entryBar);

    // Rows of the table that are no draw: named, with a way to delete them.
    auto *damagedBar = new QHBoxLayout;
    lblDamagedDraws = new QLabel(page);
    lblDamagedDraws->setObjectName(QStringLiteral("lblDamagedDraws"));
    lblDamagedDraws->setWordWrap(true);
    lblDamagedDraws->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDamagedDraws->setStyleSheet(Look::textColourStyle(Look::ProblemColour));
    btnDeleteDamaged = makeButton(QStringLiteral("btnDeleteDamaged"), QStringLiteral("删除无效的行…"), page);
    damagedBar->addWidget(lblDamagedDraws, 1);
    damagedBar->addWidget(btnDeleteDamaged, 0, Qt::AlignTop);
    // The damaged-row bar takes no room until setDraws finds such rows and shows both widgets.
    lblDamagedDraws->hide();
    btnDeleteDamaged->hide();
    layout->addLayout(damagedBar);

    auto *split = new QSplitter(Qt::Horizontal, page);
    tvDraws = new QTableView(split);
    tvDraws->setObjectName(QStringLiteral("tvDraws"));
    m_model = new DrawListModel(this);
    // No sorting proxy sits between the model and the view, so table row n is draws().at(n).
    // selectedIssues and btnCheckDrawClick depend on that; adding a proxy would mean mapping their
    // indexes first.
    tvDraws->setModel(m_model);
    tvDraws->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvDraws->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvDraws->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvDraws->verticalHeader()->hide();
    tvDraws->verticalHeader()->setDefaultSectionSize(24);
    tvDraws->setAlternatingRowColors(true);
    // Widths are set after setModel, because a header without a model has no columns to size.
    tvDraws->setColumnWidth(0, 90);
    tvDraws->setColumnWidth(1, 100);
    tvDraws->setColumnWidth(2, 170);
    tvDraws->horizontalHeader()->setStretchLastSection(true);

    auto *previewBox = new QWidget(split);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(new QLabel(QStringLiteral("导入预览（确认之前不会存入任何一期）"), previewBox));
    memImportPreview = new QPlainTextEdit(previewBox);
    memImportPreview->setObjectName(QStringLiteral("memImportPreview"));
    memImportPreview->setReadOnly(true);
    memImportPreview->setPlaceholderText(
        QStringLiteral("单击“导入开奖文件…”选择文件。\n\n每行一期，例如：\n2023001 2023-01-01 03 08 12 17 21 25 09\n"
                       "2023002,03,05,11,19,27,31,14\n\n空行、标题行和以 # 开头的注释行会被跳过。"));
    previewLayout->addWidget(memImportPreview);
    split->addWidget(tvDraws);
    split->addWidget(previewBox);
    split->setSizes({500, 620});
    layout->addWidget(split, 1);

    connect(btnImport, &QPushButton::clicked, this, Guarded([this] { btnImportClick(); }));
    connect(btnConfirmImport, &QPushButton::clicked, this, Guarded([this] { btnConfirmImportClick(); }));
    connect(btnDeleteDraws, &QPushButton::clicked, this, Guarded([this] { btnDeleteDrawsClick(); }));
    connect(btnDeleteDamaged, &QPushButton::clicked, this, Guarded([this] { btnDeleteDamagedClick(); }));
    connect(btnCheckDraw, &QPushButton::clicked, this, Guarded([this] { btnCheckDrawClick(); }));
    connect(btnEnterDraw, &QPushButton::clicked, this, Guarded([this] { btnEnterDrawClick(); }));
    // Enter and the button share one handler, so both go through the same checks.
    connect(edtNewDraw, &QLineEdit::returnPressed, this, Guarded([this] { btnEnterDrawClick(); }));
    // The click has made the row current by now, and btnCheckDrawClick works from the current row.
    connect(tvDraws, &QTableView::doubleClicked, this, Guarded([this] { btnCheckDrawClick(); }));
    return page;
}

// Builds the statistics page: the range and pick controls above four charts. The charts are filled
// by refreshCharts, not here.
QWidget *DrawHistoryWindow::buildChartsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCharts"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计范围"), page));
    cbStatWindow = new QComboBox(page);
    cbStatWindow->setObjectName(QStringLiteral("cbStatWindow"));
    fillWindowChoices(cbStatWindow, false);
    bar->addWidget(cbStatWindow);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("红球个数"), page));
    sbPickCount = new QSpinBox(page);
    sbPickCount->setObjectName(QStringLiteral("sbPickCount"));
    sbPickCount->setRange(1, game::MaxRed);
    // Just a starting value; showWindow replaces it with the xuan of the formula in use, if there
    // is one.
    sbPickCount->setValue(10);
    bar->addWidget(sbPickCount);
    btnHotReds = makeButton(QStringLiteral("btnHotReds"), QStringLiteral("选入最热红球"), page);
    btnHotReds->setToolTip(QStringLiteral("把出现次数最多的红球选入主窗口第二步"));
    btnColdReds = makeButton(QStringLiteral("btnColdReds"), QStringLiteral("选入最冷红球"), page);
    btnColdReds->setToolTip(QStringLiteral("把出现次数最少的红球选入主窗口第二步"));
    bar->addWidget(btnHotReds);
    bar->addWidget(btnColdReds);
    bar->addStretch(1);
    cbChart = new QComboBox(page);
    cbChart->setObjectName(QStringLiteral("cbChart"));
    // The order must match the charts array in btnSaveChartClick, which picks the chart by this
    // box's index. The chosen caption also becomes the suggested file name.
    cbChart->addItems({QStringLiteral("红球出现次数"), QStringLiteral("红球当前遗漏"), QStringLiteral("蓝球出现次数"),
        QStringLiteral("蓝球当前遗漏")});
    bar->addWidget(cbChart);
    btnSaveChart = makeButton(QStringLiteral("btnSaveChart"), QStringLiteral("保存为 PNG…"), page);
    bar->addWidget(btnSaveChart);
    layout->addLayout(bar);

    cvRedFrequency = new BarChartView(QStringLiteral("红球出现次数"), Look::RedBall, page);
    cvRedFrequency->setObjectName(QStringLiteral("cvRedFrequency"));
    cvRedGap = new BarChartView(QStringLiteral("红球当前遗漏"), Look::RedBall.lighter(135), page);
    cvRedGap->setObjectName(QStringLiteral("cvRedGap"));
    cvBlueFrequency = new BarChartView(QStringLiteral("蓝球出现次数"), Look::BlueBall, page);
    cvBlueFrequency->setObjectName(QStringLiteral("cvBlueFrequency"));
    cvBlueGap = new BarChartView(QStringLiteral("蓝球当前遗漏"), Look::BlueBall.lighter(135), page);
    cvBlueGap->setObjectName(QStringLiteral("cvBlueGap"));
    // Bars count from 0 and balls from 1, so bar 0 asks for number 1 and bar 6 for number 7. The
    // text is made on hovering and therefore follows the latest m_figures.
    cvRedFrequency->setTipText([this](int i) { return numberTip(false, i + 1); });
    cvRedGap->setTipText([this](int i) { return numberTip(false, i + 1); });
    cvBlueFrequency->setTipText([this](int i) { return numberTip(true, i + 1); });
    cvBlueGap->setTipText([this](int i) { return numberTip(true, i + 1); });
    auto *grid = new QGridLayout;
    grid->addWidget(cvRedFrequency, 0, 0, 1, 2);
    grid->addWidget(cvRedGap, 1, 0, 1, 2);
    grid->addWidget(cvBlueFrequency, 2, 0);
    grid->addWidget(cvBlueGap, 2, 1);
    layout->addLayout(grid, 1);

    // Connected after the box is filled and the charts are built: adding the first entry changes
    // the current index, which would otherwise run refreshCharts too early.
    connect(cbStatWindow, &QComboBox::currentIndexChanged, this, Guarded([this] { refreshCharts(); }));
    connect(btnHotReds, &QPushButton::clicked, this, Guarded([this] { btnHotRedsClick(); }));
    connect(btnColdReds, &QPushButton::clicked, this, Guarded([this] { btnColdRedsClick(); }));
    connect(btnSaveChart, &QPushButton::clicked, this, Guarded([this] { btnSaveChartClick(); }));
    return page;
}

// Builds the replay page: the wheel or bet and its range on top, the draw table on the left, the
// totals by prize level on the right.
QWidget *DrawHistoryWindow::buildReplayPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsReplay"));
    auto *layout = new QVBoxLayout(page);
    lblWheel = new QLabel(page);
    lblWheel->setObjectName(QStringLiteral("lblWheel"));
    lblWheel->setWordWrap(true);
    layout->addWidget(lblWheel);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("蓝球"), page));
    sbReplayBlue = new QSpinBox(page);
    sbReplayBlue->setObjectName(QStringLiteral("sbReplayBlue"));
    sbReplayBlue->setRange(1, game::MaxBlue);
    sbReplayBlue->setValue(1);
    bar->addWidget(sbReplayBlue);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("回测范围"), page));
    cbReplayWindow = new QComboBox(page);
    cbReplayWindow->setObjectName(QStringLiteral("cbReplayWindow"));
    fillWindowChoices(cbReplayWindow, true);
    cbReplayWindow->setCurrentIndex(cbReplayWindow->count() - 1); // all
    bar->addWidget(cbReplayWindow);
    btnReplay = makeButton(QStringLiteral("btnReplay"), QStringLiteral("开始回测"), page);
    btnReplay->setToolTip(QStringLiteral("用主窗口选用的公式和所选红球，逐期核对开奖记录"));
    bar->addWidget(btnReplay);
    btnReplayWheel = makeButton(QStringLiteral("btnReplayWheel"), QStringLiteral("改用主窗口的公式"), page);
    btnReplayWheel->setToolTip(QStringLiteral("不再回测投注方案，改用主窗口选用的公式和所选红球"));
    // Shown by showWheel while a bet is being replayed, as the way back to the main window's
    // formula.
    btnReplayWheel->hide();
    bar->addWidget(btnReplayWheel);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *split = new QSplitter(Qt::Horizontal, page);
    // showReplay fills the columns by position from ReplayText::drawRowTexts, so these seven
    // headers have to keep the order of its texts.
    tvReplay = new QTableWidget(0, 7, split);
    tvReplay->setObjectName(QStringLiteral("tvReplay"));
    tvReplay->setHorizontalHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("所选开出"),
        QStringLiteral("最佳命中"), QStringLiteral("中奖"), QStringLiteral("固定奖金"), QStringLiteral("保证")});
    tvReplay->horizontalHeaderItem(2)->setToolTip(QStringLiteral("开出的红球中有几个在所选红球之中"));
    tvReplay->verticalHeader()->hide();
    tvReplay->verticalHeader()->setDefaultSectionSize(24);
    tvReplay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvReplay->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvReplay->setAlternatingRowColors(true);
    for (auto [column, width] : {std::pair {0, 72}, {1, 158}, {2, 62}, {3, 62}, {4, 130}, {5, 62}})
        tvReplay->setColumnWidth(column, width);
    tvReplay->horizontalHeader()->setStretchLastSection(true);

    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    lblReplaySummary = new QLabel(QStringLiteral("单击“开始回测”。"), right);
    lblReplaySummary->setObjectName(QStringLiteral("lblReplaySummary"));
    lblReplaySummary->setWordWrap(true);
    lblReplaySummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rightLayout->addWidget(lblReplaySummary);
    // Its four headers likewise have to match the texts of ReplayText::levelRows.
    tvReplayLevels = new QTableWidget(0, 4, right);
    tvReplayLevels->setObjectName(QStringLiteral("tvReplayLevels"));
    tvReplayLevels->setHorizontalHeaderLabels(
        {QStringLiteral("奖级"), QStringLiteral("中奖注数"), QStringLiteral("单注奖金"), QStringLiteral("合计")});
    tvReplayLevels->verticalHeader()->hide();
    tvReplayLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvReplayLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tvReplayLevels->verticalHeader()->setDefaultSectionSize(24);
    rightLayout->addWidget(tvReplayLevels);
    cvReplay = new BarChartView(QStringLiteral("各奖级中奖注数"), QColor(0xE0, 0x8A, 0x1E), right);
    cvReplay->setObjectName(QStringLiteral("cvReplay"));
    // The level's name is read from the table beside the chart, so row i must exist for bar i.
    // showReplay ensures this by filling the table before it sets the bars; in the other order a
    // hover could meet a missing item.
    cvReplay->setTipText([this](int i) {
        return ReplayText::levelTip(tvReplayLevels->item(i, 0)->text(), cvReplay->values().value(i));
    });
    rightLayout->addWidget(cvReplay, 1);
    split->addWidget(tvReplay);
    split->addWidget(right);
    split->setSizes({680, 460});
    layout->addWidget(split, 1);

    connect(btnReplay, &QPushButton::clicked, this, Guarded([this] { btnReplayClick(); }));
    connect(btnReplayWheel, &QPushButton::clicked, this, Guarded([this] { btnReplayWheelClick(); }));
    return page;
}

// ---- the draws -------------------------------------------------------------------------

void DrawHistoryWindow::showWindow()
{
    // A failed read does not keep the window from opening; it then shows the draws it had before.
    loadDraws();
    showWheel();
    // The source is optional and may have no formula chosen. With a formula whose xuan is 12 the
    // box starts at 12, and the spin box limits a value beyond its range.
    if (m_wheelSource) {
        if (const Formula *formula = m_wheelSource().formula; formula && formula->xuan > 0)
            sbPickCount->setValue(formula->xuan);
    }
    // Picking a draw for the draw check is offered where a draw-check window takes it.
    btnCheckDraw->setVisible(isSignalConnected(QMetaMethod::fromSignal(&DrawHistoryWindow::drawPicked)));
    WindowPlacement::showForward(this);
}

// Reads the table anew and shows it. On failure it returns false and leaves the list, the charts
// and the damaged rows as they were, so callers can stop without clearing anything.
bool DrawHistoryWindow::loadDraws()
{
    std::optional<DrawStore::Contents> contents = DrawStore::load();
    if (!contents)
        return false;
    setDraws(std::move(*contents));
    return true;
}

void DrawHistoryWindow::setDraws(DrawStore::Contents contents)
{
    // The model comes first, because the texts and charts below read the list back through
    // draws(). The list has been moved out of contents by then and must not be read from there.
    m_model->setDraws(std::move(contents.draws));
    m_damaged = std::move(contents.damaged);
    lblDrawCount->setText(m_damaged.isEmpty()
            ? QStringLiteral("共 %1 期").arg(draws().size())
            : QStringLiteral("共 %1 期（另有 %2 行无效）").arg(draws().size()).arg(m_damaged.size()));
    // m_damaged decides whether the label and its button are seen, so both vanish with the first
    // reload that finds no damaged row.
    lblDamagedDraws->setText(DrawStore::damagedText(m_damaged));
    lblDamagedDraws->setVisible(!m_damaged.isEmpty());
    btnDeleteDamaged->setVisible(!m_damaged.isEmpty());
    refreshCharts();
    tsTrend->setDraws(draws());
}

// Returns a reference to the model's own list. A reload replaces the content behind it, so code
// that needs the old draws across loadDraws must take a copy, and iterators into the list should
// be fetched again.
const QList<StoredDraw> &DrawHistoryWindow::draws() const
{
    return m_model->draws();
}

void DrawHistoryWindow::btnImportClick()
{
    const QString path = Dialogs::handler().fileToOpen(
        QStringLiteral("选择开奖历史文件"), QStringLiteral("开奖历史 (*.txt *.csv);;所有文件 (*)"));
    // An empty path means the dialog was cancelled, and an earlier preview then stays valid.
    if (!path.isEmpty())
        importFile(path);
}

// Reads a history file and shows what confirming would store, without storing anything. The result
// goes to m_preview, from which btnConfirmImportClick takes the draws.
void DrawHistoryWindow::importFile(const QString &path)
{
    // The old preview is dropped before anything can fail. Otherwise an unreadable file could
    // leave the button ready to store the draws of the file before it.
    m_preview.reset();
    btnConfirmImport->setEnabled(false);
    // Read afresh, so that the file is compared with the database as it is now and not with the
    // list on screen.
    std::optional<DrawStore::Contents> stored = DrawStore::load();
    if (!stored)
        return;
    // Taken before the next line moves the contents into the window.
    const DrawImport::Known known = DrawStore::knownOf(*stored);
    setDraws(std::move(*stored));
    DrawImport::Preview preview;
    // The callback fills preview, a local variable, by reference; it is read as soon as run
    // returns. The value of control.report is passed on, so the reader hears the progress box's
    // answer.
    ProgressRun::run(
        this, QStringLiteral("正在读取 %1 ……").arg(QFileInfo(path).fileName()), [&](ProgressRun::Control &control) {
            preview = DrawImport::prepareFile(
                path, known, [&](qint64 done, qint64 total) { return control.report(done, total); });
        });
    // Set before the checks below, so the text for a file that is then turned down can be read as
    // well.
    memImportPreview->setPlainText(
        QStringLiteral("文件：%1\n\n").arg(QDir::toNativeSeparators(path)) + DrawImport::previewText(preview));
    if (!preview.fileError.isEmpty()) {
        ShowHint(preview.fileError);
        return;
    }
    // A refused file gets no message box; m_preview stays empty and the confirm button stays
    // disabled.
    if (preview.refused())
        return;
    // Worked out before the move, since preview must not be asked afterwards. A file that brings
    // nothing new still sets m_preview but leaves the button disabled.
    const bool any = !preview.toStore.isEmpty();
    m_preview = std::move(preview);
    btnConfirmImport->setEnabled(any);
    if (any)
        memImportPreview->appendPlainText(QStringLiteral("\n请核对以上内容，单击“确认导入”存入这些开奖号码。"));
}

// Stores the previewed draws and settles the bets saved for them. The order matters: prize rules,
// a fresh comparison with the database, storing, and then reading back before success is
// announced.
void DrawHistoryWindow::btnConfirmImportClick()
{
    if (!m_preview || m_preview->toStore.isEmpty())
        return;
    // The saved bets are settled as their draws are stored: without the prize rules no draw
    // is stored, and the preview stays for another try.
    const std::optional<PrizeTable> prizes = prizeRulesOrHint();
    if (!prizes)
        return;
    // The draws are copied out before the preview is reset. From here on the preview is used up:
    // whatever fails below, the file has to be imported again.
    const QList<StoredDraw> draws = m_preview->toStore;
    m_preview.reset();
    btnConfirmImport->setEnabled(false);

    // Something else may have stored draws since the preview: then it no longer holds.
    std::optional<DrawStore::Contents> stored = DrawStore::load();
    if (!stored)
        return;
    const DrawImport::Known known = DrawStore::knownOf(*stored);
    // One draw whose number now exists, as a valid or a damaged row, turns the whole import down;
    // there is no partial import of the rest.
    if (std::any_of(draws.begin(), draws.end(),
            [&](const StoredDraw &d) { return known.draws.contains(d.issue) || known.damaged.contains(d.issue); })) {
        ShowHint(QStringLiteral("预览之后开奖记录已有变化，请重新导入文件"));
        return;
    }

    std::unique_ptr<QProgressDialog> progress;
    // Exactly 2000 draws are stored without a box, 2001 with one.
    if (draws.size() > ProgressFrom) {
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("正在导入 %1 期开奖号码……").arg(draws.size()), QString(), 0, int(draws.size()), this);
        progress->setWindowTitle(QStringLiteral("请稍候"));
        progress->setWindowModality(Qt::ApplicationModal);
        // A minimum duration of 0 followed by setValue(0) brings the box up at once instead of
        // after Qt's usual delay.
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    SavedBets::Settled settled;
    // The progress callback returns nothing, so storing cannot be stopped through it. settled
    // collects the settlements by draw number for the messages and the signal below.
    const bool done = SavedBets::storeDraws(draws, *prizes, &settled, [&](qsizetype n) {
        if (progress)
            progress->setValue(int(n));
    });
    // Closed before any message appears, since an application-modal box left open would block the
    // ones that follow.
    progress.reset();
    if (!done) {
        memImportPreview->appendPlainText(QStringLiteral("\n导入失败：没有存入任何一期。"));
        loadDraws();
        return;
    }
    // Success is said only for what the file holds when it is read again.
    const bool reread = loadDraws();
    // this-> is needed because the local draws, the ones to be stored, hides the method. The
    // lookup by number avoids searching the whole list for each imported draw.
    const QHash<qint64, StoredDraw> now = DrawStore::byIssue(this->draws());
    // A draw counts as found when the whole stored record equals it, not just its number. If 120
    // were stored and 118 come back equal, the text names 118 of 120 and drawsSettled is not
    // emitted. A failed read counts as 0 found.
    const qsizetype found = !reread ? 0 : std::count_if(draws.begin(), draws.end(), [&](const StoredDraw &d) {
        const auto it = now.constFind(d.issue);
        return it != now.constEnd() && *it == d;
    });
    if (found != draws.size()) {
        const QString text = QStringLiteral(
            "导入后重新读取数据库，只找到其中的 %1 期（共 %2 期）：数据库文件可能在导入时被替换或改动，"
            "请检查开奖记录后重新导入")
                                 .arg(found)
                                 .arg(draws.size());
        memImportPreview->appendPlainText(QStringLiteral("\n") + text + QStringLiteral("。"));
        ShowHint(text);
        return;
    }
    memImportPreview->appendPlainText(QStringLiteral("\n已导入 %1 期。").arg(found));
    for (auto it = settled.cbegin(); it != settled.cend(); ++it)
        memImportPreview->appendPlainText(SavedBets::summaryText(it.key(), it.value()) + QStringLiteral("。"));
    // The import's own box first, then what it settled.
    ShowDone(QStringLiteral("已导入 %1 期开奖号码").arg(found));
    if (!settled.isEmpty())
        Q_EMIT drawsSettled(settled);
}

// Shows the outcome beside the entry line instead of in a message box. A refusal gets the problem
// colour; any other text clears the style, so the colour of an earlier refusal does not linger.
void DrawHistoryWindow::tellEntry(const QString &text, bool refused)
{
    lblEnterDraw->setStyleSheet(refused ? Look::textColourStyle(Look::ProblemColour) : QString());
    lblEnterDraw->setText(text);
}

// Stores one typed draw and settles the bets saved for it. The checks against the loaded list come
// first because they can explain a refusal in detail; SavedBets::enterDraw then has the last word,
// and its answer is handled even where the checks found nothing.
void DrawHistoryWindow::btnEnterDrawClick()
{
    // Cleared first, because several returns below leave the label empty when the failure has been
    // reported elsewhere; an old message would look like the answer to this entry.
    tellEntry({}, false);
    const DrawImport::LineReading reading = DrawImport::readLine(edtNewDraw->text(), false);
    // A line that a file import would simply pass over is most likely an empty field here, so the
    // user is shown the expected form.
    if (reading.kind == DrawImport::LineKind::Skipped) {
        tellEntry(QStringLiteral("请输入一期开奖号码：期号、日期（可省略）、6 个红球、1 个蓝球，例如 %1")
                      .arg(edtNewDraw->placeholderText()),
            true);
        return;
    }
    if (reading.kind == DrawImport::LineKind::Bad) {
        tellEntry(QStringLiteral("未存入：%1").arg(reading.reason), true);
        return;
    }
    const StoredDraw &draw = reading.draw;
    // Brings m_damaged and the list up to date, since the checks below use both.
    if (!loadDraws())
        return; // reported by the access layer
    const auto damagedText = [](const DrawStore::DamagedRow &row) {
        return QStringLiteral("未存入：第 %1 期已存在，但存着的那一行无效（%2），请先删除无效的行")
            .arg(row.name, row.reason);
    };
    // The iterator points into m_damaged and is valid until the next loadDraws replaces that list,
    // so each use looks the row up again.
    const auto damagedRow = [this](qint64 issue) {
        return std::find_if(
            m_damaged.cbegin(), m_damaged.cend(), [&](const DrawStore::DamagedRow &row) { return row.issue == issue; });
    };
    if (const auto row = damagedRow(draw.issue); row != m_damaged.cend()) {
        tellEntry(damagedText(*row), true);
        return;
    }
    // The import's rules for a draw stored under another number: a five-digit number as a
    // history stored it before 24001 was read as 2024001, or the same day and numbers.
    const QList<StoredDraw> &stored = draws();
    const auto same = [&](const StoredDraw &d) { return d.issue == draw.issue; };
    // If the number itself is stored, this search is skipped and enterDraw decides whether the
    // numbers are the same or in conflict.
    if (std::none_of(stored.cbegin(), stored.cend(), same)) {
        for (const StoredDraw &d : stored) {
            // A writtenIssue of 0 means there is no second number to look for. For a line written
            // as 24001 and read as 2024001, a stored row 24001 is taken as the same draw.
            const bool written = reading.writtenIssue != 0 && d.issue == reading.writtenIssue;
            // Without a date in the line this test is off, as equal numbers alone do not show that
            // two rows are one draw.
            const bool sameDay = !draw.date.isEmpty() && d.date == draw.date && d.draw == draw.draw;
            // The same draw under its short number but with other balls is a conflict, and storing
            // it would leave two versions of one draw.
            if (written && d.draw != draw.draw) {
                tellEntry(QStringLiteral("未存入：") + SavedBets::conflictText(d), true);
                return;
            }
            // Nothing is missing in this case, so it is told as information and not as a refusal.
            if (written || sameDay) {
                tellEntry(QStringLiteral("这组号码已存为第 %1 期，无需再存").arg(d.issue), false);
                return;
            }
        }
    }

    QString error;
    // Loaded directly and not through prizeRulesOrHint, so that the reason appears beside the
    // entry line instead of in a message box.
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error);
    if (!prizes) {
        if (!error.isEmpty()) // a failed read has been reported already
            tellEntry(QStringLiteral("未存入：%1").arg(error), true);
        return;
    }
    QList<SavedBets::Settlement> settled;
    const SavedBets::Entry entry = SavedBets::enterDraw(draw, *prizes, &settled);
    if (entry == SavedBets::Entry::Failed)
        return; // reported by the access layer
    if (entry == SavedBets::Entry::AlreadyStored) {
        tellEntry(QStringLiteral("第 %1 期已存有相同的开奖号码，无需再存").arg(draw.issue), false);
        return;
    }
    // Reached when the stored row differs from this draw although the checks above let it pass,
    // for instance because it was written after they ran. The reload lets the message quote the
    // row itself; the last branch covers a reload that shows neither a valid nor a damaged row.
    if (entry == SavedBets::Entry::Conflict) {
        // The stored row as it is now: valid with other numbers, or one that is no draw.
        loadDraws();
        const auto it = std::find_if(draws().cbegin(), draws().cend(), same);
        if (it != draws().cend())
            tellEntry(QStringLiteral("未存入：") + SavedBets::conflictText(*it), true);
        else if (const auto row = damagedRow(draw.issue); row != m_damaged.cend())
            tellEntry(damagedText(*row), true);
        else
            tellEntry(QStringLiteral("未存入：第 %1 期已存有不同的开奖号码").arg(draw.issue), true);
        return;
    }
    loadDraws();
    // Emptied only on success, so a refused line stays in the field to be corrected. draw belongs
    // to the reading and not to the field, and can still be used below.
    edtNewDraw->clear();
    const QString summary = SavedBets::summaryText(draw.issue, settled);
    tellEntry(QStringLiteral("已存入第 %1 期：%2。%3")
                  .arg(draw.issue)
                  .arg(draw.draw.text())
                  .arg(summary.isEmpty() ? QStringLiteral("没有为这一期保存的方案。") : summary + QStringLiteral("。")),
        false);
    // Receivers expect the import's map from draw number to settlements, so a single entry is
    // wrapped as a map with one key.
    if (!settled.isEmpty())
        Q_EMIT drawsSettled(SavedBets::Settled {{draw.issue, settled}});
}

// Returns draw numbers and not row positions, because a reload may move the rows. Nothing selected
// gives an empty list, which the callers check.
QList<qint64> DrawHistoryWindow::selectedIssues() const
{
    QList<qint64> issues;
    const QModelIndexList rows = tvDraws->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        issues << draws().at(row.row()).issue;
    return issues;
}

void DrawHistoryWindow::btnDeleteDrawsClick()
{
    // Collected once before the question, so the draws deleted are the ones whose count the user
    // confirmed.
    const QList<qint64> issues = selectedIssues();
    if (issues.isEmpty()) {
        ShowHint(QStringLiteral("请先在列表中选择要删除的开奖记录"));
        return;
    }
    if (!AskConfirm(
            QStringLiteral("此操作将删除选择的 %1 期开奖记录，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")
                .arg(issues.size())))
        return;
    DrawStore::deleteDraws(issues);
    // Runs whether or not the deletion worked, so the list shows what the table holds now.
    loadDraws();
}

void DrawHistoryWindow::btnDeleteDamagedClick()
{
    // The rows to be named in the question are read anew, as the ones on screen may have been
    // deleted or repaired since.
    if (!loadDraws())
        return;
    if (m_damaged.isEmpty()) {
        ShowHint(QStringLiteral("开奖记录中没有无效的行"));
        return;
    }
    if (!AskConfirm(
            QStringLiteral("%1\r\r此操作将删除这 %2 行，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")
                .arg(DrawStore::damagedText(m_damaged))
                .arg(m_damaged.size())))
        return;
    // m_damaged is both the list to delete and the list the next loadDraws replaces, so the result
    // is kept and judged after the reload.
    const bool done = DrawStore::deleteDamaged(m_damaged);
    loadDraws();
    if (!done)
        return; // reported by the access layer
    // Success is judged by the rows read back: if 3 were to go and 1 is still there, the message
    // names 1.
    if (m_damaged.isEmpty())
        ShowDone(QStringLiteral("已删除无效的行"));
    else
        ShowHint(QStringLiteral("有 %1 行无效的行没能删除，请用其他工具检查 tb_Draw 表").arg(m_damaged.size()));
}

void DrawHistoryWindow::btnCheckDrawClick()
{
    const QModelIndex current = tvDraws->currentIndex();
    const QList<qint64> issues = selectedIssues();
    // Both are asked for, because a view can keep a current row after the selection has been
    // cleared. With several rows selected, the current one is sent.
    if (!current.isValid() || issues.isEmpty()) {
        ShowHint(QStringLiteral("请先在列表中选择一期开奖号码"));
        return;
    }
    Q_EMIT drawPicked(draws().at(current.row()).draw);
}

// ---- the charts ------------------------------------------------------------------------

void DrawHistoryWindow::refreshCharts()
{
    // Kept in a member because the tooltips and pickReds use it too; they therefore speak of the
    // same range of draws as the bars.
    m_figures = DrawStatistics::compute(draws(), cbStatWindow->currentData().toInt());
    QList<int> redCount, redGap, blueCount, blueGap;
    // The figures are indexed by ball number, so the loop starts at 1 and ball n becomes bar n -
    // 1. numberTip's callers add the 1 back.
    for (int n = 1; n <= game::MaxRed; ++n) {
        redCount << m_figures.red.at(n).count;
        redGap << m_figures.red.at(n).gap;
    }
    for (int n = 1; n <= game::MaxBlue; ++n) {
        blueCount << m_figures.blue.at(n).count;
        blueGap << m_figures.blue.at(n).gap;
    }
    const QString window = DrawStatisticsText::windowText(m_figures, cbStatWindow->currentData().toInt());
    cvRedFrequency->setTitle(QStringLiteral("红球出现次数（%1）").arg(window));
    cvBlueFrequency->setTitle(QStringLiteral("蓝球出现次数（%1）").arg(window));
    cvRedGap->setTitle(QStringLiteral("红球当前遗漏（距上次开出的期数）"));
    cvBlueGap->setTitle(QStringLiteral("蓝球当前遗漏"));
    const QStringList reds = DrawStatisticsText::numberNames(game::MaxRed);
    const QStringList blues = DrawStatisticsText::numberNames(game::MaxBlue);
    cvRedFrequency->setBars(reds, redCount);
    cvRedGap->setBars(reds, redGap);
    cvBlueFrequency->setBars(blues, blueCount);
    cvBlueGap->setBars(blues, blueGap);
}

// Takes the ball's own number, counted from 1, and reads the figures of the last refreshCharts.
QString DrawHistoryWindow::numberTip(bool blue, int number) const
{
    return DrawStatisticsText::numberTip(m_figures, blue, number);
}

// Sends the most or least drawn reds out through redsWanted. The range is the one chosen for the
// charts: with 30 draws and a count of 10, the ten hottest reds of those 30 draws are wanted.
void DrawHistoryWindow::pickReds(bool hottest)
{
    if (draws().isEmpty()) {
        ShowHint(QStringLiteral("还没有开奖记录：请先导入开奖历史文件"));
        return;
    }
    const int n = sbPickCount->value();
    Q_EMIT redsWanted(hottest ? DrawStatistics::hottestReds(m_figures, n) : DrawStatistics::coldestReds(m_figures, n));
}

void DrawHistoryWindow::btnHotRedsClick()
{
    pickReds(true);
}

void DrawHistoryWindow::btnColdRedsClick()
{
    pickReds(false);
}

void DrawHistoryWindow::btnSaveChartClick()
{
    BarChartView *charts[] = {cvRedFrequency, cvRedGap, cvBlueFrequency, cvBlueGap};
    // The box gives -1 when nothing is selected, which becomes 0 here, so the index stays within
    // the four charts.
    const int which = std::clamp(cbChart->currentIndex(), 0, 3);
    QString path = Dialogs::handler().fileToSave(QStringLiteral("保存图表"),
        cbChart->currentText() + QStringLiteral(".png"), QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty())
        return;
    // A name typed as chart becomes chart.png, while chart.PNG is kept as it is.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // Throws FileError when the picture cannot be written, so the message below appears only after
    // a completed save.
    charts[which]->savePng(path);
    ShowDone(QStringLiteral("图表已保存：%1").arg(QDir::toNativeSeparators(path)));
}

// ---- the replay ------------------------------------------------------------------------

QList<StoredDraw> DrawHistoryWindow::lastDraws(const QComboBox *window) const
{
    // Takes the first n entries, which relies on the list having the newest draw first. 0 means
    // the whole history, and a history shorter than n is returned whole.
    const int n = window->currentData().toInt();
    return n > 0 ? draws().mid(0, n) : draws();
}

// Describes what a replay would use now and sets the controls to match: a bet if one was handed
// in, otherwise the wheel from the main window. It is safe to repeat at any time, as it starts no
// replay.
void DrawHistoryWindow::showWheel()
{
    const bool bet = m_replayBet.has_value();
    // A bet brings its own blue balls, so the box has a meaning only for a wheel.
    sbReplayBlue->setEnabled(!bet);
    btnReplayWheel->setVisible(bet);
    if (bet) {
        lblWheel->setText(QStringLiteral("回测投注方案：") + ReplayText::betText(*m_replayBet));
        return;
    }
    if (!m_wheelSource) {
        lblWheel->setText(QStringLiteral("回测用主窗口第一步选用的公式和第二步所选的红球。"));
        return;
    }
    // Asked anew on each call, so the text follows the formula and reds chosen at that moment. The
    // formula pointer is null when none is chosen and has to be checked before use.
    const WheelReplay::Pick pick = m_wheelSource();
    if (!pick.formula) {
        lblWheel->setText(QStringLiteral("回测用主窗口第一步选用的公式和第二步所选的红球：尚未选用公式。"));
        return;
    }
    lblWheel->setText(
        QStringLiteral("公式：%1（选 %2 中 %3 保 %4，共 %5 注）　　所选红球（%6 个）：%7")
            .arg(pick.formula->title)
            .arg(pick.formula->xuan)
            .arg(pick.formula->zhong)
            .arg(pick.formula->bao)
            .arg(pick.formula->rows.size())
            .arg(pick.chosen.size())
            .arg(pick.chosen.isEmpty() ? QStringLiteral("尚未选择") : ReplayText::numbersText(pick.chosen)));
}

// Opens the window on the replay page and replays the given bet at once.
void DrawHistoryWindow::openReplayFor(const Bet &bet)
{
    // Set before showWindow, whose showWheel then already describes the bet. It stays set until
    // btnReplayWheelClick, so pressing the replay button again repeats the same bet.
    m_replayBet = bet;
    showWindow();
    // The page is found by the object name buildReplayPage gives it, so the two names must be
    // changed together.
    pgHistory->setCurrentWidget(pgHistory->findChild<QWidget *>(QStringLiteral("tsReplay")));
    btnReplayClick();
}

void DrawHistoryWindow::btnReplayWheelClick()
{
    // Reset before showWheel, which reads it to decide between bet and wheel and to enable the
    // blue box again.
    m_replayBet.reset();
    showWheel();
    lblReplaySummary->setText(QStringLiteral("单击“开始回测”。"));
}

void DrawHistoryWindow::btnReplayClick()
{
    // Renews the description first, so the text above the tables fits the replay that follows.
    showWheel();
    if (m_replayBet) {
        runReplay(*m_replayBet,
            [this](const WheelReplay::Result &result) { return ReplayText::summary(result, *m_replayBet); });
        return;
    }
    if (!m_wheelSource)
        return;
    QString error;
    // Nothing comes back when the chosen formula and reds cannot be turned into tickets; error
    // then holds the text for the user.
    const std::optional<Computation> computation = WheelReplay::computationOf(m_wheelSource(), &error);
    if (!computation) {
        ShowHint(error);
        return;
    }
    const int blue = sbReplayBlue->value();
    // The wheel's tickets are joined with the one chosen blue into a bet, so wheels and handed-in
    // bets share runReplay. Capturing by reference works because runReplay calls the summary
    // before it returns.
    runReplay(Bet::of(*computation, {blue}), [&](const WheelReplay::Result &result) {
        return ReplayText::summary(result, computation->formula.title, computation->tickets.size(),
            computation->formula.zhong, computation->formula.bao, blue);
    });
}

// Replays a bet over the chosen range and shows the outcome. The caller supplies the summary as a
// function, since it can be written only once the result is known and differs for bets and wheels.
void DrawHistoryWindow::runReplay(const Bet &bet, const std::function<QString(const WheelReplay::Result &)> &summary)
{
    // A list of its own, so the replay keeps working on the same draws whatever the window loads
    // meanwhile.
    const QList<StoredDraw> draws = lastDraws(cbReplayWindow);
    if (draws.isEmpty()) {
        ShowHint(QStringLiteral("还没有开奖记录：请先导入开奖历史文件"));
        return;
    }
    const std::optional<PrizeTable> prizes = prizeRulesOrHint();
    if (!prizes)
        return;
    WheelReplay::Result result;
    ProgressRun::run(this, QStringLiteral("正在用 %1 注回测 %2 期……").arg(bet.tickets.size()).arg(draws.size()),
        [&](ProgressRun::Control &control) {
            result = WheelReplay::replay(
                bet, draws, *prizes, [&](qsizetype done, qsizetype total) { return control.report(done, total); });
        });
    // Figures from a part of the draws would mislead, so a cancelled run fills no table; the text
    // replaces the earlier summary.
    if (result.cancelled) {
        lblReplaySummary->setText(QStringLiteral("回测已取消。"));
        return;
    }
    showReplay(result, summary(result));
}

void DrawHistoryWindow::showReplay(const WheelReplay::Result &result, const QString &summary)
{
    // Every text first: a level's total too large to reckon leaves the page as it was.
    QList<QStringList> drawRows;
    drawRows.reserve(result.draws.size());
    for (const WheelReplay::DrawResult &d : result.draws)
        drawRows << ReplayText::drawRowTexts(d);
    const QList<QStringList> levelRows = ReplayText::levelRows(result);

    // Stops repainting while the cells are filled, which matters for a long history. It has to be
    // switched on again below, or the table would stay frozen.
    tvReplay->setUpdatesEnabled(false);
    // Deletes the old items along with their background and tooltips, so no mark of an earlier
    // replay remains.
    tvReplay->clearContents();
    tvReplay->setRowCount(int(result.draws.size()));
    const QBrush broken(QColor(0xFF, 0xD6, 0xD6));
    for (int r = 0; r < result.draws.size(); ++r) {
        const WheelReplay::DrawResult &d = result.draws.at(r);
        const QStringList &texts = drawRows.at(r);
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem *item = cell(texts.at(c));
            // A draw with kept false has its whole row tinted, cell by cell, because the items
            // have no common row background.
            if (!d.kept)
                item->setBackground(broken);
            tvReplay->setItem(r, c, item);
        }
        // Uses the item the loop above put in the first column, so it must come after it. Draws
        // stored without a date get no tooltip.
        if (!d.draw.date.isEmpty())
            tvReplay->item(r, 0)->setToolTip(d.draw.date);
    }
    tvReplay->setUpdatesEnabled(true);

    tvReplayLevels->setRowCount(int(levelRows.size()));
    QStringList names;
    QList<int> plays;
    // Row r of the texts and result.levels.at(r) must be the same prize level, since the name
    // comes from one and the number of plays from the other.
    for (int r = 0; r < levelRows.size(); ++r) {
        for (int c = 0; c < levelRows.at(r).size(); ++c)
            tvReplayLevels->setItem(r, c, cell(levelRows.at(r).at(c)));
        names << levelRows.at(r).first();
        // The count has 64 bits and the chart takes int, so a count of 3000000000 is drawn as
        // 2147483647 instead of wrapping to a negative bar.
        plays << int(std::min<qint64>(result.levels.at(r).plays, std::numeric_limits<int>::max()));
    }
    cvReplay->setBars(names, plays);
    // Every level in view without scrolling.
    tvReplayLevels->setFixedHeight(tvReplayLevels->horizontalHeader()->sizeHint().height()
        + tvReplayLevels->rowCount() * tvReplayLevels->verticalHeader()->defaultSectionSize()
        + 2 * tvReplayLevels->frameWidth());
    lblReplaySummary->setText(summary);
}
