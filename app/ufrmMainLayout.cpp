// The main window's controls, grids and menus: where everything stands and which
// handler each control calls. The handlers themselves live in ufrmMain.cpp.
#include "app/ufrmMain.h"

#include "drawcheck/Draw.h"
#include "logic/ExportText.h"
#include "wheel/Game.h"

#include "widgets/BallImage.h"
#include "widgets/BallPanel.h"
#include "widgets/FitLabel.h"
#include "widgets/Icons.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/StringGrid.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the window from the outside in: the central widget holds the splitter, the splitter holds
// step 1 and a right-hand pane, and that pane holds steps 2 and 3 side by side. Each control is
// created with a parent or handed to one, so Qt deletes it with the window. InitGrids and
// buildMenus use sgMathTitle and the result grids, which are null until this method has run, so it
// has to come before both.
void TfrmMain::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(0);
    setCentralWidget(central);

    // Step 1: the formula list.
    spltr1 = new QSplitter(Qt::Horizontal, central);
    spltr1->setObjectName(QStringLiteral("spltr1"));
    spltr1->setHandleWidth(8);
    // Dragging the handle stops at a pane's minimum width; without this, either side could be
    // folded away to nothing.
    spltr1->setChildrenCollapsible(false);
    outer->addWidget(spltr1);

    grp1 = new QGroupBox(QStringLiteral("第一步: 选择旋转矩阵公式(右键修改)"), spltr1);
    grp1->setObjectName(QStringLiteral("grp1"));
    // The splitter gives it Step1Width where there is room; a 1280-pixel screen has
    // room only for less, the list then scrolls sideways.
    grp1->setMinimumWidth(Step1LeastWidth);
    auto *grp1Layout = new QVBoxLayout(grp1);
    sgMathTitle = new StringGrid(grp1);
    sgMathTitle->setObjectName(QStringLiteral("sgMathTitle"));
    sgMathTitle->setToolTip(QStringLiteral("单击: 选用公式\n右键: 增加、修改、删除公式"));
    // Makes the grid emit customContextMenuRequested, which buildMenus connects to pmMath. Under
    // the default policy the signal is not sent and a right click opens no menu.
    sgMathTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    sgMathTitle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grp1Layout->addWidget(sgMathTitle);

    auto *right = new QWidget(spltr1);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    // The order of these two calls fixes the splitter indexes: 0 is the formula list, 1 the
    // right-hand pane. The stretch factors and sizes below go by these indexes.
    spltr1->addWidget(grp1);
    spltr1->addWidget(right);
    // With stretch 0 here and 1 for the other pane, the width gained by enlarging the window goes
    // to steps 2 and 3, while the formula list keeps its own.
    spltr1->setStretchFactor(0, 0);
    spltr1->setStretchFactor(1, 1);
    // These are starting proportions, 976 pixels together, not fixed widths: the splitter shares
    // out any surplus or shortfall, and grp1 is held at Step1LeastWidth or more.
    spltr1->setSizes({Step1Width, 476});

    // Step 2: the balls.
    grpAllBalls = new QGroupBox(QStringLiteral("第二步: 选择心水号码"), right);
    grpAllBalls->setObjectName(QStringLiteral("grpAllBalls"));
    grpAllBalls->setFixedWidth(210);
    rightLayout->addSpacing(8);
    rightLayout->addWidget(grpAllBalls);
    rightLayout->addSpacing(8);
    auto *ballsLayout = new QVBoxLayout(grpAllBalls);
    ballsLayout->setContentsMargins(5, 5, 5, 5);
    ballsLayout->setSpacing(0);

    lblCopy1 = new QLabel(QStringLiteral("红 球"), grpAllBalls);
    lblCopy1->setObjectName(QStringLiteral("lblCopy1"));
    lblCopy1->setAlignment(Qt::AlignCenter);
    lblCopy1->setFont(Look::tahoma(24, true));
    lblCopy1->setFixedHeight(29);
    ballsLayout->addWidget(lblCopy1);

    // Seven rows of 38-pixel cells, five to a row, fill the panel's 269 pixels.
    gpnlRedBalls = new BallPanel(BallPanel::Colour::Red, game::MaxRed, {5, 7, 38}, grpAllBalls);
    gpnlRedBalls->setObjectName(QStringLiteral("gpnlRedBalls"));
    gpnlRedBalls->setFixedHeight(269);
    gpnlRedBalls->setMinimumWidth(180);
    // This signal carries the number of the clicked ball, so the lambda takes it and calls
    // RunHandler itself instead of using the Guarded wrapper, whose handlers here take no
    // argument.
    connect(gpnlRedBalls, &BallPanel::ballClicked, this, [this](int n) { RunHandler([&] { imgRed01Click(n); }); });
    // The panel creates the balls; the list only gives the window access to the same objects,
    // which stay with the panel.
    imgRed = gpnlRedBalls->balls();
    btnCleanRedSelected = new QPushButton(QStringLiteral("清空"), gpnlRedBalls);
    btnCleanRedSelected->setObjectName(QStringLiteral("btnCleanRedSelected"));
    btnCleanRedSelected->setToolTip(QStringLiteral("清空所选的红球"));
    btnCleanRedSelected->setFixedSize(38, 28);
    // Thirty-three reds at five to a row fill rows 0 to 5 and the first three cells of row 6. Row
    // 6, column 4 is therefore free for the button; another number of balls or columns would need
    // another cell.
    gpnlRedBalls->grid()->addWidget(btnCleanRedSelected, 6, 4, Qt::AlignHCenter | Qt::AlignBottom);
    ballsLayout->addWidget(gpnlRedBalls);

    // The count is written out as 0 because m_selectedReds starts empty.
    lblRedBallMsg = new QLabel(QStringLiteral("已选择 0 个红球"), grpAllBalls);
    lblRedBallMsg->setObjectName(QStringLiteral("lblRedBallMsg"));
    lblRedBallMsg->setAlignment(Qt::AlignCenter);
    lblRedBallMsg->setFont(Look::tahoma(19, true));
    lblRedBallMsg->setFixedHeight(23);
    ballsLayout->addWidget(lblRedBallMsg);

    // The blue balls take no part in the computation; the panel exists but stays hidden.
    lbl1 = new QLabel(QStringLiteral("蓝 球"), grpAllBalls);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setFont(Look::tahoma(24, true));
    lbl1->hide();
    ballsLayout->addWidget(lbl1);
    gpnlBlueBalls = new BallPanel(BallPanel::Colour::Blue, game::MaxBlue, {5, 0, 0}, grpAllBalls);
    gpnlBlueBalls->setObjectName(QStringLiteral("gpnlBlueBalls"));
    imgBlue = gpnlBlueBalls->balls();
    btnCleanBlueSelected = new QPushButton(QStringLiteral("清空"), gpnlBlueBalls);
    btnCleanBlueSelected->setObjectName(QStringLiteral("btnCleanBlueSelected"));
    btnCleanBlueSelected->setToolTip(QStringLiteral("清空所选的蓝球"));
    // Sixteen blues at five to a row end in row 3, column 0, which leaves column 4 of that row for
    // the button.
    gpnlBlueBalls->grid()->addWidget(btnCleanBlueSelected, 3, 4);
    // A child hidden explicitly stays hidden when its parent is shown, so the panel does not
    // appear with the window. Its clear button is a child of the panel and disappears with it.
    gpnlBlueBalls->hide();
    ballsLayout->addWidget(gpnlBlueBalls);
    // Takes up the height left over, so the label, balls and message stay together at the top of
    // the group.
    ballsLayout->addStretch(1);

    // Step 3: computation and results.
    grp3 = new QGroupBox(QStringLiteral("第三步: 计算结果"), right);
    grp3->setObjectName(QStringLiteral("grp3"));
    // Only this group has a stretch factor in the row, so it receives all the width that the fixed
    // 210 pixels of step 2 and the gaps leave.
    rightLayout->addWidget(grp3, 1);
    auto *grp3Layout = new QVBoxLayout(grp3);

    spnl1 = new QWidget(grp3);
    spnl1->setObjectName(QStringLiteral("spnl1"));
    spnl1->setFixedHeight(50);
    auto *panelLayout = new QHBoxLayout(spnl1);
    // The label may use the panel's whole height: its result caption has two lines.
    panelLayout->setContentsMargins(5, 0, 5, 0);
    // Each call appends its button to panelLayout, so the order of the calls is the order from
    // left to right. The picture is a position in Icons::buttonList(): 0 to 2 are used here, and 3
    // serves the draw check's button and menu item.
    const auto makeButton = [&](const QString &name, const QString &caption, int picture) {
        auto *b = new QPushButton(caption, spnl1);
        b->setObjectName(name);
        b->setFixedSize(110, 44);
        b->setIcon(Icons::buttonList().at(picture));
        b->setIconSize(QSize(32, 32));
        panelLayout->addWidget(b);
        return b;
    };
    btnCompute = makeButton(QStringLiteral("btnCompute"), QStringLiteral("开始计算"), 0);
    btnPrintResult = makeButton(QStringLiteral("btnPrintResult"), QStringLiteral("打印结果"), 1);
    btnExport = makeButton(QStringLiteral("btnExport"), QStringLiteral("导出结果"), 2);
    panelLayout->addSpacing(10);
    lblMsg = new FitLabel(StartCaption(), spnl1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(Look::tahoma(19, true));
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wide enough for the start caption; longer captions are drawn smaller, never cut.
    lblMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Measured from the label's own font and text, so both must be set before this line. The
    // Ignored policy above disregards the size hint, which keeps a long caption from widening the
    // window; this minimum is then all that reserves room for the label.
    lblMsg->setMinimumWidth(QFontMetrics(lblMsg->font()).horizontalAdvance(lblMsg->text()) + 8);
    panelLayout->addWidget(lblMsg, 1);
    grp3Layout->addWidget(spnl1);

    pgResult = new QTabWidget(grp3);
    pgResult->setObjectName(QStringLiteral("pgResult"));
    // Both pages are created without a parent; addTab below hands them to pgResult, which owns
    // them from then on.
    stbshtMathContent = new QWidget;
    stbshtMathContent->setObjectName(QStringLiteral("stbshtMathContent"));
    stbshtResult = new QWidget;
    stbshtResult->setObjectName(QStringLiteral("stbshtResult"));
    // Gives a page one grid that fills it to the edges and returns the grid, so both result pages
    // are built alike.
    const auto fillPage = [](QWidget *page, const QString &name) {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *grid = new StringGrid(page);
        grid->setObjectName(name);
        layout->addWidget(grid);
        return grid;
    };
    sgMathContent = fillPage(stbshtMathContent, QStringLiteral("sgMathContent"));
    sgResult = fillPage(stbshtResult, QStringLiteral("sgResult"));
    pgResult->addTab(stbshtMathContent, QStringLiteral("当前旋转矩阵公式"));
    pgResult->addTab(stbshtResult, QStringLiteral("缩水计算结果"));
    // Works only for a page already in the tab widget, hence after the addTab calls.
    pgResult->setCurrentWidget(stbshtMathContent);
    grp3Layout->addWidget(pgResult, 1);

    // 我的方案, the bet and the draw check stand at the right end of the tab row, no taller
    // than the tabs: the row of the three buttons has no room left, and a fourth there would
    // widen the window.
    auto *corner = new QWidget(pgResult);
    auto *cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->setSpacing(4);
    btnBet = new QPushButton(QStringLiteral("投注方案"), corner);
    btnBet->setObjectName(QStringLiteral("btnBet"));
    btnBet->setToolTip(QStringLiteral("为计算结果配上蓝球：注数、金额，导出或复制投注号码"));
    btnSavedBets = new QPushButton(QStringLiteral("我的方案"), corner);
    btnSavedBets->setObjectName(QStringLiteral("btnSavedBets"));
    btnSavedBets->setToolTip(QStringLiteral("保存的投注方案：每期开奖后自动核对，盈亏账本"));
    btnDrawCheck = new QPushButton(QStringLiteral("开奖核对"), corner);
    btnDrawCheck->setObjectName(QStringLiteral("btnDrawCheck"));
    btnDrawCheck->setToolTip(QStringLiteral("把计算结果与开奖号码核对：中奖情况、奖金和公式的保证"));
    btnDrawCheck->setIcon(Icons::buttonList().at(3));
    // Polishing applies the style and font to the tab bar, so the height read next is the one it
    // will be shown with. The tabs must already be added too, as an empty tab bar has no tab to
    // measure.
    pgResult->tabBar()->ensurePolished();
    const int tabHeight = pgResult->tabBar()->sizeHint().height();
    // The icon stays 6 pixels below the button's height: a 30-pixel tab row gives a 24-pixel icon.
    btnDrawCheck->setIconSize(QSize(tabHeight - 6, tabHeight - 6));
    btnDrawCheck->setFixedHeight(tabHeight);
    btnBet->setFixedHeight(tabHeight);
    btnSavedBets->setFixedHeight(tabHeight);
    cornerRow->addWidget(btnSavedBets);
    cornerRow->addWidget(btnBet);
    cornerRow->addWidget(btnDrawCheck);
    pgResult->setCornerWidget(corner, Qt::TopRightCorner);

    for (StringGrid *grid : {sgMathTitle, sgMathContent, sgResult}) {
        grid->setFont(Look::tahoma(16));
        grid->SetHeaderFont(Look::tahoma(16, true));
    }
    // The handlers are static functions, so the grids keep no reference to the window through
    // them.
    sgMathTitle->SetAlignmentHandler(&TfrmMain::sgMathTitleGetAlignment);
    sgMathContent->SetAlignmentHandler(&TfrmMain::sgResultGetAlignment);
    sgResult->SetAlignmentHandler(&TfrmMain::sgResultGetAlignment);

    // The window is the context object of these connections, so Qt drops them when it is
    // destroyed.
    connect(sgMathTitle, &StringGrid::Click, this, Guarded([this] { sgMathTitleClick(); }));
    // A double click runs the same handler as the menu item 修改公式, so a change to that handler
    // affects both.
    connect(sgMathTitle, &StringGrid::DblClick, this, Guarded([this] { mniUpdateMathClick(); }));
    connect(btnCleanRedSelected, &QPushButton::clicked, this, Guarded([this] { btnCleanRedSelectedClick(); }));
    connect(btnCleanBlueSelected, &QPushButton::clicked, this, Guarded([this] { btnCleanBlueSelectedClick(); }));
    connect(btnCompute, &QPushButton::clicked, this, Guarded([this] { btnComputeClick(); }));
    connect(btnPrintResult, &QPushButton::clicked, this, Guarded([this] { btnPrintResultClick(); }));
    connect(btnExport, &QPushButton::clicked, this, Guarded([this] { btnExportClick(); }));
    connect(btnDrawCheck, &QPushButton::clicked, this, Guarded([this] { btnDrawCheckClick(); }));
    connect(btnBet, &QPushButton::clicked, this, Guarded([this] { btnBetClick(); }));
    connect(btnSavedBets, &QPushButton::clicked, this, Guarded([this] { btnSavedBetsClick(); }));
}

// Builds the two pop-up menus and the menu bar. The pop-ups are attached to sgMathTitle and
// sgResult, so buildLayout must have created these grids first.
void TfrmMain::buildMenus()
{
    pmMath = new QMenu(this);
    pmMath->setObjectName(QStringLiteral("pmMath"));
    const auto &pictures = Icons::popupList();
    // Appends one item with picture, name and handler to pmMath, so the order of the calls is the
    // order in the menu. The inner lambda captures the handler pointer by value because the
    // parameter no longer exists when the item is triggered.
    const auto addItem = [&](const QString &name, const QString &caption, int picture, void (TfrmMain::*handler)()) {
        QAction *a = pmMath->addAction(pictures.at(picture), caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
        return a;
    };
    // The picture numbers are positions in Icons::popupList() and do not follow the menu order:
    // the items use 0, 1, 2, 5, 6 and then 3. Moving an item must not renumber its picture.
    mniAddMath = addItem(QStringLiteral("mniAddMath"), QStringLiteral("增加公式"), 0, &TfrmMain::mniAddMathClick);
    mniUpdateMath
        = addItem(QStringLiteral("mniUpdateMath"), QStringLiteral("修改公式"), 1, &TfrmMain::mniUpdateMathClick);
    mniDeleteMath
        = addItem(QStringLiteral("mniDeleteMath"), QStringLiteral("删除公式"), 2, &TfrmMain::mniDeleteMathClick);
    mniCheckMath = addItem(QStringLiteral("mniCheckMath"), QStringLiteral("校验公式"), 5, &TfrmMain::mniCheckMathClick);
    mniGenerateMath
        = addItem(QStringLiteral("mniGenerateMath"), QStringLiteral("生成公式"), 6, &TfrmMain::mniGenerateMathClick);
    mniN1 = pmMath->addSeparator();
    mniN1->setObjectName(QStringLiteral("mniN1"));
    mniClearAll
        = addItem(QStringLiteral("mniClearAll"), QStringLiteral("清空所有公式"), 3, &TfrmMain::mniClearAllClick);
    // Added last, below its own separator, so that every earlier item keeps its place.
    pmMath->addSeparator();
    // Added directly because addItem requires a picture and this item has none.
    mniDrawHistory = pmMath->addAction(QStringLiteral("开奖历史与回测"));
    mniDrawHistory->setObjectName(QStringLiteral("mniDrawHistory"));
    connect(mniDrawHistory, &QAction::triggered, this, Guarded([this] { mniDrawHistoryClick(); }));
    // For a scroll area Qt reports the position in viewport coordinates, so it is mapped through
    // the viewport; mapping through the grid itself would shift the menu by the header and frame.
    // popup returns at once and does not wait for a choice.
    connect(sgMathTitle, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { pmMath->popup(sgMathTitle->viewport()->mapToGlobal(pos)); });

    // The result grid's pop-up menu.
    pmResult = new QMenu(this);
    pmResult->setObjectName(QStringLiteral("pmResult"));
    // Both items of this menu call the handlers of btnDrawCheck and btnBet, so button and menu
    // cannot drift apart.
    mniDrawCheck = pmResult->addAction(Icons::buttonList().at(3), QStringLiteral("开奖核对"));
    mniDrawCheck->setObjectName(QStringLiteral("mniDrawCheck"));
    connect(mniDrawCheck, &QAction::triggered, this, Guarded([this] { btnDrawCheckClick(); }));
    mniBet = pmResult->addAction(QStringLiteral("投注方案"));
    mniBet->setObjectName(QStringLiteral("mniBet"));
    connect(mniBet, &QAction::triggered, this, Guarded([this] { btnBetClick(); }));
    sgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgResult, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { pmResult->popup(sgResult->viewport()->mapToGlobal(pos)); });

    // menuBar() creates the bar on its first call and the window owns it. The two actions sit
    // directly on the bar, so a click triggers them without a drop-down menu.
    QMenuBar *mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));
    mniAboutMatrix = mm1->addAction(QStringLiteral("什么是旋转矩阵"));
    mniAboutMatrix->setObjectName(QStringLiteral("mniAboutMatrix"));
    connect(mniAboutMatrix, &QAction::triggered, this, Guarded([this] { mniAboutMatrixClick(); }));
    mniHomePage = mm1->addAction(QStringLiteral("官方网站"));
    mniHomePage->setObjectName(QStringLiteral("mniHomePage"));
    connect(mniHomePage, &QAction::triggered, this, Guarded([this] { mniHomePageClick(); }));
}

// Writes the header row and the column widths of the three grids. SetCell takes the column first
// and then the row, and row 0 is the header.
void TfrmMain::InitGrids()
{
    // The order must match FormulaListColumn, since a caption's position is its column: 序号 is 0
    // (ListNumberColumn) and id is 6 (ListIdColumn). A column added to one has to be added to the
    // other at the same place.
    const QStringList titleHeaders = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("选"),
        QStringLiteral("中"), QStringLiteral("保"), QStringLiteral("注数"), QStringLiteral("id")};
    for (int c = 0; c < titleHeaders.size(); ++c)
        sgMathTitle->SetCell(c, 0, titleHeaders.at(c));
    sgMathTitle->SetColWidth(ListNumberColumn, 40);
    sgMathTitle->SetColWidth(ListTitleColumn, 220);
    // Zero width keeps the id out of sight while the column itself remains in the grid.
    sgMathTitle->SetColWidth(ListIdColumn, 0);
    // Relies on the enumerators from ListXuanColumn to ListZhuColumn being consecutive, columns 2
    // to 5. Together the widths are 40 + 220 + 4 × 50 = 460, which is less than Step1Width but
    // more than Step1LeastWidth.
    for (int c = ListXuanColumn; c <= ListZhuColumn; ++c)
        sgMathTitle->SetColWidth(c, 50);

    sgMathContent->SetCell(0, 0, QStringLiteral("注数"));
    // Column 0 is taken by 注数, so the column number is also the number in the caption: 序数1 to 序数6.
    for (int c = 1; c <= 6; ++c)
        sgMathContent->SetCell(c, 0, QStringLiteral("序数%1").arg(c));
    // Captions and their number come from ExportText, so a change there also changes this grid's
    // header.
    for (int c = 0; c < ExportText::resultHeaders().size(); ++c)
        sgResult->SetCell(c, 0, ExportText::resultHeaders().at(c));
    for (int c = 0; c < sgMathContent->ColCount(); ++c)
        sgMathContent->SetColWidth(c, 70);
    for (int c = 0; c < sgResult->ColCount(); ++c)
        sgResult->SetColWidth(c, 70);
}

// Row and column are ignored. The parameters are there because SetAlignmentHandler is given a
// function of this form.
Qt::Alignment TfrmMain::sgMathTitleGetAlignment(int, int)
{
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// Serves both sgMathContent and sgResult, so a change to sgMathTitleGetAlignment reaches all three
// grids.
Qt::Alignment TfrmMain::sgResultGetAlignment(int row, int col)
{
    return sgMathTitleGetAlignment(row, col); // every grid centres every cell alike
}
