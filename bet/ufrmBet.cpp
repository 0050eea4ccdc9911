/*
 * Turns the reds, bankers, blues, mode and conditions the player picks into one bet, and hands it
 * to export, print, check, replay, save and prize analysis. Handlers change the state and then
 * call updateBet, which builds m_bet anew, passes it through applyFilter and refreshes the labels.
 * When no bet can be made, m_problem holds the reason and the output handlers refuse with it. A
 * saved bet is shown from m_saved as stored until leaveSaved drops it. Results that take long to
 * compute are kept under a key made of their inputs.
 */
#include "bet/ufrmBet.h"

#include "bet/FilterPage.h"

#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "drawcheck/WinTable.h"
#include "history/SavedBets.h"
#include "logic/BetSheet.h"
#include "logic/ConditionText.h"
#include "logic/ExportText.h"
#include "logic/FilterCost.h"
#include "logic/NumberText.h"
#include "logic/WheelExpansion.h"
#include "wheel/Game.h"
#include "widgets/BallPanel.h"
#include "widgets/Dialogs.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/ProgressRun.h"
#include "widgets/WinTableView.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A generation on the spot: long enough for a small wheel, short enough to wait for.
constexpr double GenerateSeconds = 3.0;

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The controls must exist before anything else here, as the size is taken from their hint.
// Clearing the blues comes last because it runs the first updateBet, which fills the count label
// and the table of ways.
TfrmBet::TfrmBet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBet"));
    setWindowTitle(QStringLiteral("投注方案"));
    setModal(false);
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(780, sizeHint().height())));
    gpnlRedBalls->clear(); // every ball unchosen, its picture loaded
    showBankerButtons();
    btnCleanBluesClick();
}

TfrmBet::~TfrmBet() = default;

void TfrmBet::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    lblComputation = new QLabel(this);
    lblComputation->setObjectName(QStringLiteral("lblComputation"));
    lblComputation->setWordWrap(true);
    lblComputation->setFont(Look::titleFont(lblComputation->font()));
    layout->addWidget(lblComputation);

    auto *modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("玩法："), this));
    // The buttons' ids are the Bet::Kind values, which is how updateBet finds the button that
    // belongs to m_mode.
    m_modes = new QButtonGroup(this);
    const struct
    {
        QRadioButton **button;
        const char *name;
        QString text;
        QString tip;
        Bet::Kind kind;
    } modeButtons[] = {
        {&rbWheel, "rbWheel", QStringLiteral("旋转矩阵"), QStringLiteral("用主窗口选用的公式组合所选红球"),
            Bet::Kind::Wheel},
        {&rbBanker, "rbBanker", QStringLiteral("胆拖"), QStringLiteral("胆码每注都有，拖码按所选的保证组合"),
            Bet::Kind::Banker},
        {&rbFull, "rbFull", QStringLiteral("复式"), QStringLiteral("所选红球的全部组合"), Bet::Kind::Full},
    };
    for (const auto &m : modeButtons) {
        *m.button = new QRadioButton(m.text, this);
        (*m.button)->setObjectName(QLatin1String(m.name));
        (*m.button)->setToolTip(m.tip);
        m_modes->addButton(*m.button, int(m.kind));
        modes->addWidget(*m.button);
        const Bet::Kind kind = m.kind;
        // Connected to clicked, which setChecked does not send, so updateBet can check a button
        // without starting rbModeClick again.
        connect(*m.button, &QRadioButton::clicked, this, Guarded([this, kind] { rbModeClick(kind); }));
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    pgBet = new QTabWidget(this);
    pgBet->setObjectName(QStringLiteral("pgBet"));
    pgBet->addTab(buildNumbersPage(), QStringLiteral("号码"));
    pnlFilter = new FilterPage(pgBet);
    pgBet->addTab(pnlFilter, QStringLiteral("缩水"));
    auto *wins = new QWidget(pgBet);
    wins->setObjectName(QStringLiteral("tsWins"));
    auto *winsLayout = new QVBoxLayout(wins);
    btnWinTable = new QPushButton(QStringLiteral("计算中奖分析"), wins);
    btnWinTable->setObjectName(QStringLiteral("btnWinTable"));
    btnWinTable->setToolTip(QStringLiteral("对全部 17721088 种开奖逐一计算这个投注的保底奖级、各奖级的机会和平均返还"));
    winsLayout->addWidget(btnWinTable, 0, Qt::AlignLeft);
    pnlWins = new WinTableView(wins);
    pnlWins->clearTables(
        QStringLiteral("按【计算中奖分析】：算出这个投注（含缩水、胆码和蓝球）在每一种开奖下中什么奖。"));
    winsLayout->addWidget(pnlWins, 1);
    pgBet->addTab(wins, QStringLiteral("中奖分析"));
    connect(btnWinTable, &QPushButton::clicked, this, Guarded([this] { btnWinTableClick(); }));
    layout->addWidget(pgBet);
    // A change of the conditions applies at once to a filter in use; a relabelling or a
    // conditional wheel made for other conditions gives way to the plain filter then.
    connect(pnlFilter, &FilterPage::changed, this, Guarded([this] {
        if (m_filter != Filter::None)
            updateBet();
    }));
    connect(pnlFilter->btnApplyFilter, &QPushButton::clicked, this, Guarded([this] { btnApplyFilterClick(); }));
    connect(pnlFilter->btnKeepGuarantee, &QPushButton::clicked, this, Guarded([this] { btnKeepGuaranteeClick(); }));
    connect(pnlFilter->btnClearFilter, &QPushButton::clicked, this, Guarded([this] { btnClearFilterClick(); }));
    connect(
        pnlFilter->btnConditionalWheel, &QPushButton::clicked, this, Guarded([this] { btnConditionalWheelClick(); }));
    connect(pnlFilter->btnLostSets, &QPushButton::clicked, this, Guarded([this] { btnLostSetsClick(); }));
    // activated comes from a choice of the player and not from code setting the index, so filling
    // the list does not load a set. The lambda is there to pass the index on.
    connect(pnlFilter->cbConditionSet, &QComboBox::activated, this,
        [this](int index) { RunHandler([&] { cbConditionSetChange(index); }); });
    connect(pnlFilter->btnSaveConditions, &QPushButton::clicked, this, Guarded([this] { btnSaveConditionsClick(); }));
    connect(
        pnlFilter->btnDeleteConditions, &QPushButton::clicked, this, Guarded([this] { btnDeleteConditionsClick(); }));

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setWordWrap(true);
    lblCount->setFont(Look::titleFont(lblCount->font()));
    layout->addWidget(lblCount);

    // Compares what the same reds would cost played in other ways; showWays fills it. The height
    // is fixed for four rows, so the window does not jump when the number of ways changes.
    tblWays = new QTableWidget(0, 4, this);
    tblWays->setObjectName(QStringLiteral("tblWays"));
    tblWays->setHorizontalHeaderLabels(
        {QStringLiteral("玩法"), QStringLiteral("注数"), QStringLiteral("金额"), QStringLiteral("保证")});
    tblWays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblWays->setSelectionMode(QAbstractItemView::NoSelection);
    tblWays->verticalHeader()->hide();
    tblWays->verticalHeader()->setDefaultSectionSize(24);
    tblWays->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblWays->horizontalHeader()->setStretchLastSection(true);
    // 复式, the full 胆拖, the 胆拖 with its guarantee and the wheel at most.
    tblWays->setFixedHeight(tblWays->horizontalHeader()->sizeHint().height() + 4 * 24 + 2 * tblWays->frameWidth());
    layout->addWidget(tblWays);

    layout->addWidget(buildButtonRow());
    layout->addStretch(1);
}

// Builds the page from the top down: reds, bankers, the guarantee of the 拖码 and blues. The banker
// row gets just its stretch here; showBankerButtons puts the buttons in front of it, one for each
// chosen red.
QWidget *TfrmBet::buildNumbersPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsNumbers"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(buildRedRow());

    layout->addWidget(heading(
        QStringLiteral("胆码（胆拖：单击所选红球中的 1 到 5 个定为胆码，每注都含胆码，其余红球作拖码）："), this));
    pnlBankers = new QWidget(this);
    pnlBankers->setObjectName(QStringLiteral("pnlBankers"));
    auto *bankerRow = new QHBoxLayout(pnlBankers);
    bankerRow->setContentsMargins(0, 0, 0, 0);
    bankerRow->addStretch(1);
    // A banker stands out as a red ball does.
    pnlBankers->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: white; font-weight: bold; }")
                                  .arg(Look::RedBall.name()));
    layout->addWidget(pnlBankers);

    auto *tuo = new QHBoxLayout;
    tuo->addWidget(new QLabel(QStringLiteral("拖码保证："), this));
    cbTuoGuarantee = new QComboBox(this);
    cbTuoGuarantee->setObjectName(QStringLiteral("cbTuoGuarantee"));
    cbTuoGuarantee->setToolTip(QStringLiteral("胆码全中时，拖码开出几个（中）至少有一注含其中几个（保）"));
    cbTuoGuarantee->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tuo->addWidget(cbTuoGuarantee);
    lblTuoGuarantee = new QLabel(this);
    lblTuoGuarantee->setObjectName(QStringLiteral("lblTuoGuarantee"));
    tuo->addWidget(lblTuoGuarantee, 1);
    btnGenerateTuo = new QPushButton(QStringLiteral("现场生成"), this);
    btnGenerateTuo->setObjectName(QStringLiteral("btnGenerateTuo"));
    btnGenerateTuo->setToolTip(QStringLiteral("内置的组合里没有这一种：用生成器现场生成，并逐一验证保证"));
    tuo->addWidget(btnGenerateTuo);
    layout->addLayout(tuo);
    connect(cbTuoGuarantee, &QComboBox::activated, this,
        [this](int index) { RunHandler([&] { cbTuoGuaranteeChange(index); }); });
    connect(btnGenerateTuo, &QPushButton::clicked, this, Guarded([this] { btnGenerateTuoClick(); }));

    layout->addWidget(buildBlueRow());
    layout->addStretch(1); // the 缩水 page is taller: the numbers keep together at the top
    return page;
}

// The panel reports a click with the ball's number and imgRedClick decides what it means; m_chosen
// is the list that counts, and the panel is set from it afterwards.
QWidget *TfrmBet::buildRedRow()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(QStringLiteral("红球（单击选择或取消；旋转矩阵要按公式选足个数）："), box));
    gpnlRedBalls = new BallPanel(BallPanel::Colour::Red, game::MaxRed, {17, 0, 0}, box);
    gpnlRedBalls->setObjectName(QStringLiteral("gpnlRedBalls"));
    connect(gpnlRedBalls, &BallPanel::ballClicked, this, [this](int n) { RunHandler([&] { imgRedClick(n); }); });
    imgRed = gpnlRedBalls->balls();
    column->addWidget(gpnlRedBalls);
    return box;
}

// Unlike the reds, the chosen blues have no member of their own: the panel holds them and
// updateBet reads them from there.
QWidget *TfrmBet::buildBlueRow()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(QStringLiteral("蓝球（单击选择，可选多个；每注号码配每个所选的蓝球各投一注）："), box));
    gpnlBlueBalls = new BallPanel(BallPanel::Colour::Blue, game::MaxBlue, {game::MaxBlue, 0, 0}, box);
    gpnlBlueBalls->setObjectName(QStringLiteral("gpnlBlueBalls"));
    connect(gpnlBlueBalls, &BallPanel::ballClicked, this, [this](int n) { RunHandler([&] { imgBlueClick(n); }); });
    imgBlue = gpnlBlueBalls->balls();
    btnAllBlues = new QPushButton(QStringLiteral("全包"), gpnlBlueBalls);
    btnAllBlues->setObjectName(QStringLiteral("btnAllBlues"));
    btnAllBlues->setToolTip(QStringLiteral("选择全部 16 个蓝球"));
    btnCleanBlues = new QPushButton(QStringLiteral("清空"), gpnlBlueBalls);
    btnCleanBlues->setObjectName(QStringLiteral("btnCleanBlues"));
    btnCleanBlues->setToolTip(QStringLiteral("清空所选的蓝球"));
    // An empty column that sets the two buttons a little apart from the balls.
    gpnlBlueBalls->grid()->setColumnMinimumWidth(game::MaxBlue, 8);
    gpnlBlueBalls->grid()->addWidget(btnAllBlues, 0, game::MaxBlue + 1);
    gpnlBlueBalls->grid()->addWidget(btnCleanBlues, 0, game::MaxBlue + 2);
    column->addWidget(gpnlBlueBalls);
    connect(btnAllBlues, &QPushButton::clicked, this, Guarded([this] { btnAllBluesClick(); }));
    connect(btnCleanBlues, &QPushButton::clicked, this, Guarded([this] { btnCleanBluesClick(); }));
    return box;
}

// Creates the buttons from a table, each entry pairing the member to fill with its handler. The
// handler is copied for the lambda, since the table ends with this function.
QWidget *TfrmBet::buildButtonRow()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const QString playsTip = QStringLiteral("每行一注，形如 01 02 03 04 05 06+07，投注站和购彩软件都能读入");
    const struct
    {
        QPushButton **button;
        const char *name;
        QString text;
        QString tip;
        void (TfrmBet::*handler)();
    } buttons[] = {
        {&btnExportPlays, "btnExportPlays", QStringLiteral("导出投注号码"), playsTip, &TfrmBet::btnExportPlaysClick},
        {&btnCopyPlays, "btnCopyPlays", QStringLiteral("复制投注号码"), playsTip, &TfrmBet::btnCopyPlaysClick},
        {&btnPrintBet, "btnPrintBet", QStringLiteral("打印投注单"),
            QStringLiteral("每注配蓝球打印，每页都有表头和页码，末尾有合计"), &TfrmBet::btnPrintBetClick},
        {&btnCheckBet, "btnCheckBet", QStringLiteral("开奖核对"),
            QStringLiteral("用这个投注方案（含胆码和蓝球）核对开奖号码"), &TfrmBet::btnCheckBetClick},
        {&btnReplayBet, "btnReplayBet", QStringLiteral("历史回测"),
            QStringLiteral("用这个投注方案（含胆码和蓝球）逐期核对开奖历史"), &TfrmBet::btnReplayBetClick},
        {&btnSaveBet, "btnSaveBet", QStringLiteral("保存方案"),
            QStringLiteral("连同每一注号码保存到“我的方案”，开奖号码存入后自动核对"), &TfrmBet::btnSaveBetClick},
    };
    for (const auto &b : buttons) {
        *b.button = new QPushButton(b.text, box);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setToolTip(b.tip);
        row->addWidget(*b.button);
        const auto handler = b.handler;
        connect(*b.button, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    }
    row->addStretch(1);
    return box;
}

// Starts a new bet from the main window's result, or from the reds already here when there is
// none. Bankers and an opened saved bet are dropped; the blues and the filter stay. The state is
// complete before updateBet runs, and the window is brought forward last.
void TfrmBet::openFor(const std::optional<Computation> &computation)
{
    m_saved.reset();
    m_bankers.clear();
    if (computation) {
        m_formula = computation->formula;
        m_chosen = computation->chosen;
        // A new result is shown as the wheel it came from, whatever mode was used before.
        m_mode = Bet::Kind::Wheel;
        const Formula &f = *m_formula;
        lblComputation->setText(
            QStringLiteral("主窗口的计算结果：%1（选%2 中%3保%4），共 %5 注；所选红球：%6")
                .arg(f.title, QString::number(f.xuan), QString::number(f.zhong), QString::number(f.bao),
                    QString::number(computation->tickets.size()), NumberText::listed(m_chosen)));
    } else {
        m_formula.reset();
        // Without a formula the wheel cannot be built, so that mode gives way to 复式; 胆拖 and 复式
        // stay as they were.
        if (m_mode == Bet::Kind::Wheel)
            m_mode = Bet::Kind::Full;
        lblComputation->setText(QStringLiteral("还没有计算结果：可以在下面选红球按复式或胆拖投注；要用旋转矩阵，请先在"
                                               "主窗口选好公式和红球，按【开始计算】。"));
    }
    gpnlRedBalls->setChosen(m_chosen);
    showBankerButtons();
    showConditionSets(pnlFilter->cbConditionSet->currentText());
    updateBet();
    WindowPlacement::showForward(this);
}

// Shows a stored bet with its stored tickets instead of computing them anew. The formula is
// dropped because it need not be the one the bet was made with, and the filter is switched off
// because the tickets are to be shown as they were saved.
void TfrmBet::openSaved(const Bet &bet, const QString &caption)
{
    m_saved = bet;
    m_formula.reset();
    m_chosen = bet.chosen;
    m_bankers = bet.bankers;
    m_mode = bet.kind;
    m_filter = Filter::None;
    lblComputation->setText(caption);
    gpnlRedBalls->setChosen(m_chosen);
    gpnlBlueBalls->setChosen(bet.blues);
    showBankerButtons();
    updateBet();
    WindowPlacement::showForward(this);
}

// Called before a change that the stored tickets can no longer match, such as another red, banker,
// mode or filter; it does nothing when no saved bet is open. Reds and bankers stay as they are.
// The caller runs updateBet afterwards to build the bet anew.
void TfrmBet::leaveSaved()
{
    if (!m_saved)
        return;
    m_saved.reset();
    // Without the formula the wheel cannot be made anew: the same reds as 胆拖 or 复式.
    if (m_mode == Bet::Kind::Wheel && !m_formula)
        m_mode = m_bankers.isEmpty() ? Bet::Kind::Full : Bet::Kind::Banker;
    lblComputation->setText(QStringLiteral("由保存的方案改来：可以选红球按复式或胆拖投注。"));
}

// Makes the row anew from m_chosen, so it must run after each change of the reds. It needs
// btnAllBlues for the height of the row, so the blue row has to be built before the first call.
void TfrmBet::showBankerButtons()
{
    auto *row = static_cast<QHBoxLayout *>(pnlBankers->layout());
    // Deleted at once and not later, so that findChild in btnBankerClick cannot come upon an old
    // button with the same object name.
    for (QPushButton *old : pnlBankers->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    int at = 0;
    for (int red : m_chosen) {
        auto *button = new QPushButton(NumberText::twoDigits(red), pnlBankers);
        button->setObjectName(QStringLiteral("btnBanker") + NumberText::twoDigits(red));
        button->setCheckable(true);
        button->setChecked(m_bankers.contains(red));
        button->setFixedWidth(36);
        button->setToolTip(QStringLiteral("定为胆码，或取消"));
        // The button shows the banker set, which btnBankerClick alone changes.
        connect(button, &QPushButton::clicked, this, [this, red, button] {
            // A checkable button flips itself before clicked is sent. It is first put back to what
            // the set says, so a banker that is refused, such as a sixth one, does not stay
            // marked.
            button->setChecked(m_bankers.contains(red));
            RunHandler([&] { btnBankerClick(red); });
        });
        // Inserted by position, which keeps the buttons in the order of m_chosen and to the left
        // of the stretch.
        row->insertWidget(at++, button);
    }
    // A row's height kept with no button, so that nothing below moves.
    pnlBankers->setMinimumHeight(btnAllBlues->sizeHint().height());
}

// Clicking the mode a saved bet already has changes nothing and must not give up its stored
// tickets, hence the early return.
void TfrmBet::rbModeClick(Bet::Kind kind)
{
    if (m_saved && kind == m_saved->kind)
        return;
    leaveSaved();
    m_mode = kind;
    updateBet();
}

// Adds or removes a red. A red taken out stops being a banker too; when it was the last banker, 胆拖
// has nothing to stand on and the mode goes back to the wheel, or to 复式 without a formula.
void TfrmBet::imgRedClick(int number)
{
    if (number < 1 || number > game::MaxRed)
        return;
    leaveSaved();
    if (m_chosen.contains(number)) {
        m_chosen.removeOne(number);
        // The removal happens inside the condition and has to stay its first operand: it must take
        // place in each mode, not just in 胆拖.
        if (m_bankers.removeOne(number) && m_bankers.isEmpty() && m_mode == Bet::Kind::Banker)
            m_mode = m_formula ? Bet::Kind::Wheel : Bet::Kind::Full;
    } else {
        m_chosen << number;
        // Kept ascending, so the banker buttons run in number order whatever order the reds were
        // clicked in.
        std::sort(m_chosen.begin(), m_chosen.end());
    }
    gpnlRedBalls->setChosen(m_chosen);
    showBankerButtons();
    updateBet();
}

// Marks or unmarks a chosen red as banker and changes its button in place. Calling
// showBankerButtons here would delete the button whose click is still being handled.
void TfrmBet::btnBankerClick(int number)
{
    if (!m_chosen.contains(number))
        return;
    leaveSaved();
    if (m_bankers.contains(number)) {
        m_bankers.removeOne(number);
        if (m_bankers.isEmpty() && m_mode == Bet::Kind::Banker) // no 胆拖 left: the wheel, or 复式
            m_mode = m_formula ? Bet::Kind::Wheel : Bet::Kind::Full;
    } else {
        // A ticket has 6 reds, so with 5 bankers marked the next one is refused; at least one
        // place must be left for the 拖码.
        if (m_bankers.size() >= game::TicketSize - 1) {
            ShowHint(QStringLiteral("胆码最多 5 个：每注 6 个红球中至少要留一个给拖码"));
            return;
        }
        m_bankers << number;
        std::sort(m_bankers.begin(), m_bankers.end());
        m_mode = Bet::Kind::Banker; // marking a banker is asking for 胆拖
    }
    if (auto *button
        = pnlBankers->findChild<QPushButton *>(QStringLiteral("btnBanker") + NumberText::twoDigits(number)))
        button->setChecked(m_bankers.contains(number));
    updateBet();
}

// Offers the guarantees that fit the present numbers of bankers and 拖码. It may change m_guarantee,
// so updateBet calls it before the bet is built.
void TfrmBet::showTuoGuarantees()
{
    const int d = int(m_bankers.size());
    const QList<BankerWheel::TuoGuarantee> offered = BankerWheel::guaranteesFor(d, tuoCount());
    // Refilling the list moves its index several times; the blocker keeps those steps from being
    // sent out as changes.
    const QSignalBlocker quiet(cbTuoGuarantee);
    cbTuoGuarantee->clear();
    for (const BankerWheel::TuoGuarantee &g : offered) {
        // Each entry carries its two figures as data, so cbTuoGuaranteeChange can read the choice
        // without taking the text apart.
        cbTuoGuarantee->addItem(BankerWheel::isFull(d, g)
                ? QStringLiteral("全部组合（%1）").arg(BankerWheel::guaranteeName(g))
                : BankerWheel::guaranteeName(g),
            QVariant::fromValue(QList<int> {g.zhong, g.bao}));
    }
    // The pick stays while it can hold; else the full 胆拖, the first.
    if (!offered.contains(m_guarantee))
        m_guarantee = offered.isEmpty() ? BankerWheel::TuoGuarantee {} : offered.first();
    // With nothing offered indexOf gives -1, which leaves the box without a choice.
    cbTuoGuarantee->setCurrentIndex(int(offered.indexOf(m_guarantee)));
    cbTuoGuarantee->setEnabled(m_mode == Bet::Kind::Banker && !offered.isEmpty());
    lblTuoGuarantee->setText(
        offered.isEmpty() ? QString() : QStringLiteral("：") + BankerWheel::guaranteeText(d, m_guarantee));
}

// An index without an entry yields an empty list and is ignored, as the two figures are needed to
// set the guarantee.
void TfrmBet::cbTuoGuaranteeChange(int index)
{
    const QList<int> figures = cbTuoGuarantee->itemData(index).value<QList<int>>();
    if (figures.size() != 2)
        return;
    leaveSaved();
    m_guarantee = {figures.at(0), figures.at(1)};
    updateBet();
}

// Names one generated set of blocks by all it depends on: 2 bankers, 8 拖码 and a guarantee of 4 and
// 3 give 2/8/4/3. The red numbers are not part of it, so blocks made once serve other reds of the
// same counts.
QString TfrmBet::blocksKey(int bankers, int tuo, BankerWheel::TuoGuarantee guarantee)
{
    return QStringLiteral("%1/%2/%3/%4").arg(bankers).arg(tuo).arg(guarantee.zhong).arg(guarantee.bao);
}

// Looks among the built-in blocks first and then among those generated in this window. An empty
// result means there are none yet for this case, and that is when the generate button is shown.
std::optional<std::vector<std::uint64_t>> TfrmBet::tuoBlocks() const
{
    const int d = int(m_bankers.size());
    if (auto shipped = BankerWheel::shippedBlocks(d, tuoCount(), m_guarantee))
        return shipped;
    if (const auto made = m_generated.constFind(blocksKey(d, tuoCount(), m_guarantee)); made != m_generated.cend())
        return *made;
    return std::nullopt;
}

// Generates blocks for the present counts and guarantee and stores them in m_generated, where
// tuoBlocks finds them during updateBet. It returns at once when the guarantee cannot hold, when
// the full 胆拖 needs no blocks, or when blocks are there already.
void TfrmBet::btnGenerateTuoClick()
{
    // The counts and the guarantee are read once, so the blocks are stored under the same figures
    // they were generated for.
    const int d = int(m_bankers.size());
    const int tuo = tuoCount();
    const BankerWheel::TuoGuarantee guarantee = m_guarantee;
    if (!BankerWheel::canHold(d, tuo, guarantee) || BankerWheel::isFull(d, guarantee) || tuoBlocks())
        return;
    BankerWheel::Generated generated;
    ProgressRun::run(this,
        QStringLiteral("正在为 %1 个拖码生成%2的组合……").arg(tuo).arg(BankerWheel::guaranteeName(guarantee)),
        [&](ProgressRun::Control &control) {
            generated = BankerWheel::generateBlocks(d, tuo, guarantee, GenerateSeconds, &control.cancel);
        });
    if (!generated.error.isEmpty()) {
        ShowHint(generated.error);
        return;
    }
    // Cancelling does not mean there is no result: this case is a cancel before the first one was
    // found, while one found earlier is stored below and used.
    if (!generated.found) {
        ShowHint(QStringLiteral("生成已取消，还没有找到组合。"));
        return;
    }
    const auto size = qsizetype(generated.blocks.size());
    m_generated.insert(blocksKey(d, tuo, guarantee), generated.blocks);
    updateBet();
    if (generated.cancelled)
        ShowHint(QStringLiteral("生成已取消：用目前找到的 %1 组拖码组合，保证已逐一验证。").arg(size));
}

// Builds the wheel from the formula and the chosen reds, or sets the problem and returns nothing.
// The problem is left untouched on success, so callers pass in an empty text.
std::optional<Bet> TfrmBet::wheelBet(const QList<int> &blues, QString *problem) const
{
    if (!m_formula) {
        *problem = QStringLiteral("还没有计算结果：要用旋转矩阵，请先在主窗口选好公式和红球，按【开始计算】。");
        return std::nullopt;
    }
    const WheelExpansion::Expansion e = WheelExpansion::expand(&*m_formula, m_chosen);
    // A wrong number of reds gets its own message with both figures, for example that a formula
    // needs 10 and 8 are chosen; other refusals bring their own text.
    if (!e.computation) {
        *problem = e.refusal == WheelExpansion::Refusal::TooFewReds || e.refusal == WheelExpansion::Refusal::TooManyReds
            ? QStringLiteral("公式“%1”要选 %2 个红球，现在选了 %3 个")
                  .arg(m_formula->title)
                  .arg(m_formula->xuan)
                  .arg(m_chosen.size())
            : e.reasonText();
        return std::nullopt;
    }
    return Bet::of(*e.computation, blues);
}

// Builds the 胆拖 in one of two ways: every combination when the guarantee amounts to that, else the
// blocks from tuoBlocks fitted to these reds. Without blocks the problem asks the player to
// generate them.
std::optional<Bet> TfrmBet::bankerBet(const QList<int> &blues, QString *problem) const
{
    const int d = int(m_bankers.size());
    if (d == 0) {
        *problem = QStringLiteral("胆拖：请在所选红球中单击 1 到 5 个定为胆码");
        return std::nullopt;
    }
    // The full 胆拖 is tried here just for its refusal text, which says what is wrong with the
    // counts themselves. When it has no objection, the guarantee is what cannot hold, and that
    // text is used.
    if (!BankerWheel::canHold(d, tuoCount(), m_guarantee)) {
        *problem = BankerWheel::full(m_chosen, m_bankers).reasonText();
        if (problem->isEmpty())
            *problem = BankerWheel::Made {std::nullopt, BankerWheel::Refusal::GuaranteeCannotHold, 0}.reasonText();
        return std::nullopt;
    }
    BankerWheel::Made made;
    if (BankerWheel::isFull(d, m_guarantee)) {
        made = BankerWheel::full(m_chosen, m_bankers);
    } else if (const std::optional<std::vector<std::uint64_t>> blocks = tuoBlocks()) {
        made = BankerWheel::withBlocks(m_chosen, m_bankers, *blocks);
    } else {
        *problem = QStringLiteral("内置的组合里没有 %1 个拖码的%2：请按【现场生成】")
                       .arg(tuoCount())
                       .arg(BankerWheel::guaranteeName(m_guarantee));
        return std::nullopt;
    }
    if (!made.tickets) {
        *problem = made.reasonText();
        return std::nullopt;
    }
    return BankerWheel::betOf(m_chosen, m_bankers, m_guarantee, *std::move(made.tickets), blues);
}

// Every change ends here. The bet is built from nothing each time: blues first, then the tickets
// of the mode, then the filter, then the display. On failure m_bet keeps the blues but has no
// tickets, and m_problem says why.
void TfrmBet::updateBet()
{
    const QList<int> blues = gpnlBlueBalls->chosen();
    m_problem.clear();
    m_bet = Bet();
    m_bet.blues = Bet::bluesOf(blues);
    showTuoGuarantees();
    QString wheelProblem;
    // Built in every mode, because showWays sets the wheel beside the others. Its problem is kept
    // apart and counts only when the wheel is the mode in use.
    const std::optional<Bet> wheel = wheelBet(blues, &wheelProblem);
    std::optional<Bet> made;
    if (m_saved) {
        // Blues may change without giving up a saved bet: the stored tickets stay and take on the
        // blues now chosen in the panel.
        m_saved->blues = m_bet.blues;
        made = m_saved;
    } else {
        switch (m_mode) {
        case Bet::Kind::Wheel:
            made = wheel;
            m_problem = wheelProblem;
            break;
        case Bet::Kind::Banker:
            made = bankerBet(blues, &m_problem);
            break;
        case Bet::Kind::Full:
            made = FullBet::of(m_chosen, blues);
            if (!made) {
                // Two causes lead here: fewer than 6 reds, or so many that the list would pass
                // FullBet::MaxTickets. The text tells them apart by the number of reds.
                m_problem = m_chosen.size() < game::TicketSize
                    ? QStringLiteral("复式至少要选 6 个红球，现在选了 %1 个").arg(m_chosen.size())
                    : QStringLiteral("复式 %1 个红球共 %2 注，太多了：本程序最多列出 %3 注")
                          .arg(m_chosen.size())
                          .arg(BetCounts::fullTickets(int(m_chosen.size())))
                          .arg(FullBet::MaxTickets);
            }
            break;
        }
    }
    // A saved bet skips the filter, since its tickets are shown as stored. When the filter fails
    // it has set m_problem, and the bet is dropped so that the unfiltered tickets are not played
    // by mistake.
    if (made && !m_saved && !applyFilter(made))
        made.reset();
    if (made)
        m_bet = *std::move(made);

    if (QAbstractButton *button = m_modes->button(int(m_mode)))
        button->setChecked(true);
    // A saved wheel has no formula, yet its button must stay enabled to show the mode the bet has.
    rbWheel->setEnabled(m_formula.has_value() || (m_saved && m_saved->kind == Bet::Kind::Wheel));
    cbTuoGuarantee->setEnabled(m_mode == Bet::Kind::Banker && cbTuoGuarantee->count() > 0);
    // Shown when btnGenerateTuoClick would have something to do: the guarantee can hold, is not
    // the full 胆拖 and has no blocks yet.
    btnGenerateTuo->setVisible(m_mode == Bet::Kind::Banker && !m_bankers.isEmpty()
        && BankerWheel::canHold(int(m_bankers.size()), tuoCount(), m_guarantee)
        && !BankerWheel::isFull(int(m_bankers.size()), m_guarantee) && !tuoBlocks());
    showWays(wheel);

    const QString kind = m_bet.kind == Bet::Kind::Banker ? QStringLiteral("胆拖 ")
        : m_bet.kind == Bet::Kind::Full                  ? QStringLiteral("复式 ")
                                                         : QString();
    const QString filtered = m_filter == Filter::Conditional ? QStringLiteral("（条件旋转矩阵）")
        : m_filter == Filter::Plain                          ? QStringLiteral("（缩水后）")
        : m_filter == Filter::KeepGuarantee                  ? QStringLiteral("（保留全部保证）")
                                                             : QString();
    const QString tickets = QStringLiteral("%1%2 注%3").arg(kind).arg(m_bet.tickets.size()).arg(filtered);
    if (!m_problem.isEmpty())
        lblCount->setText(m_problem);
    else if (m_bet.blues.isEmpty())
        lblCount->setText(QStringLiteral("%1红球号码，请选择蓝球").arg(tickets));
    else
        lblCount->setText(QStringLiteral("%1 × %2 个蓝球 = 共计 %3 注，金额 %4 元")
                              .arg(tickets)
                              .arg(m_bet.blues.size())
                              .arg(m_bet.plays())
                              .arg(m_bet.price()));
    lblCount->setStyleSheet(m_problem.isEmpty() ? QString() : Look::textColourStyle(Look::ProblemColour));
}

// Lists the ways to play the chosen reds. The rows for 复式 and the full 胆拖 are worked out from
// counts alone, so they can be shown where listing the tickets would be too much.
void TfrmBet::showWays(const std::optional<Bet> &wheel)
{
    const int blueCount = int(m_bet.blues.size());
    QList<BetCounts::Way> ways;
    if (m_chosen.size() >= game::TicketSize)
        ways << BetCounts::fullWay(int(m_chosen.size()), blueCount);
    const int d = int(m_bankers.size());
    const bool bankerWheel = m_mode == Bet::Kind::Banker && m_problem.isEmpty();
    // The full 胆拖 of the bankers marked, unless it is the bet itself.
    if (const qint64 full = BetCounts::bankerTickets(int(m_chosen.size()), d);
        full > 0 && !(bankerWheel && BankerWheel::isFull(d, m_guarantee))) {
        // With no blue chosen the price is shown as for one: 15 tickets make 15 plays without a
        // blue and 45 with three.
        const qint64 plays = full * std::max(1, blueCount);
        ways << BetCounts::Way {QStringLiteral("胆拖全部组合（%1 胆 %2 拖）").arg(d).arg(tuoCount()), plays,
            plays * game::PricePerPlay, BetCounts::bankerGuarantee(d)};
    }
    if (bankerWheel)
        ways << BetCounts::wayOf(m_bet, blueCount);
    if (wheel)
        ways << BetCounts::wayOf(*wheel, blueCount);
    tblWays->setRowCount(int(ways.size()));
    for (int r = 0; r < ways.size(); ++r) {
        const BetCounts::Way &w = ways.at(r);
        const QStringList texts {w.name, QString::number(w.plays), QStringLiteral("%1 元").arg(w.price), w.guarantee};
        for (int c = 0; c < texts.size(); ++c)
            tblWays->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
}

// Does not call leaveSaved, since updateBet carries the new blues into a saved bet.
void TfrmBet::imgBlueClick(int number)
{
    gpnlBlueBalls->toggle(number);
    updateBet();
}

void TfrmBet::btnAllBluesClick()
{
    QList<int> all;
    for (int n = 1; n <= game::MaxBlue; ++n)
        all << n;
    gpnlBlueBalls->setChosen(all);
    updateBet();
}

void TfrmBet::btnCleanBluesClick()
{
    gpnlBlueBalls->clear();
    updateBet();
}

// The check for the outputs that need complete plays: export, copy and save. Checking, replaying
// and the prize analysis look at m_problem alone and go on without a blue.
QString TfrmBet::playsProblem() const
{
    if (!m_problem.isEmpty())
        return m_problem;
    if (m_bet.blues.isEmpty())
        return QStringLiteral("请先选择蓝球：每注红球号码都要配上蓝球才能投注。");
    return QString();
}

void TfrmBet::btnExportPlaysClick()
{
    if (const QString problem = playsProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const QString folder = Dialogs::handler().existingDirectory(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    // The time is written with hyphens, because a colon is not allowed in file names on Windows.
    // Down to the second it also keeps two exports into one folder apart.
    const QString fileName = ExportText::pathInFolder(folder,
        QStringLiteral("双色球投注[%1注]").arg(m_bet.plays())
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".txt"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = ExportText::writeFile(fileName, BetText::playFile(m_bet), &error);
    // Restored before the error is thrown; otherwise a failed write would leave the wait cursor on
    // the whole program.
    QApplication::restoreOverrideCursor();
    if (!written)
        throw FileError(error);
}

void TfrmBet::btnCopyPlaysClick()
{
    if (const QString problem = playsProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    QGuiApplication::clipboard()->setText(BetText::playLines(m_bet));
}

// Printing without a blue is allowed once the player confirms it, since the blue can be filled in
// by hand.
void TfrmBet::btnPrintBetClick()
{
    if (!m_problem.isEmpty()) {
        ShowHint(m_problem);
        return;
    }
    if (m_bet.blues.isEmpty()
        && !AskConfirm(QStringLiteral("还没有选择蓝球：投注单上的蓝球一栏将是空的，要到投注站再填。仍然打印吗？")))
        return;
    const report::Report sheet = BetSheet::assembleBet(
        AppPaths::dataFile(BetSheet::betTemplateName()), QDateTime::currentDateTime(), m_bet, sheetDescription());
    Dialogs::handler().printPreview(
        [&](QPrinter &printer) {
            printer.setFullPage(true); // the sheet draws its own margins
            sheet.configure(printer);
        },
        [&](QPrinter *printer) { sheet.render(*printer); });
}

// Stores the current bet with its tickets, a title, a first draw and a number of draws. betSaved
// goes out only after the database has given an id.
void TfrmBet::btnSaveBetClick()
{
    if (const QString problem = playsProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    SaveBetRequest request;
    request.title = m_bet.title;
    // 0 stands for a next draw that is not known. The check after the dialog refuses it, so the
    // player has to type a number in that case.
    request.issue = SavedBets::nextIssue().value_or(0);
    if (!Dialogs::handler().askSaveBet(request))
        return;
    if (request.issue < 1 || request.draws < 1) {
        ShowHint(QStringLiteral("请填写投注的期号和守号期数。"));
        return;
    }
    SavedBets::Saved saved;
    saved.bet = m_bet;
    // Only the stored copy takes the typed title; the bet in the window keeps its own.
    saved.bet.title = request.title;
    saved.issue = request.issue;
    saved.draws = request.draws;
    // The conditions are kept as text beside the tickets they led to. Their problem can be ignored
    // here, because with a filter in use updateBet would have put it into m_problem and the save
    // would have stopped above.
    if (m_filter != Filter::None && !m_saved) {
        QString unused;
        saved.conditions = ConditionText::write(usableConditions(&unused));
    }
    // The access layer has reported a failure already: nothing was stored.
    const std::optional<qint64> id = SavedBets::save(saved);
    if (!id)
        return;
    const QString span = saved.draws == 1 ? QStringLiteral("第 %1 期").arg(saved.issue)
                                          : QStringLiteral("第 %1 期起守号 %2 期").arg(saved.issue).arg(saved.draws);
    ShowDone(QStringLiteral("已保存方案“%1”：%2，每期 %3 注 %4 元。开奖号码存入后自动核对，可在“我的方案”中查看。")
                 .arg(saved.bet.title, span)
                 .arg(saved.bet.plays())
                 .arg(saved.cost()));
    Q_EMIT betSaved(*id);
}

QString TfrmBet::sheetDescription() const
{
    // Short enough for the closing line beside the bankers: the title names the guarantee.
    return m_bet.kind == Bet::Kind::Wheel ? QStringLiteral("旋转矩阵 ") + m_bet.title : m_bet.title;
}

void TfrmBet::btnCheckBetClick()
{
    if (!m_problem.isEmpty()) {
        ShowHint(m_problem);
        return;
    }
    Q_EMIT checkWanted(m_bet);
}

void TfrmBet::btnReplayBetClick()
{
    if (!m_problem.isEmpty()) {
        ShowHint(m_problem);
        return;
    }
    Q_EMIT replayWanted(m_bet);
}

// ---- 缩水 ----------------------------------------------------------------------------

namespace {

// Takes a share from 0 to 1 and gives one decimal: 0.123 becomes 12.3%.
QString percent(double share)
{
    return QString::number(share * 100, 'f', 1) + QLatin1Char('%');
}

// What the relabelling was searched for: the formula, the reds and the conditions.
QString relabellingKey(const Formula &formula, const QList<int> &chosen, const Conditions::ConditionSet &set)
{
    // A stored relabelling or conditional wheel is used only while this text is the same. The last
    // draw is part of it, since 重号 is judged against that draw. The blues are not, so applyFilter
    // has to set them itself.
    return formula.title + QLatin1Char('|') + NumberText::listed(chosen) + QLatin1Char('|')
        + Conditions::definitions(set).join(QLatin1Char(';')) + QLatin1Char('|') + QString::number(set.lastDraw);
}

} // namespace

QString TfrmBet::excludedLine(const Conditions::ConditionSet &set)
{
    // Walking all 1,107,568 draws takes a tenth of a second: once per set of conditions.
    const QString key = Conditions::definitions(set).join(QLatin1Char(';')) + QString::number(set.lastDraw);
    // The key joins the definitions and the last draw, so a new draw or a changed condition is
    // counted anew, while going back to earlier conditions finds the stored share.
    if (!m_drawShares.contains(key))
        m_drawShares.insert(key, FilterCost::drawShare(set).excluded());
    return QStringLiteral("这些条件排除了全部 1107568 种红球开奖中的 %1。").arg(percent(m_drawShares.value(key)));
}

// Gives the page's conditions, with problem empty only when they can be used. The set is returned
// in either case, so the caller must look at problem first.
Conditions::ConditionSet TfrmBet::usableConditions(QString *problem) const
{
    Conditions::ConditionSet set = pnlFilter->conditions();
    // The typed texts are checked first, because conditions() leaves out what it cannot read; the
    // set by itself could look right while a number the player typed is missing from it.
    QString why = pnlFilter->inputProblem();
    if (why.isEmpty())
        why = Conditions::problem(set);
    if (why.isEmpty() && set.isEmpty())
        why = QStringLiteral("还没有勾选任何条件");
    *problem = why.isEmpty() ? QString() : QStringLiteral("缩水条件有误：") + why;
    return set;
}

// Does not build the bet anew: a filter in use takes the new draw into account at the next
// updateBet.
void TfrmBet::setLastDraw(std::uint64_t reds)
{
    pnlFilter->setLastDraw(reds);
}

// Changes made according to m_filter and writes the result text. It returns false with m_problem
// set when the conditions are unusable or leave no ticket. The two searched results are used only
// if their key still fits; otherwise m_filter becomes Plain and the code falls through to the
// plain filter.
bool TfrmBet::applyFilter(std::optional<Bet> &made)
{
    // Kept as it was before filtering, because btnLostSetsClick needs the guarantee the bet had,
    // which the plain filter may set to 0 further down.
    m_unfiltered = made;
    if (m_filter == Filter::None || !made) {
        pnlFilter->lblFilterResult->setText(
            m_filter == Filter::None ? QStringLiteral("没有缩水：投注全部注。") : QString());
        return true;
    }
    QString problem;
    const Conditions::ConditionSet set = usableConditions(&problem);
    if (!problem.isEmpty()) {
        m_problem = problem;
        pnlFilter->lblFilterResult->setText(m_problem);
        return false;
    }
    QStringList lines {
        QStringLiteral("条件：") + Conditions::definitions(set).join(QStringLiteral("；")) + QStringLiteral("。")};
    if (m_filter == Filter::Conditional) {
        if (m_mode == Bet::Kind::Wheel && m_formula && m_conditional
            && m_conditional->key == relabellingKey(*m_formula, m_chosen, set) && m_conditional->made.bet) {
            const ConditionalWheel::Made &c = m_conditional->made;
            const qsizetype plain = made->tickets.size();
            *made = *c.bet;
            // The wheel was made with the blues chosen at that time; the present ones are put in
            // here, since a change of blues does not make the wheel invalid.
            made->blues = m_bet.blues;
            lines << QStringLiteral("%1 注，原公式 %2 注。").arg(made->tickets.size()).arg(plain)
                  << c.statement(m_formula->zhong, m_formula->bao);
            lines << excludedLine(set);
            pnlFilter->lblFilterResult->setText(lines.join(QLatin1Char('\n')));
            return true;
        }
        m_filter = Filter::Plain;
        lines << QStringLiteral("号码或条件已改动，改为按条件缩水；要条件旋转矩阵，请再按【条件旋转矩阵】。");
    }
    if (m_filter == Filter::KeepGuarantee) {
        if (m_mode == Bet::Kind::Wheel && m_formula && m_relabelling
            && m_relabelling->key == relabellingKey(*m_formula, m_chosen, set)) {
            const Assignment::Result &r = m_relabelling->result;
            // Only the tickets are replaced. All of them are played, including those that fail the
            // conditions, so the formula's guarantee is kept and zhong and bao stay.
            made->tickets = r.tickets;
            lines << QStringLiteral("保留全部保证：调换所选红球在公式中的位置后，%1 注中有 %2 注符合条件（原来 %3 "
                                    "注）；%4 注全部投注，公式的中%5保%6 保证一点不丢。")
                         .arg(r.tickets.size())
                         .arg(r.passingAfter)
                         .arg(r.passingBefore)
                         .arg(r.tickets.size())
                         .arg(made->zhong)
                         .arg(made->bao);
            pnlFilter->lblFilterResult->setText(lines.join(QLatin1Char('\n')));
            return true;
        }
        // The reds, the formula or the conditions changed since: the plain filter of them.
        m_filter = Filter::Plain;
        lines << QStringLiteral("号码或条件已改动，改为按条件缩水；要保留全部保证，请再按【保留全部保证】。");
    }
    const FilterCost::Filtered kept = FilterCost::filter(made->tickets, set);
    // An empty result counts as a problem and not as a bet of no tickets, so the output buttons
    // refuse it with this text.
    if (kept.kept.isEmpty()) {
        m_problem
            = QStringLiteral("条件太严：全部 %1 注都不符合，缩水后一注也不剩，请放宽条件。").arg(made->tickets.size());
        pnlFilter->lblFilterResult->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + m_problem);
        return false;
    }
    lines << QStringLiteral("按条件缩水：保留 %1 注，去掉 %2 注。").arg(kept.kept.size()).arg(kept.removed);
    // A bet without a guarantee has zhong 0, and there is nothing to measure. Otherwise the kept
    // tickets are checked against each case the guarantee covers: with 210 cases and 200 held, 10
    // are reported as lost and the bet no longer claims a guarantee.
    if (made->zhong > 0) {
        const FilterCost::GuaranteeShare share
            = FilterCost::guaranteeShare(made->chosen, made->bankers, made->zhong, made->bao, kept.kept);
        const QString when = made->bankers.isEmpty()
            ? QStringLiteral("所选红球开出 %1 个").arg(made->zhong)
            : QStringLiteral("胆码全中、所选红球共开出 %1 个").arg(made->zhong);
        lines << QStringLiteral("保证：%1的 %2 种情形中，还有 %3 种至少一注中 %4 个红球（%5），失去 %6 种。")
                     .arg(when)
                     .arg(share.sets)
                     .arg(share.held)
                     .arg(made->bao)
                     .arg(percent(share.share()))
                     .arg(share.sets - share.held);
        // What is no longer promised on every draw is promised on none.
        if (share.held < share.sets) {
            made->zhong = 0;
            made->bao = 0;
        }
    }
    lines << excludedLine(set);
    // An excluded number matters to the player only if it was chosen: it then removes each ticket
    // holding that red, which is easy to do without meaning to.
    QList<int> killed;
    for (int n : set.excluded)
        if (made->chosen.contains(n))
            killed << n;
    if (!killed.isEmpty())
        lines << QStringLiteral("注意：杀号 %1 是所选的红球，含它的注都去掉了。").arg(NumberText::listed(killed));
    made->tickets = kept.kept;
    pnlFilter->lblFilterResult->setText(lines.join(QLatin1Char('\n')));
    return true;
}

void TfrmBet::btnApplyFilterClick()
{
    leaveSaved();
    m_filter = Filter::Plain;
    updateBet();
}

void TfrmBet::btnClearFilterClick()
{
    leaveSaved();
    m_filter = Filter::None;
    updateBet();
}

// Searches for an order of the chosen reds in the formula that lets more tickets meet the
// conditions, while all tickets are still played. The result is stored with its key, and updateBet
// then has applyFilter put it into the bet.
void TfrmBet::btnKeepGuaranteeClick()
{
    leaveSaved();
    if (m_mode != Bet::Kind::Wheel || !m_formula) {
        ShowHint(QStringLiteral("保留全部保证只用于旋转矩阵：请先选“旋转矩阵”玩法。"));
        return;
    }
    QString problem;
    const Conditions::ConditionSet set = usableConditions(&problem);
    if (!problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    if (m_chosen.size() != m_formula->xuan) {
        QString why;
        // Called only for its message about the number of reds; the bet it returns is not used.
        wheelBet({}, &why);
        ShowHint(why);
        return;
    }
    Assignment::Result result;
    // The search and the key below both use these copies, so the stored result is sure to carry
    // the key of what was searched.
    const Formula formula = *m_formula;
    const QList<int> chosen = m_chosen;
    ProgressRun::run(
        this, QStringLiteral("正在调换所选红球的位置，使尽量多的注符合条件……"), [&](ProgressRun::Control &control) {
            result = Assignment::search({&formula, chosen, set, 2.0, 0, 1, &control.cancel});
        });
    // An empty order means the search gave no result; the filter and any earlier relabelling stay
    // as they were.
    if (result.order.isEmpty())
        return;
    m_relabelling = Relabelling {relabellingKey(formula, chosen, set), std::move(result)};
    m_filter = Filter::KeepGuarantee;
    updateBet();
}

// Lists the draws for which the plain filter gave up the guarantee. It measures the kept tickets
// in m_bet against the guarantee in m_unfiltered, since the filtered bet has its own set to 0 once
// a case is lost.
void TfrmBet::btnLostSetsClick()
{
    if (m_filter != Filter::Plain || !m_unfiltered || m_unfiltered->zhong == 0 || !m_problem.isEmpty()) {
        ShowHint(QStringLiteral("先按【按条件缩水】：缩水之后才有失去保证的组合。"));
        return;
    }
    constexpr int Shown = 50;
    const FilterCost::GuaranteeShare share = FilterCost::guaranteeShare(
        m_unfiltered->chosen, m_unfiltered->bankers, m_unfiltered->zhong, m_unfiltered->bao, m_bet.tickets, Shown);
    if (share.lost.isEmpty()) {
        ShowHint(QStringLiteral("缩水后保证仍然全部成立：没有失去保证的组合。"));
        return;
    }
    QStringList lines;
    for (const QList<int> &set : share.lost)
        lines << NumberText::listed(set);
    // The count is the full number of lost cases even if the list is cut: with 73 lost, 50 are
    // listed and the text says so.
    ShowHint(QStringLiteral("缩水后开出下面的组合时，没有一注中 %1 个红球（共 %2 组%3）：\n%4")
                 .arg(m_unfiltered->bao)
                 .arg(share.sets - share.held)
                 .arg(share.sets - share.held > std::uint64_t(Shown) ? QStringLiteral("，只列出前 %1 组").arg(Shown)
                                                                     : QString())
                 .arg(lines.join(QLatin1Char('\n'))));
}

// Loads the stored sets into the box and picks the one with the given name. If they cannot be
// read, the box and m_conditionSets both stay as they were and so still match.
void TfrmBet::showConditionSets(const QString &picked)
{
    const std::optional<ConditionStore::Stored> stored = ConditionStore::load();
    if (!stored)
        return; // reported
    m_conditionSets = stored->sets;
    QComboBox *list = pnlFilter->cbConditionSet;
    const QSignalBlocker quiet(list);
    list->clear();
    // The first entry stands for no set, so entry i of the box belongs to m_conditionSets.at(i -
    // 1). The handlers that take an index rely on this.
    list->addItem(QStringLiteral("（不用方案）"));
    for (const Conditions::ConditionSet &set : m_conditionSets)
        list->addItem(set.name);
    // findText gives -1 for a name that is not there, for instance a deleted one; the first entry
    // is then picked.
    list->setCurrentIndex(std::max(0, list->findText(picked)));
    if (!stored->damaged.isEmpty())
        ShowHint(QStringLiteral("有 %1 个条件方案无法读取，未列入：%2")
                     .arg(stored->damaged.size())
                     .arg(stored->damaged.join(QStringLiteral("；"))));
}

// The first entry changes nothing: the conditions on the page stay as they are. Another one is
// loaded into the controls, and its name goes into the name field, ready to be saved again.
void TfrmBet::cbConditionSetChange(int index)
{
    if (index < 1 || index > m_conditionSets.size())
        return;
    const Conditions::ConditionSet &set = m_conditionSets.at(index - 1);
    pnlFilter->setConditions(set);
    pnlFilter->edtConditionSetName->setText(set.name);
    updateBet();
}

// Faulty or empty conditions are refused before the name is looked at. After saving, the list is
// loaded again with the new set picked.
void TfrmBet::btnSaveConditionsClick()
{
    QString problem;
    Conditions::ConditionSet set = usableConditions(&problem);
    set.name = pnlFilter->edtConditionSetName->text().trimmed();
    if (!problem.isEmpty()) {
        ShowHint(problem + QStringLiteral("（没有保存）"));
        return;
    }
    if (set.name.isEmpty()) {
        ShowHint(QStringLiteral("请先填上方案的名称。"));
        return;
    }
    if (ConditionStore::save(set))
        showConditionSets(set.name);
}

void TfrmBet::btnDeleteConditionsClick()
{
    const int index = pnlFilter->cbConditionSet->currentIndex();
    if (index < 1 || index > m_conditionSets.size()) {
        ShowHint(QStringLiteral("请先在列表中选一个条件方案。"));
        return;
    }
    // The name is copied, since showConditionSets replaces the list it comes from.
    const QString name = m_conditionSets.at(index - 1).name;
    if (!AskConfirm(QStringLiteral("删除条件方案“%1”吗？").arg(name)))
        return;
    if (ConditionStore::remove(name))
        showConditionSets();
}

// Counts the bet against all 17721088 draws, which are 1107568 sets of reds times 16 blues; hence
// the progress window and the cancel flag. A cancelled table is thrown away, as its counts would
// cover only some of the draws.
void TfrmBet::btnWinTableClick()
{
    if (!m_problem.isEmpty()) {
        ShowHint(m_problem);
        return;
    }
    QString error;
    const std::optional<PrizeTable> prizes = PrizeRules::load(DatabaseKind, &error);
    if (!prizes) {
        if (!error.isEmpty()) // a failed read has been reported already
            ShowHint(error);
        return;
    }
    WinTable::Table table;
    // A copy, so the counting and the heading above the tables speak of the same bet.
    const Bet bet = m_bet;
    ProgressRun::run(this, QStringLiteral("正在对全部开奖逐一计算……"),
        [&](ProgressRun::Control &control) { table = WinTable::of(bet, *prizes, &control.cancel); });
    if (table.cancelled) {
        pnlWins->clearTables(QStringLiteral("中奖分析已取消。"));
        return;
    }
    const WinTable::Text levels = WinTable::levelText(table);
    const WinTable::Text guarantee = WinTable::guaranteeText(table);
    pnlWins->showTables(QStringLiteral("%1：%2 注 × %3 个蓝球。")
                            .arg(bet.title)
                            .arg(bet.tickets.size())
                            .arg(std::max<qsizetype>(1, bet.blues.size()))
            + WinTable::summaryText(table),
        levels.headers, levels.rows, guarantee.headers, guarantee.rows);
}

// Generates a wheel for the formula's guarantee under the conditions, starting from tickets that
// are there already. The formula gives zhong and bao; the tickets it returns replace the formula's
// own in applyFilter.
void TfrmBet::btnConditionalWheelClick()
{
    leaveSaved();
    if (m_mode != Bet::Kind::Wheel || !m_formula) {
        ShowHint(QStringLiteral("条件旋转矩阵按公式的中几保几生成：请先选“旋转矩阵”玩法。"));
        return;
    }
    QString problem;
    const Conditions::ConditionSet set = usableConditions(&problem);
    if (!problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    ConditionalWheel::Made made;
    const QList<int> chosen = m_chosen;
    const int zhong = m_formula->zhong;
    const int bao = m_formula->bao;
    const QList<int> blues = m_bet.blues;
    // The wheel builds on the formula's own tickets, relabelled where that was searched for.
    QString why;
    const std::optional<Bet> plain = wheelBet({}, &why);
    // The relabelled tickets are the start only if they were searched for these same reds, formula
    // and conditions. Else the formula's tickets are used, or an empty list when the number of
    // reds does not fit the formula.
    const QList<Ticket> start = m_relabelling && m_relabelling->key == relabellingKey(*m_formula, m_chosen, set)
        ? m_relabelling->result.tickets
        : plain ? plain->tickets
                : QList<Ticket>();
    ProgressRun::run(this, QStringLiteral("正在生成条件旋转矩阵……"), [&](ProgressRun::Control &control) {
        made = ConditionalWheel::make(chosen, zhong, bao, set, blues, GenerateSeconds, &control.cancel, start, 0);
    });
    // Without a wheel the filter in use and any earlier wheel stay in force.
    if (!made.bet) {
        ShowHint(made.problem);
        return;
    }
    // The key is stored with the wheel, so a later change of reds or conditions makes applyFilter
    // fall back to the plain filter instead of showing a wheel made for something else.
    m_conditional = Conditional {relabellingKey(*m_formula, m_chosen, set), std::move(made)};
    m_filter = Filter::Conditional;
    updateBet();
}
