#include "ufrmMain.h"

#include "Look.h"

#include "ADOHelper.h"
#include "BetSheet.h"
#include "DatabaseKind.h"
#include "AppPaths.h"
#include "BallImage.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ExportText.h"
#include "FormulaEditor.h"
#include "FormulaStore.h"
#include "FitLabel.h"
#include "Icons.h"
#include "IniFile.h"
#include "LotteryApplication.h"
#include "StringGrid.h"
#include "WheelCheckText.h"
#include "WheelCheckWindow.h"
#include "WheelExpansion.h"
#include "WheelGenerateJob.h"
#include "ufrmAboutMatrix.h"

#include <QApplication>
#include <QEvent>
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
#include <QSplitter>
#include <QTabWidget>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

QString ballFile(const QString &colour, const QString &number)
{
    return AppPaths::dataFile(QStringLiteral("balls/") + colour + number + QStringLiteral(".png"));
}

} // namespace

// Marks the main window busy while one of its yielding loops runs: input to the window
// is ignored meanwhile, so no other handler runs inside the loop.
class BusyScope
{
public:
    explicit BusyScope(TfrmMain &window)
        : m_window(window)
    {
        if (m_window.m_busy++ == 0)
            qApp->installEventFilter(&m_window);
    }
    ~BusyScope()
    {
        if (--m_window.m_busy == 0)
            qApp->removeEventFilter(&m_window);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TfrmMain &m_window;
};

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Look::ApplicationTitle);
    setFont(Look::Tahoma(13));
    buildLayout();
    buildMenus();
    // Restored: 984 × 532 of client area, or the least that shows every step whole.
    layout()->activate();
    resize(QSize(984, 532 + menuBar()->sizeHint().height()).expandedTo(minimumSize()));
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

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
    spltr1->setChildrenCollapsible(false);
    outer->addWidget(spltr1);

    grp1 = new QGroupBox(QStringLiteral("第一步: 选择旋转矩阵公式(右键修改)"), spltr1);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setMinimumWidth(500); // the splitter widens it, never narrows it below its width
    auto *grp1Layout = new QVBoxLayout(grp1);
    sgMathTitle = new StringGrid(grp1);
    sgMathTitle->setObjectName(QStringLiteral("sgMathTitle"));
    sgMathTitle->setToolTip(QStringLiteral("单击: 选用公式\n右键: 增加、修改、删除公式"));
    sgMathTitle->setContextMenuPolicy(Qt::CustomContextMenu);
    sgMathTitle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grp1Layout->addWidget(sgMathTitle);

    auto *right = new QWidget(spltr1);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    spltr1->addWidget(grp1);
    spltr1->addWidget(right);
    spltr1->setStretchFactor(0, 0);
    spltr1->setStretchFactor(1, 1);
    spltr1->setSizes({500, 476});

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
    lblCopy1->setFont(Look::Tahoma(24, true));
    lblCopy1->setFixedHeight(29);
    ballsLayout->addWidget(lblCopy1);

    gpnlRedBalls = new QWidget(grpAllBalls);
    gpnlRedBalls->setObjectName(QStringLiteral("gpnlRedBalls"));
    gpnlRedBalls->setFixedHeight(269);
    gpnlRedBalls->setMinimumWidth(180);
    auto *redGrid = new QGridLayout(gpnlRedBalls);
    redGrid->setContentsMargins(0, 0, 0, 0);
    redGrid->setSpacing(0);
    for (int i = 1; i <= 33; ++i) {
        auto *ball = new BallImage(QStringLiteral("imgRed%1").arg(i, 2, 10, QLatin1Char('0')), gpnlRedBalls);
        connect(ball, &BallImage::clicked, this, [this](QObject *sender) { RunHandler([&] { imgRed01Click(sender); }); });
        redGrid->addWidget(ball, (i - 1) / 5, (i - 1) % 5, Qt::AlignCenter);
        imgRed << ball;
    }
    btnCleanRedSelected = new QPushButton(QStringLiteral("清空"), gpnlRedBalls);
    btnCleanRedSelected->setObjectName(QStringLiteral("btnCleanRedSelected"));
    btnCleanRedSelected->setToolTip(QStringLiteral("清空所选的红球"));
    btnCleanRedSelected->setFixedSize(38, 28);
    redGrid->addWidget(btnCleanRedSelected, 6, 4, Qt::AlignHCenter | Qt::AlignBottom);
    // Seven rows of 38-pixel cells fill the panel's 269 pixels; the eighth, empty row
    // lies beyond its lower edge and takes no room.
    for (int r = 0; r < 7; ++r)
        redGrid->setRowMinimumHeight(r, 38);
    redGrid->setRowStretch(7, 1);
    for (int c = 0; c < 5; ++c)
        redGrid->setColumnMinimumWidth(c, 38);
    redGrid->setColumnStretch(5, 1);
    ballsLayout->addWidget(gpnlRedBalls);

    lblRedBallMsg = new QLabel(QStringLiteral("已选择 0 个红球"), grpAllBalls);
    lblRedBallMsg->setObjectName(QStringLiteral("lblRedBallMsg"));
    lblRedBallMsg->setAlignment(Qt::AlignCenter);
    lblRedBallMsg->setFont(Look::Tahoma(19, true));
    lblRedBallMsg->setFixedHeight(23);
    ballsLayout->addWidget(lblRedBallMsg);

    // The blue balls take no part in the computation; the panel exists but stays hidden.
    lbl1 = new QLabel(QStringLiteral("蓝 球"), grpAllBalls);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setFont(Look::Tahoma(24, true));
    lbl1->hide();
    ballsLayout->addWidget(lbl1);
    gpnlBlueBalls = new QWidget(grpAllBalls);
    gpnlBlueBalls->setObjectName(QStringLiteral("gpnlBlueBalls"));
    auto *blueGrid = new QGridLayout(gpnlBlueBalls);
    blueGrid->setContentsMargins(0, 0, 0, 0);
    blueGrid->setSpacing(0);
    for (int i = 1; i <= 16; ++i) {
        auto *ball = new BallImage(QStringLiteral("imgBlue%1").arg(i, 2, 10, QLatin1Char('0')), gpnlBlueBalls);
        blueGrid->addWidget(ball, (i - 1) / 5, (i - 1) % 5);
        imgBlue << ball;
    }
    btnCleanBlueSelected = new QPushButton(QStringLiteral("清空"), gpnlBlueBalls);
    btnCleanBlueSelected->setObjectName(QStringLiteral("btnCleanBlueSelected"));
    btnCleanBlueSelected->setToolTip(QStringLiteral("清空所选的蓝球"));
    blueGrid->addWidget(btnCleanBlueSelected, 3, 4);
    gpnlBlueBalls->hide();
    ballsLayout->addWidget(gpnlBlueBalls);
    ballsLayout->addStretch(1);

    // Step 3: computation and results.
    grp3 = new QGroupBox(QStringLiteral("第三步: 计算结果"), right);
    grp3->setObjectName(QStringLiteral("grp3"));
    rightLayout->addWidget(grp3, 1);
    auto *grp3Layout = new QVBoxLayout(grp3);

    spnl1 = new QWidget(grp3);
    spnl1->setObjectName(QStringLiteral("spnl1"));
    spnl1->setFixedHeight(50);
    auto *panelLayout = new QHBoxLayout(spnl1);
    // The label may use the panel's whole height: its result caption has two lines.
    panelLayout->setContentsMargins(5, 0, 5, 0);
    const auto makeButton = [&](const QString &name, const QString &caption, int picture) {
        auto *b = new QPushButton(caption, spnl1);
        b->setObjectName(name);
        b->setFixedSize(110, 44);
        b->setIcon(Icons::ButtonList().at(picture));
        b->setIconSize(QSize(32, 32));
        panelLayout->addWidget(b);
        return b;
    };
    btnCompute = makeButton(QStringLiteral("btnCompute"), QStringLiteral("开始计算"), 0);
    btnPrintResult = makeButton(QStringLiteral("btnPrintResult"), QStringLiteral("打印结果"), 1);
    btnExport = makeButton(QStringLiteral("btnExport"), QStringLiteral("导出结果"), 2);
    panelLayout->addSpacing(10);
    lblMsg = new FitLabel(QStringLiteral("共计 0 注，金额 0 元"), spnl1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(Look::Tahoma(19, true));
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wide enough for the start caption; longer captions are drawn smaller, never cut.
    lblMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    lblMsg->setMinimumWidth(QFontMetrics(lblMsg->font()).horizontalAdvance(lblMsg->text()) + 8);
    panelLayout->addWidget(lblMsg, 1);
    grp3Layout->addWidget(spnl1);

    pgResult = new QTabWidget(grp3);
    pgResult->setObjectName(QStringLiteral("pgResult"));
    stbshtMathContent = new QWidget;
    stbshtMathContent->setObjectName(QStringLiteral("stbshtMathContent"));
    stbshtResult = new QWidget;
    stbshtResult->setObjectName(QStringLiteral("stbshtResult"));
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
    pgResult->setCurrentWidget(stbshtMathContent);
    grp3Layout->addWidget(pgResult, 1);

    for (StringGrid *grid : {sgMathTitle, sgMathContent, sgResult}) {
        grid->setFont(Look::Tahoma(16));
        grid->SetHeaderFont(Look::Tahoma(16, true));
    }
    sgMathTitle->SetAlignmentHandler(&TfrmMain::sgMathTitleGetAlignment);
    sgMathContent->SetAlignmentHandler(&TfrmMain::sgResultGetAlignment);
    sgResult->SetAlignmentHandler(&TfrmMain::sgResultGetAlignment);

    connect(sgMathTitle, &StringGrid::Click, this, Guarded([this] { sgMathTitleClick(); }));
    connect(sgMathTitle, &StringGrid::DblClick, this, Guarded([this] { mniUpdateMathClick(); }));
    connect(btnCleanRedSelected, &QPushButton::clicked, this, Guarded([this] { btnCleanRedSelectedClick(); }));
    connect(btnCleanBlueSelected, &QPushButton::clicked, this, Guarded([this] { btnCleanBlueSelectedClick(); }));
    connect(btnCompute, &QPushButton::clicked, this, Guarded([this] { btnComputeClick(); }));
    connect(btnPrintResult, &QPushButton::clicked, this, Guarded([this] { btnPrintResultClick(); }));
    connect(btnExport, &QPushButton::clicked, this, Guarded([this] { btnExportClick(); }));
}

void TfrmMain::buildMenus()
{
    pmMath = new QMenu(this);
    pmMath->setObjectName(QStringLiteral("pmMath"));
    const auto &pictures = Icons::PopupList();
    const auto addItem = [&](const QString &name, const QString &caption, int picture, void (TfrmMain::*handler)()) {
        QAction *a = pmMath->addAction(pictures.at(picture), caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
        return a;
    };
    mniAddMath = addItem(QStringLiteral("mniAddMath"), QStringLiteral("增加公式"), 0, &TfrmMain::mniAddMathClick);
    mniUpdateMath = addItem(QStringLiteral("mniUpdateMath"), QStringLiteral("修改公式"), 1, &TfrmMain::mniUpdateMathClick);
    mniDeleteMath = addItem(QStringLiteral("mniDeleteMath"), QStringLiteral("删除公式"), 2, &TfrmMain::mniDeleteMathClick);
    mniCheckMath = addItem(QStringLiteral("mniCheckMath"), QStringLiteral("校验公式"), 5, &TfrmMain::mniCheckMathClick);
    mniGenerateMath = addItem(QStringLiteral("mniGenerateMath"), QStringLiteral("生成公式"), 6, &TfrmMain::mniGenerateMathClick);
    mniN1 = pmMath->addSeparator();
    mniN1->setObjectName(QStringLiteral("mniN1"));
    mniClearAll = addItem(QStringLiteral("mniClearAll"), QStringLiteral("清空所有公式"), 3, &TfrmMain::mniClearAllClick);
    connect(sgMathTitle, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmMath->popup(sgMathTitle->viewport()->mapToGlobal(pos)); });

    QMenuBar *mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));
    mniAboutMatrix = mm1->addAction(QStringLiteral("什么是旋转矩阵"));
    mniAboutMatrix->setObjectName(QStringLiteral("mniAboutMatrix"));
    connect(mniAboutMatrix, &QAction::triggered, this, Guarded([this] { mniAboutMatrixClick(); }));
    mniHomePage = mm1->addAction(QStringLiteral("官方网站"));
    mniHomePage->setObjectName(QStringLiteral("mniHomePage"));
    connect(mniHomePage, &QAction::triggered, this, Guarded([this] { mniHomePageClick(); }));
}

void TfrmMain::FormCreate()
{
    InitGrids();
    // A failure here is shown and ends the remaining steps; the window still opens.
    RunHandler([this] {
        ResetBallImages();
        LoadFormulaList();
    });
}

void TfrmMain::InitGrids()
{
    const QStringList titleHeaders = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("选"),
                                      QStringLiteral("中"),   QStringLiteral("保"),   QStringLiteral("注数"),
                                      QStringLiteral("id")};
    for (int c = 0; c < titleHeaders.size(); ++c)
        sgMathTitle->SetCell(c, 0, titleHeaders.at(c));
    sgMathTitle->SetColWidth(0, 40);
    sgMathTitle->SetColWidth(1, 220);
    sgMathTitle->SetColWidth(6, 0);
    for (int c = 2; c <= sgMathTitle->ColCount() - 2; ++c)
        sgMathTitle->SetColWidth(c, 50);

    sgMathContent->SetCell(0, 0, QStringLiteral("注数"));
    sgResult->SetCell(0, 0, QStringLiteral("注数"));
    for (int c = 1; c <= 6; ++c) {
        sgMathContent->SetCell(c, 0, QStringLiteral("序数%1").arg(c));
        sgResult->SetCell(c, 0, QStringLiteral("红球%1").arg(c));
    }
    for (int c = 0; c < sgMathContent->ColCount(); ++c)
        sgMathContent->SetColWidth(c, 70);
    for (int c = 0; c < sgResult->ColCount(); ++c)
        sgResult->SetColWidth(c, 70);
}

Qt::Alignment TfrmMain::sgMathTitleGetAlignment(int, int)
{
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

Qt::Alignment TfrmMain::sgResultGetAlignment(int row, int col)
{
    return sgMathTitleGetAlignment(row, col); // every grid centres every cell alike
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_busy > 0 && isUserInput(event->type()) && watched->isWidgetType()
        && isGuardedWindow(static_cast<QWidget *>(watched)->window()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::isGuardedWindow(const QWidget *window) const
{
    // This window and the windows it owns (the editor, the help and check windows): a
    // store in the editor during the print's fill would otherwise wait on the fill's
    // transaction. Modal boxes stay usable, so a message shown meanwhile can be closed.
    if (window == this)
        return true;
    if (window->isModal())
        return false;
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void TfrmMain::yield()
{
    QCoreApplication::processEvents();
}

// ---- the formula list ------------------------------------------------------------

void TfrmMain::LoadFormulaList()
{
    Query query;
    FormulaStore::ListFormulas(query);

    const int count = query.RecordCount(); // a closed query stops here, leaving the list as it was
    // The current row stays with its formula wherever the formula now stands; a reload
    // picks nothing.
    const QString currentId = sgMathTitle->Row() > 0 ? sgMathTitle->Cell(6, sgMathTitle->Row()) : QString();
    sgMathTitle->setUpdatesEnabled(false);
    sgMathTitle->SetRowCount(count + 1);
    int n = 1;
    for (query.First(); !query.Eof(); query.Next(), ++n) {
        sgMathTitle->SetCell(0, n, QString::number(n));
        sgMathTitle->SetCell(1, n, query.FieldText(QStringLiteral("title")));
        sgMathTitle->SetCell(2, n, query.FieldText(QStringLiteral("xuan")));
        sgMathTitle->SetCell(3, n, query.FieldText(QStringLiteral("zhong")));
        sgMathTitle->SetCell(4, n, query.FieldText(QStringLiteral("bao")));
        sgMathTitle->SetCell(5, n, query.FieldText(QStringLiteral("zhu")));
        sgMathTitle->SetCell(6, n, query.FieldText(QStringLiteral("id")));
    }
    sgMathTitle->SetCurrentRowOf(6, currentId);
    sgMathTitle->setUpdatesEnabled(true);
}

void TfrmMain::sgMathTitleClick()
{
    if (IsBusy())
        return;
    const int row = sgMathTitle->Row();
    if (row <= 0)
        return;
    pgResult->setCurrentWidget(stbshtMathContent);

    m_currentFormula.title = sgMathTitle->Cell(1, row);
    m_currentFormula.xuan = StrToInt(sgMathTitle->Cell(2, row));
    m_currentFormula.zhong = sgMathTitle->Cell(3, row);
    m_currentFormula.bao = sgMathTitle->Cell(4, row);
    m_currentFormula.zhu = sgMathTitle->Cell(5, row);
    m_currentFormula.id = sgMathTitle->Cell(6, row);

    Query query;
    FormulaStore::FormulaRows(query, m_currentFormula.id.toLongLong());

    const int count = query.RecordCount();
    sgMathContent->setUpdatesEnabled(false);
    sgResult->setUpdatesEnabled(false);
    sgMathContent->SetRowCount(count + 1);
    sgResult->SetRowCount(count + 1);
    int n = 1;
    for (query.First(); !query.Eof(); query.Next(), ++n) {
        const QString zhu = query.FieldText(QStringLiteral("zhu"));
        sgResult->SetCell(0, n, zhu);
        sgMathContent->SetCell(0, n, zhu);
        for (int c = 1; c <= 6; ++c)
            sgMathContent->SetCell(c, n, query.FieldText(QStringLiteral("red%1").arg(c)));
    }
    sgMathContent->setUpdatesEnabled(true);
    sgResult->setUpdatesEnabled(true);
}

void TfrmMain::mniAddMathClick()
{
    if (IsBusy() || !m_editor)
        return;
    m_editor->OpenForAdd();
}

bool TfrmMain::MayReplaceEditorInput()
{
    if (!m_editor->HasUnsavedInput())
        return true;
    return AskConfirm(QStringLiteral("公式编辑窗口中有尚未保存的输入，打开其他公式会替换这些输入！\r\r"
                                     "选【是】替换\r\r选【否】保留正在编辑的内容"));
}

void TfrmMain::mniUpdateMathClick()
{
    if (IsBusy() || !m_editor)
        return;
    if (sgMathTitle->Row() <= 0)
        return;
    if (m_currentFormula.id.isEmpty()) {
        ShowHint(QStringLiteral("请先单击选用一个公式，再修改公式"));
        return;
    }
    if (!MayReplaceEditorInput())
        return;
    EditorFormula formula{m_currentFormula.title, QString::number(m_currentFormula.xuan), m_currentFormula.zhong,
                          m_currentFormula.bao,   m_currentFormula.zhu,                   {}};
    {
        BusyScope busy(*this);
        const int rows = sgMathContent->RowCount();
        formula.rows.resize(rows - 1);
        for (int c = 0; c < sgMathContent->ColCount(); ++c) {
            yield();
            for (int r = 1; r < rows; ++r)
                formula.rows[r - 1] << sgMathContent->Cell(c, r);
        }
    }
    m_editor->OpenForChange(m_currentFormula.id, formula);
}

void TfrmMain::mniDeleteMathClick()
{
    if (IsBusy())
        return;
    const int row = sgMathTitle->Row();
    if (row <= 0)
        return;
    if (!AskConfirm(QStringLiteral("此操作将删除选择的公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
        return;
    m_currentFormula.id = sgMathTitle->Cell(6, row);
    const qint64 id = m_currentFormula.id.toLongLong();

    FormulaStore::DeleteFormula(id);
    LoadFormulaList();
}

void TfrmMain::mniClearAllClick()
{
    if (IsBusy())
        return;
    if (!AskConfirm(QStringLiteral("此操作将删除所有公式，删除后无法恢复！\r\r选【是】执行删除\r\r选【否】取消操作")))
        return;
    FormulaStore::DeleteAllFormulas();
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
    if (IsBusy())
        return;
    if (sgMathTitle->RowCount() <= 1)
        return; // an empty list: nothing to check
    if (m_currentFormula.id.isEmpty() || !sgMathTitle->HasRowOf(6, m_currentFormula.id)) {
        ShowHint(QStringLiteral("请先单击选用一个公式，再校验公式"));
        return;
    }
    QList<QStringList> rows;
    for (int r = 1; r < sgMathContent->RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < sgMathContent->ColCount(); ++c)
            row << sgMathContent->Cell(c, r);
        rows << row;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const wheel::CheckReport report = WheelCheckText::checkRows(m_currentFormula.xuan, m_currentFormula.zhong.toInt(),
                                                                m_currentFormula.bao.toInt(), rows);
    QApplication::restoreOverrideCursor();
    CheckWindow()->ShowReport(m_currentFormula.title, report);
}

void TfrmMain::mniGenerateMathClick()
{
    if (IsBusy() || !m_editor)
        return;
    GenerateRequest request;
    if (!Dialogs::handler().askGenerateParameters(request))
        return;
    wheel::GenerateOptions options;
    options.xuan = request.xuan;
    options.zhong = request.zhong;
    options.bao = request.bao;
    options.seconds = request.seconds;
    options.seed = quint64(QDateTime::currentMSecsSinceEpoch());
    WheelGenerateJob job(options);
    job.Start();
    Dialogs::handler().followGeneration(job);

    const wheel::GenerateResult &result = job.Result();
    if (!result.error.empty()) {
        const QString problem = WheelCheckText::figuresProblem(options.xuan, options.zhong, options.bao);
        ShowHint(problem.isEmpty() ? QString::fromStdString(result.error) : problem);
        return;
    }
    if (!result.found) {
        ShowHint(QStringLiteral("在限定的时间内没有找到保证成立的公式，请延长计算时间后再试"));
        return;
    }
    // The result opens in the editor for adding, for the player to name and store.
    if (!MayReplaceEditorInput())
        return;
    const wheel::Design &d = result.design;
    EditorFormula formula{QString::fromStdString(d.title), QString::number(d.xuan), QString::number(d.zhong),
                          QString::number(d.bao), QString::number(d.rows.size()), {}};
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        QStringList row{QString::number(r + 1)};
        for (int ordinal : d.rows[r])
            row << QString::number(ordinal);
        formula.rows << row;
    }
    m_editor->OpenForNew(formula);
}

// ---- the red-ball picker -----------------------------------------------------------

void TfrmMain::imgRed01Click(QObject *sender)
{
    if (IsBusy())
        return;
    auto *picture = qobject_cast<BallImage *>(sender);
    if (!picture)
        return;
    if (m_currentFormula.xuan == 0) {
        ShowHint(QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
        return;
    }
    // More chosen than the formula needs can happen after picking a smaller formula:
    // further picks are refused then too; unchoosing is always allowed.
    if (picture->Tag == 0 && m_selectedReds.size() >= m_currentFormula.xuan) {
        ShowHint(QStringLiteral("您选择的旋转矩阵公式只需要: %1 个红球").arg(m_currentFormula.xuan));
        return;
    }
    const QString nn = picture->NumberText();
    if (picture->Tag == 0) {
        picture->Tag = StrToInt(nn);
        picture->LoadPicture(ballFile(QStringLiteral("red"), nn));
    } else {
        picture->Tag = 0;
        picture->LoadPicture(ballFile(QStringLiteral("white"), nn));
    }
    rebuildSelectedReds();
    lblRedBallMsg->setText(QStringLiteral("已选择 %1 个红球").arg(m_selectedReds.size()));
}

void TfrmMain::rebuildSelectedReds()
{
    BusyScope busy(*this);
    m_selectedReds.clear();
    const auto children = gpnlRedBalls->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        yield();
        if (auto *ball = qobject_cast<BallImage *>(child); ball && ball->Tag != 0)
            m_selectedReds.append(ball->Tag);
    }
}

void TfrmMain::resetPanel(QWidget *panel)
{
    BusyScope busy(*this);
    const auto children = panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        yield();
        if (auto *ball = qobject_cast<BallImage *>(child)) {
            ball->Tag = 0;
            ball->LoadPicture(ballFile(QStringLiteral("white"), ball->NumberText()));
        }
    }
}

void TfrmMain::ResetBallImages()
{
    resetPanel(gpnlRedBalls);
    resetPanel(gpnlBlueBalls);
}

void TfrmMain::btnCleanRedSelectedClick()
{
    if (IsBusy())
        return;
    resetPanel(gpnlRedBalls);
    m_selectedReds.clear();
    lblRedBallMsg->setText(QStringLiteral("已选择 0 个红球"));
}

void TfrmMain::btnCleanBlueSelectedClick()
{
    if (IsBusy())
        return;
    resetPanel(gpnlBlueBalls);
}

// ---- the wheel expansion -------------------------------------------------------------

void TfrmMain::btnComputeClick()
{
    if (IsBusy())
        return;
    pgResult->setCurrentWidget(stbshtResult);
    const int xuan = m_currentFormula.xuan;
    const int chosen = int(m_selectedReds.size());
    if (chosen < xuan) {
        ShowHint(QStringLiteral("请继续选择: %1 个红球").arg(xuan - chosen));
        return;
    }
    if (chosen > xuan) {
        ShowHint(QStringLiteral("您选择的旋转矩阵公式只需要: %1 个红球").arg(xuan));
        return;
    }

    // Every ordinal is checked before any cell is written, so a bad formula row leaves
    // the previous result as it was.
    const int rows = sgMathContent->RowCount();
    QList<QStringList> ordinals;
    ordinals.reserve(rows);
    for (int r = 1; r < rows; ++r) {
        QStringList row;
        for (int c = 1; c < sgMathContent->ColCount(); ++c)
            row << sgMathContent->Cell(c, r);
        ordinals << row;
    }
    const WheelExpansion::Fault fault = WheelExpansion::check(ordinals, m_selectedReds);
    if (fault.row > 0) {
        ShowHint(fault.message);
        return;
    }

    {
        BusyScope busy(*this);
        sgResult->setUpdatesEnabled(false);
        for (int c = 1; c < sgMathContent->ColCount(); ++c) {
            yield();
            for (int r = 1; r < sgMathContent->RowCount(); ++r) {
                yield();
                const int k = sgMathContent->Cell(c, r).trimmed().toInt();
                sgResult->SetCell(c, r, QString::number(m_selectedReds.at(k - 1)));
            }
        }
        sgResult->setUpdatesEnabled(true);
    }
    const int n = sgMathContent->RowCount() - 1;
    // The caption's two lines: "计算成功 hh:mm:ss" and the count with the amount.
    lblMsg->setText(WheelExpansion::resultCaption(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), n)
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// ---- output ------------------------------------------------------------------------

void TfrmMain::btnExportClick()
{
    if (IsBusy())
        return;
    const int n = sgResult->RowCount() - 1;
    if (n == 0)
        return;
    const QString folder = Dialogs::handler().existingDirectory(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    const QString fileName = exportFileName(folder, n, QDateTime::currentDateTime());

    QList<QStringList> rows;
    rows.reserve(n + 1);
    for (int r = 0; r <= n; ++r) {
        QStringList row;
        for (int c = 0; c < sgResult->ColCount(); ++c)
            row << sgResult->Cell(c, r);
        rows << row;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = writeExportFile(fileName, exportGridText(rows), &error);
    QApplication::restoreOverrideCursor();
    if (!written)
        throw FileError(error);
}

void TfrmMain::execTemp(const SqlStatement &statement)
{
    if (m_tempSession)
        m_tempSession->Exec(statement);
    else
        ADOHelper::ExecSql(statement, DatabaseKind);
}

void TfrmMain::ClearTempResult()
{
    execTemp(BetSheet::ClearTickets());
}

void TfrmMain::FillTempResult()
{
    BusyScope busy(*this);
    for (int r = 1; r < sgResult->RowCount(); ++r) {
        yield();
        InsertTempResult(sgResult->Cell(0, r), sgResult->Cell(1, r), sgResult->Cell(2, r), sgResult->Cell(3, r),
                         sgResult->Cell(4, r), sgResult->Cell(5, r), sgResult->Cell(6, r), QString());
    }
}

void TfrmMain::InsertTempResult(const QString &zhu, const QString &red1, const QString &red2, const QString &red3,
                                const QString &red4, const QString &red5, const QString &red6, const QString &blue)
{
    execTemp(BetSheet::InsertTicket(zhu, red1, red2, red3, red4, red5, red6, blue));
}

void TfrmMain::btnPrintResultClick()
{
    if (IsBusy())
        return;
    // The scratch table is emptied and filled in one transaction: it never holds half a
    // sheet, and a failed fill shows no sheet of older tickets.
    const bool filled = ADOHelper::ExecInTransaction(DatabaseKind, [this](Session &s) {
        m_tempSession = &s;
        struct Reset
        {
            Session *&session;
            ~Reset() { session = nullptr; }
        } reset{m_tempSession};
        ClearTempResult();
        FillTempResult();
    });
    if (!filled)
        return;

    const report::Report frxRpt =
        BetSheet::Assemble(AppPaths::dataFile(QStringLiteral("Print.fr3")), QDateTime::currentDateTime());
    Dialogs::handler().printPreview(
        [&](QPrinter &printer) {
            printer.setFullPage(true); // the sheet draws its own margins
            frxRpt.configure(printer);
        },
                                    [&](QPrinter *printer) { frxRpt.render(*printer); });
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
    if (url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")))
        Dialogs::handler().openUrl(url);
}
