#include "app/ufrmMain.h"

#include "widgets/Look.h"

#include "app/ufrmAboutMatrix.h"
#include "db/ADOHelper.h"
#include "db/AppPaths.h"
#include "db/DatabaseKind.h"
#include "db/Errors.h"
#include "db/IniFile.h"
#include "formulas/FormulaEditor.h"
#include "formulas/FormulaStore.h"
#include "history/DrawHistoryWindow.h"
#include "logic/BetSheet.h"
#include "logic/DrawCheckText.h"
#include "logic/ExportText.h"
#include "logic/WheelCheckText.h"
#include "logic/WheelExpansion.h"
#include "widgets/BallImage.h"
#include "widgets/Dialogs.h"
#include "widgets/DrawCheckWindow.h"
#include "widgets/FitLabel.h"
#include "widgets/Icons.h"
#include "widgets/LotteryApplication.h"
#include "widgets/StringGrid.h"
#include "widgets/WheelCheckWindow.h"
#include "widgets/WheelGenerateJob.h"
#include "widgets/WindowPlacement.h"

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

#include <algorithm>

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

// The formula picked and the reds chosen, as the history's replay plays them.
WheelReplay::Wheel currentWheel(const TfrmMain &w)
{
    WheelReplay::Wheel wheel;
    const CurrentFormulaHead &head = w.CurrentFormula();
    if (head.id.isEmpty())
        return wheel;
    wheel.title = head.title;
    wheel.xuan = head.xuan;
    wheel.zhong = head.zhong.toInt();
    wheel.bao = head.bao.toInt();
    for (int r = 1; r < w.sgMathContent->RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < w.sgMathContent->ColCount(); ++c)
            row << w.sgMathContent->Cell(c, r);
        wheel.ordinalRows << row;
    }
    wheel.chosen = w.SelectedReds();
    return wheel;
}

// Columns 1 to 6 of every data row of grid.
QList<QStringList> gridRows(const StringGrid *grid)
{
    QList<QStringList> rows;
    rows.reserve(grid->RowCount() - 1);
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grid->ColCount(); ++c)
            row << grid->Cell(c, r);
        rows << row;
    }
    return rows;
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
    // Restored: 984 × 532 of client area, widened until step one has its full width beside
    // the others; on a small screen no larger than the screen, never below what shows
    // every control.
    layout()->activate();
    const int roomy = minimumWidth() + Step1Width - grp1->minimumWidth();
    resize(WindowPlacement::FitScreen(this, QSize(std::max(984, roomy), 532 + menuBar()->sizeHint().height())));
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

    CurrentFormulaHead picked;
    picked.title = sgMathTitle->Cell(1, row);
    picked.xuan = StrToInt(sgMathTitle->Cell(2, row));
    picked.zhong = sgMathTitle->Cell(3, row);
    picked.bao = sgMathTitle->Cell(4, row);
    picked.zhu = sgMathTitle->Cell(5, row);
    picked.id = sgMathTitle->Cell(6, row);

    Query query;
    FormulaStore::FormulaRows(query, picked.id.toLongLong());
    const int count = query.RecordCount(); // a closed query stops here, leaving the pick as it was

    // The database file may have been replaced while the list was up: rows that do not
    // match the listed 注数 send the list back to the file before anything is shown.
    bool rowsMissing = false;
    if (QString::number(count) != picked.zhu.trimmed()) {
        LoadFormulaList();
        const int now = sgMathTitle->Row();
        const bool same = now > 0 && sgMathTitle->Cell(6, now) == picked.id && sgMathTitle->Cell(1, now) == picked.title
            && sgMathTitle->Cell(2, now).trimmed() == QString::number(picked.xuan)
            && sgMathTitle->Cell(3, now) == picked.zhong && sgMathTitle->Cell(4, now) == picked.bao
            && sgMathTitle->Cell(5, now) == picked.zhu;
        if (!same) {
            forgetFormula();
            ShowHint(QStringLiteral("公式“%1”已不在数据库中（数据库文件可能已被替换），公式列表已重新载入，"
                                    "请重新选择公式")
                         .arg(picked.title));
            return;
        }
        rowsMissing = count == 0;
    }

    m_currentFormula = picked;
    sgMathContent->setUpdatesEnabled(false);
    sgResult->setUpdatesEnabled(false);
    sgMathContent->SetRowCount(count + 1);
    // Tickets of the formula computed before never stay in the grid of this one.
    sgResult->SetRowCount(1);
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
    lblMsg->setText(StartCaption());
    if (rowsMissing)
        ShowHint(QStringLiteral("公式“%1”的 %2 注在数据库中已不存在（数据库文件可能已被替换或损坏），"
                                "这个公式无法计算")
                     .arg(picked.title, picked.zhu));
}

void TfrmMain::forgetFormula()
{
    m_currentFormula = CurrentFormulaHead();
    sgMathContent->SetRowCount(1);
    sgResult->SetRowCount(1);
    lblMsg->setText(StartCaption());
}

QString TfrmMain::StartCaption()
{
    return QStringLiteral("共计 0 注，金额 0 元");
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
    EditorFormula formula {m_currentFormula.title, QString::number(m_currentFormula.xuan), m_currentFormula.zhong,
        m_currentFormula.bao, m_currentFormula.zhu, {}};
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
    const wheel::CheckReport report = WheelCheckText::checkRows(
        m_currentFormula.xuan, m_currentFormula.zhong.toInt(), m_currentFormula.bao.toInt(), rows);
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
    wheel::GenerateRequest search;
    search.xuan = request.xuan;
    search.zhong = request.zhong;
    search.bao = request.bao;
    search.seconds = request.seconds;
    search.seed = quint64(QDateTime::currentMSecsSinceEpoch());
    WheelGenerateJob job(search);
    job.Start();
    Dialogs::handler().followGeneration(job);

    const wheel::GenerateResult &result = job.Result();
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
    if (!MayReplaceEditorInput())
        return;
    EditorFormula formula {QString::fromStdString(d.title), QString::number(d.xuan), QString::number(d.zhong),
        QString::number(d.bao), QString::number(d.rows.size()), {}};
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        QStringList row {QString::number(r + 1)};
        for (int ordinal : d.rows[r])
            row << QString::number(ordinal);
        formula.rows << row;
    }
    m_editor->OpenForNew(formula);
    if (result.cancelled)
        ShowHint(WheelCheckText::generationOutcome(result));
}

// ---- the draw history -----------------------------------------------------------

DrawHistoryWindow *TfrmMain::HistoryWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new DrawHistoryWindow(this);
        m_historyWindow->SetWheelSource([this] { return currentWheel(*this); });
        connect(m_historyWindow, &DrawHistoryWindow::RedsWanted, this,
            [this](const QList<int> &reds) { RunHandler([&] { PickReds(reds); }); });
        // A stored draw goes to the draw check, opened as its own button opens it.
        connect(m_historyWindow, &DrawHistoryWindow::DrawPicked, this, [this](const Draw &draw) {
            RunHandler([&] {
                btnDrawCheckClick();
                if (m_drawCheckWindow && m_drawCheckWindow->isVisible())
                    m_drawCheckWindow->SetDraw(draw);
            });
        });
    }
    return m_historyWindow;
}

void TfrmMain::mniDrawHistoryClick()
{
    if (IsBusy())
        return;
    HistoryWindow()->ShowWindow();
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

int TfrmMain::PickReds(const QList<int> &reds)
{
    if (IsBusy())
        return int(m_selectedReds.size());
    btnCleanRedSelectedClick();
    for (int n : reds) {
        if (n < 1 || n > imgRed.size())
            continue;
        const qsizetype before = m_selectedReds.size();
        imgRed01Click(imgRed.at(n - 1));
        if (m_selectedReds.size() == before)
            break; // refused, and the refusal has been shown once
    }
    return int(m_selectedReds.size());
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

void TfrmMain::PreloadBallPictures()
{
    QStringList files;
    for (int n = 1; n <= 33; ++n)
        files << ballFile(QStringLiteral("white"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    BallImage::PreloadPictures(files);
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
    if (m_currentFormula.id.isEmpty()) {
        ShowHint(QStringLiteral("请执行 第一步: 选择旋转矩阵公式"));
        return;
    }
    if (sgMathContent->RowCount() <= 1) {
        ShowHint(
            QStringLiteral("公式“%1”没有任何一注，没有可以计算的号码，请选用其他公式").arg(m_currentFormula.title));
        return;
    }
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

QString TfrmMain::resultProblem() const
{
    // The same diagnosis as the draw check's: only what 开始计算 made of the picked formula
    // and the chosen reds is handed out, never a grid another pick or choice has changed.
    const DrawCheck::GridState state
        = DrawCheck::TicketsOfGrid(gridRows(sgResult), gridRows(sgMathContent), m_selectedReds).state;
    if (state == DrawCheck::GridState::Empty)
        return QStringLiteral("还没有计算结果：请先选好公式和红球，按【开始计算】。");
    return DrawCheckText::GridProblem(state);
}

void TfrmMain::btnExportClick()
{
    if (IsBusy())
        return;
    if (const QString problem = resultProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const int n = sgResult->RowCount() - 1;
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
    if (const QString problem = resultProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    // The scratch rows live on the print's own connection, never in the player's file: a
    // file that can only be read, or a full disk, prints as well, and a failed fill shows
    // no sheet at all.
    report::DataSet tickets;
    const bool filled = ADOHelper::ExecScratch(DatabaseKind, [&](Session &s) {
        m_tempSession = &s;
        struct Reset
        {
            Session *&session;
            ~Reset() { session = nullptr; }
        } reset {m_tempSession};
        ClearTempResult();
        FillTempResult();
        tickets = BetSheet::ReadTickets(s);
    });
    if (!filled)
        return;

    const report::Report frxRpt
        = BetSheet::Assemble(AppPaths::dataFile(QStringLiteral("Print.fr3")), QDateTime::currentDateTime(), tickets);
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
        connect(m_drawCheckWindow, &DrawCheckWindow::HistoryWanted, this,
            Guarded([this] { HistoryWindow()->ShowWindow(); }));
    }
    return m_drawCheckWindow;
}

void TfrmMain::btnDrawCheckClick()
{
    if (IsBusy())
        return;
    const QList<QStringList> tickets = gridRows(sgResult);
    const QList<QStringList> ordinals = gridRows(sgMathContent);
    // The grid counts only when it is what 开始计算 makes of the picked formula and the
    // chosen numbers: the 中/保 promise is judged against those.
    const DrawCheck::GridTickets grid = DrawCheck::TicketsOfGrid(tickets, ordinals, m_selectedReds);
    if (grid.state == DrawCheck::GridState::Incomplete || grid.state == DrawCheck::GridState::Stale) {
        ShowHint(DrawCheckText::GridProblem(grid.state));
        return;
    }
    DrawCheckText::Computation computation;
    if (grid.state == DrawCheck::GridState::Ready) {
        computation.title = m_currentFormula.title;
        computation.zhong = m_currentFormula.zhong.toInt();
        computation.bao = m_currentFormula.bao.toInt();
        computation.chosen = m_selectedReds;
        std::sort(computation.chosen.begin(), computation.chosen.end());
        computation.tickets = grid.tickets;
    }
    CheckDrawWindow()->Open(computation);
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
