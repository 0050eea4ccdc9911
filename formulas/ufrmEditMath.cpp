/*
 * Lets the user enter or change a formula: a title, four figures and a grid with one row per
 * ticket. Input is filtered while typing, looked over again when a key is released, and fully
 * checked when the user saves or checks, since text set by code passes the validators. Saving
 * reads the window into a draft, has its guarantee checked, stores it through FormulaWriter, emits
 * FormulaStored and then empties the window. The 注数 box drives the number of grid rows through its
 * change signal, so the order in which boxes and grid are filled matters.
 */
#include "formulas/ufrmEditMath.h"

#include "widgets/Look.h"

#include "widgets/WindowPlacement.h"

#include "wheel/Checker.h"
#include "wheel/Game.h"

#include "formulas/FormulaWriter.h"
#include "formulas/UpDown.h"
#include "logic/WheelCheckText.h"
#include "widgets/Dialogs.h"
#include "widgets/Icons.h"
#include "widgets/LotteryApplication.h"
#include "widgets/StringGrid.h"
#include "widgets/WheelCheckWindow.h"

#include "db/Errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>

namespace {

// Digits a box or an ordinal cell takes: every such text fits a 32-bit integer.
constexpr int MaxDigits = 9;
// The grid keeps this height whatever the window's size; with the window's initial height of 562
// that leaves 144 pixels above it for the boxes and buttons.
constexpr int GridHeight = 418;
constexpr int OrdinalColumns = 6;

const QString MsgPrefix = QStringLiteral("提示: ");

// A whole number as the boxes and cells hold it: decimal digits, blanks around allowed.
bool toWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

// Compares with the ASCII digits on purpose: QChar::isDigit would also accept the digits of other
// scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Accepts nothing but the digits 0 to 9, whether typed or pasted.
class DigitsValidator final : public QValidator
{
public:
    // Owned by the box it serves, which is passed as its parent.
    DigitsValidator(int maxDigits, QObject *parent)
        : QValidator(parent)
        , m_maxDigits(maxDigits)
    {
    }

    // An empty text is acceptable, so a box can be cleared while typing. A sign or a blank is
    // refused. The validator acts on what the user enters, not on setText, so a loaded figure may
    // be longer or negative.
    State validate(QString &input, int &) const override
    {
        if (input.size() > m_maxDigits)
            return Invalid;
        for (QChar c : input)
            if (!isDigit(c))
                return Invalid;
        return Acceptable;
    }

private:
    int m_maxDigits;
};

// Draws every cell of the ordinal grid with the grid's alignment and edits the ordinals
// in a digits-only box whose text reaches the cell with every change, so the cell always
// holds what is typed.
class OrdinalDelegate final : public StringGridDelegate
{
public:
    // keyWatcher is the window, whose eventFilter then sees the keys typed in a cell's editor as
    // well.
    OrdinalDelegate(StringGrid *grid, QObject *keyWatcher)
        : StringGridDelegate(grid)
        , m_keyWatcher(keyWatcher)
    {
    }

    // Called by the view each time a cell is opened for editing. The object name set here is what
    // isOrdinalEditor looks for, so the two must stay the same.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("sgMathContentEditor"));
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->setFont(grid()->font());
        editor->setValidator(new DigitsValidator(MaxDigits, editor));
        editor->installEventFilter(m_keyWatcher);
        // The method is const, but connecting and emitting commitData need a non-const object.
        auto *self = const_cast<OrdinalDelegate *>(this);
        // textEdited comes only from the user's edits and not from setText, so writing the cell's
        // value back into the editor does not start another commit.
        connect(editor, &QLineEdit::textEdited, self, [self, editor] { Q_EMIT self->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Unchanged text is left alone, so typing in the middle keeps the cursor.
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    QObject *m_keyWatcher;
};

// Cell editors come and go with the cells, so they are recognised by name instead of by a kept
// pointer.
bool isOrdinalEditor(QObject *watched)
{
    return watched->objectName() == QLatin1String("sgMathContentEditor");
}

} // namespace

TfrmEditMath::TfrmEditMath(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEditMath"));
    setWindowTitle(QStringLiteral("增加旋转矩阵公式"));
    // Closing only hides the editor; it never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(Look::tahoma(16));
    // The size has to be set before buildLayout, which places the grid by the window's height and
    // width.
    resize(860, 562);

    buildLayout();
    FormCreate();
}

TfrmEditMath::~TfrmEditMath() = default;

// Creates the controls at fixed positions and connects them. The small lambdas give each kind of
// control its common setup; figure and spinner belong together, since a spinner is bound to a box
// that must exist already.
void TfrmEditMath::buildLayout()
{
    const auto label = [this](const char *name, const QString &text, int left, int top) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->move(left, top);
        l->adjustSize();
        return l;
    };
    const auto edit = [this](const char *name, const QString &text, int left, int top, int width) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(left, top, width, 27);
        return e;
    };
    const auto figure = [this, &edit](const char *name, int left, int top) {
        QLineEdit *e = edit(name, QStringLiteral("1"), left, top, 150);
        e->setValidator(new DigitsValidator(MaxDigits, e));
        // Sends the box's keys through this window's eventFilter, which swallows characters that
        // are not digits.
        e->installEventFilter(this);
        return e;
    };
    const auto spinner = [this](const char *name, QLineEdit *box, int max, int left, int top) {
        auto *ud = new UpDown(box, 1, max, this);
        ud->setObjectName(QLatin1String(name));
        ud->setGeometry(left, top, 16, 27);
        ud->setPosition(1);
        return ud;
    };
    const auto button = [this](const char *name, const QString &text, int picture, int left, int top) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, top, 100, 35);
        const QList<QIcon> &pictures = Icons::popupList();
        // A picture number beyond the list leaves the button without an icon instead of reading
        // past the end.
        if (picture < pictures.size())
            b->setIcon(pictures.at(picture));
        b->setIconSize(QSize(24, 24));
        return b;
    };

    lbl1 = label("lbl1", QStringLiteral("公式名称:"), 19, 16);
    edtTitle = edit("edtTitle", QString(), 94, 12, 455);
    lbl2 = label("lbl2", QStringLiteral("选:"), 67, 50);
    edtXuan = figure("edtXuan", 94, 46);
    udXuan = spinner("udXuan", edtXuan, game::MaxRed, 244, 46);
    lbl3 = label("lbl3", QStringLiteral("中:"), 359, 50);
    edtZhong = figure("edtZhong", 384, 46);
    udZhong = spinner("udZhong", edtZhong, game::MaxRed, 534, 46);
    lbl4 = label("lbl4", QStringLiteral("保:"), 67, 84);
    edtBao = figure("edtBao", 94, 80);
    udBao = spinner("udBao", edtBao, game::MaxRed, 244, 80);
    lbl5 = label("lbl5", QStringLiteral("注数:"), 343, 84);
    edtZhu = figure("edtZhu", 384, 80);
    udZhu = spinner("udZhu", edtZhu, ZhuMax, 534, 80);

    lblMsg = label("lblMsg", QStringLiteral("提示:"), 49, 123);
    lblMsg->setFont(Look::tahoma(16, true));
    lblMsg->adjustSize();

    btnAdd = button("btnAdd", QStringLiteral("增加"), 0, 579, 27);
    btnUpdate = button("btnUpdate", QStringLiteral("修改"), 1, 579, 76);
    btnCleanInput = button("btnCleanInput", QStringLiteral("清空"), 3, 691, 27);
    btnCancel = button("btnCancel", QStringLiteral("取消"), 4, 691, 76);
    btnCheck = button("btnCheck", QStringLiteral("校验"), 5, 803, 27);
    // Beside the other buttons, as tall as they are, with their gap to the window's edge.
    btnCheck->setGeometry(803, 27, 45, 35);
    btnCheck->setStyleSheet(QStringLiteral("padding: 3px 2px;"));
    btnCheck->setIcon(QIcon());
    btnCheck->setToolTip(QStringLiteral("校验公式的【中】【保】是否成立"));
    // Changing needs a stored formula to replace, so the button stays off until OpenForChange
    // turns it on.
    btnUpdate->setEnabled(false);

    sgMathContent = new StringGrid(this);
    sgMathContent->setObjectName(QStringLiteral("sgMathContent"));
    sgMathContent->setGeometry(0, height() - GridHeight, width(), GridHeight);

    // Ticks once a second; the message's lifetime is counted in these ticks by m_msgCountdown.
    tmrAutoClearMsg = new QTimer(this);
    tmrAutoClearMsg->setObjectName(QStringLiteral("tmrAutoClearMsg"));
    tmrAutoClearMsg->setInterval(1000);

    // Each widget is chained to the one before it, so the list's order is the Tab order. The
    // spinners come after the grid, which lets Tab run from box to box.
    const QList<QWidget *> tabOrder {edtTitle, edtXuan, edtZhong, edtBao, edtZhu, btnAdd, btnUpdate, btnCleanInput,
        sgMathContent, udXuan, udBao, udZhong, udZhu, btnCancel, btnCheck};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The signals are connected after the controls have their starting values. The "1" put into
    // edtZhu above therefore does not run edtZhuChange, and FormCreate sets up the first row
    // itself.
    connect(btnAdd, &QPushButton::clicked, this, Guarded([this] { btnAddClick(); }));
    connect(btnUpdate, &QPushButton::clicked, this, Guarded([this] { btnUpdateClick(); }));
    connect(btnCleanInput, &QPushButton::clicked, this, Guarded([this] { btnCleanInputClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
    connect(btnCheck, &QPushButton::clicked, this, Guarded([this] { btnCheckClick(); }));
    connect(edtZhu, &QLineEdit::textChanged, this, Guarded([this] { edtZhuChange(); }));
    connect(tmrAutoClearMsg, &QTimer::timeout, this, Guarded([this] { tmrAutoClearMsgTimer(); }));
}

// Headings and delegate come first, then the first data row. The state is marked as unchanged
// last, so that an untouched window does not count as holding input.
void TfrmEditMath::FormCreate()
{
    InitGrid();
    // The window starts with one numbered data row, ready for the first ticket.
    sgMathContent->SetRowCount(2);
    sgMathContent->SetCell(0, 1, QStringLiteral("1"));
    tmrAutoClearMsg->start();
    markUnchanged();
}

// Leaves the boxes and the grid as they are. EditingId may still name an earlier formula, which
// the disabled btnUpdate keeps from being replaced.
void TfrmEditMath::OpenForAdd()
{
    setWindowTitle(QStringLiteral("增加旋转矩阵公式"));
    btnUpdate->setEnabled(false);
    show();
}

// EditingId is kept as text and read back by btnUpdateClick; it decides which stored formula is
// deleted on saving.
void TfrmEditMath::OpenForChange(const Formula &formula)
{
    btnUpdate->setEnabled(true);
    EditingId = QString::number(formula.id);
    fill(formula);
    setWindowTitle(QStringLiteral("修改旋转矩阵公式"));
    show();
}

void TfrmEditMath::OpenForNew(const Formula &formula)
{
    setWindowTitle(QStringLiteral("增加旋转矩阵公式"));
    btnUpdate->setEnabled(false);
    fill(formula);
    show();
}

// Shows a formula with its own figures, even ones out of range: setPosition finds the box already
// showing the figure and leaves it. Setting edtZhu runs edtZhuChange, which sizes and numbers the
// grid by the 注数 figure. The rows must therefore be filled afterwards, or their stored ticket
// numbers would be overwritten by 1, 2, 3 and so on.
void TfrmEditMath::fill(const Formula &formula)
{
    edtTitle->setText(formula.title);
    edtXuan->setText(QString::number(formula.xuan));
    edtZhong->setText(QString::number(formula.zhong));
    edtBao->setText(QString::number(formula.bao));
    edtZhu->setText(QString::number(formula.zhu));
    udXuan->setPosition(formula.xuan);
    udZhong->setPosition(formula.zhong);
    udBao->setPosition(formula.bao);
    udZhu->setPosition(formula.zhu);
    // Keeps the grid from repainting for each of the cells set below, seven to a ticket.
    sgMathContent->setUpdatesEnabled(false);
    // One more than the tickets, for the heading row. This also corrects the row count when the
    // head's 注数 differs from the number of stored rows.
    sgMathContent->SetRowCount(int(formula.rows.size()) + 1);
    for (int r = 1; r <= formula.rows.size(); ++r) {
        const FormulaRow &row = formula.rows.at(r - 1);
        sgMathContent->SetCell(0, r, QString::number(row.zhu));
        for (int c = 1; c <= OrdinalColumns; ++c)
            sgMathContent->SetCell(c, r, QString::number(row.ordinals[std::size_t(c - 1)]));
    }
    sgMathContent->setUpdatesEnabled(true);
    markUnchanged();
}

// Flattens the window into one list: the title, the four figures, then the cells row by row
// including the ticket numbers. The heading row is left out. Adding or removing a row changes the
// list's length, so it shows up in a comparison too.
QStringList TfrmEditMath::contents() const
{
    QStringList all {edtTitle->text(), edtXuan->text(), edtZhong->text(), edtBao->text(), edtZhu->text()};
    for (int r = 1; r < sgMathContent->RowCount(); ++r)
        for (int c = 0; c < sgMathContent->ColCount(); ++c)
            all << sgMathContent->Cell(c, r);
    return all;
}

// Compares contents, not a flag set by typing: text that was changed and then put back is not
// unsaved.
bool TfrmEditMath::HasUnsavedInput() const
{
    return contents() != m_unchanged;
}

// Sets up the look, headings and editing of the grid once. Column 0 holds the ticket numbers and
// columns 1 to 6 the ordinals, while row 0 holds the headings.
void TfrmEditMath::InitGrid()
{
    StringGrid *grid = sgMathContent;
    grid->setFont(Look::tahoma(19));
    grid->SetHeaderFont(Look::tahoma(19, true));
    grid->verticalHeader()->setDefaultSectionSize(28);
    grid->horizontalHeader()->setFixedHeight(28);
    grid->setShowGrid(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette palette = grid->palette();
    // Set for all three groups, so the background does not change colour when the window loses the
    // focus or the grid is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, QColor(238, 239, 202));
    grid->setPalette(palette);

    grid->SetCell(0, 0, QStringLiteral("注数"));
    for (int c = 1; c <= OrdinalColumns; ++c)
        grid->SetCell(c, 0, QStringLiteral("序数%1").arg(c));
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetColWidth(c, 100);

    grid->SetAlignmentHandler(&TfrmEditMath::sgMathContentGetAlignment);
    grid->setItemDelegate(new OrdinalDelegate(grid, this));
    grid->SetDataCellsEditable(true);
    // Arrow keys move between cells; typing, F2, a double click or a click on the
    // current cell open its editor.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Needed beside the filter on the cell editors: while no editor is open the grid itself
    // receives the keys, and a key typed there opens one.
    grid->installEventFilter(this);
}

Qt::Alignment TfrmEditMath::sgMathContentGetAlignment(int, int)
{
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// Restarts the countdown, so a new message does not inherit the little time left to the one
// before.
void TfrmEditMath::showMessage(const QString &text)
{
    m_msgCountdown = 5;
    lblMsg->setText(text);
    lblMsg->adjustSize();
}

// Runs each second. After showMessage five ticks count from 5 down to 0 and the sixth puts the
// bare prefix back, so a message stays for five to six seconds, depending on when it came between
// two ticks.
void TfrmEditMath::tmrAutoClearMsgTimer()
{
    if (m_msgCountdown == 0) {
        lblMsg->setText(MsgPrefix);
        lblMsg->adjustSize();
        m_msgCountdown = 5;
    }
    --m_msgCountdown;
}

// True means that the key is to be swallowed. Applies to the four figure boxes, the grid and the
// cell editors; the title takes any text. A minus sign is swallowed, while Ctrl+V arrives as a
// control character and passes.
bool TfrmEditMath::edtXuanKeyPress(QObject *watched, QKeyEvent *event) const
{
    if (watched != edtXuan && watched != edtZhong && watched != edtBao && watched != edtZhu && watched != sgMathContent
        && !isOrdinalEditor(watched))
        return false;
    // Digits and backspace pass; so do keys that type nothing and control keys
    // (arrows, Tab, Enter, Esc, the clipboard shortcuts, whose text the boxes check).
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
        if (!isDigit(c) && !control)
            return true;
    }
    return false;
}

// Key presses are filtered before the control sees them. The ordinal is checked on release
// instead, because only then has the typed character reached the cell through the editor's commit.
bool TfrmEditMath::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (edtXuanKeyPress(watched, static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        if (watched == sgMathContent) {
            RunHandler([this] { sgMathContentKeyUp(); });
        } else if (isOrdinalEditor(watched)) {
            RunHandler([this] { sgMathContentKeyUp(); });
            return true; // handled here; the grid would otherwise check it a second time
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Fits the grid to the figure on each change of the text, whether typed, stepped or set by code.
// Typing 12 passes through 1, so the grid has 2 rows for a moment and then 13, headings included.
// A figure of 0 leaves the headings alone.
void TfrmEditMath::edtZhuChange()
{
    int rows = 0;
    if (!toWholeNumber(edtZhu->text(), rows) || rows < 0)
        return; // an empty box while typing: the rows stay until a number stands there
    // The grid keeps its size here; without this limit a nine-digit figure would ask for that many
    // rows.
    if (rows > ZhuMax) {
        showMessage(MsgPrefix + QStringLiteral("【注数】不能大于 %1").arg(ZhuMax));
        return;
    }
    sgMathContent->setUpdatesEnabled(false);
    sgMathContent->SetRowCount(rows + 1);
    // Numbers the tickets from 1 without gaps, overwriting what column 0 held.
    for (int r = 1; r <= rows; ++r)
        sgMathContent->SetCell(0, r, QString::number(r));
    sgMathContent->setUpdatesEnabled(true);
}

void TfrmEditMath::emptyCurrentCell()
{
    // The cell's open editor follows the cell.
    sgMathContent->SetCell(sgMathContent->Col(), sgMathContent->Row(), QString());
}

// Checks just the current cell, as a hint while typing. Nothing is refused for good here:
// readFormula repeats the check over the whole grid, which also catches ordinals left over after 选
// was lowered.
void TfrmEditMath::sgMathContentKeyUp()
{
    const QString xuanText = edtXuan->text();
    const int col = sgMathContent->Col();
    const int row = sgMathContent->Row();
    if (row < 1 || col < 1)
        return; // only the ordinal cells are checked
    const QString text = sgMathContent->Cell(col, row);
    if (text.trimmed().isEmpty())
        return;
    int value = 0;
    if (!toWholeNumber(text, value))
        return; // not an ordinal at all: storing refuses it with its place
    // The cell is emptied, but the method runs on. The range test below cannot hold for a value of
    // 0 or less, so this message is not replaced by another.
    if (value <= 0) {
        showMessage(MsgPrefix + QStringLiteral("【序数】值不能小于或等于 0 "));
        emptyCurrentCell();
    }
    int xuan = 0;
    if (!toWholeNumber(xuanText, xuan))
        return; // 选 is checked when storing
    // With 选 at 10 an ordinal of 12 is reported. A 选 below 1 gives no range to compare with.
    if (xuan >= 1 && xuan < value) {
        // The number stays where it was typed, to be corrected: erased, it would later be
        // reported as never filled in.
        showMessage(MsgPrefix
            + QStringLiteral("第 %1 行， 第 %2 列的序数 %3 超出 1 到 %4 的范围！")
                  .arg(row)
                  .arg(col)
                  .arg(value)
                  .arg(xuan));
    }
}

// Answers true when an ordinal is missing, after selecting the first such cell, searching row by
// row. It writes the label directly and does not touch the countdown; takeFormula resets that
// beforehand.
bool TfrmEditMath::FindEmptyCell()
{
    for (int r = 1; r < sgMathContent->RowCount(); ++r) {
        for (int c = 1; c < sgMathContent->ColCount(); ++c) {
            if (sgMathContent->Cell(c, r).trimmed().isEmpty()) {
                lblMsg->setText(MsgPrefix + QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行， 第 ")
                    + QString::number(c) + QStringLiteral(" 列的序数没有填写！"));
                lblMsg->adjustSize();
                sgMathContent->SetCurrentCell(c, r);
                return true;
            }
        }
    }
    return false;
}

// Reads the window into draft and stops at the first thing wrong, shown as a message. On false,
// draft may be half filled and must not be used. 中 and 保 only have to be whole numbers here, while
// 选, 注数 and the ordinals are also held to a range.
bool TfrmEditMath::readFormula(Formula &draft)
{
    const auto refuse = [this](const QString &text) {
        showMessage(MsgPrefix + text);
        return false;
    };

    draft = Formula();
    draft.title = edtTitle->text();
    if (!toWholeNumber(edtXuan->text(), draft.xuan))
        return refuse(QStringLiteral("【选】必须填写整数"));
    if (draft.xuan <= 0)
        return refuse(QStringLiteral("【选】的心水红球号码数量不能为 0"));
    if (draft.xuan > game::MaxRed)
        return refuse(QStringLiteral("【选】的心水红球号码数量不能大于 %1").arg(game::MaxRed));
    if (!toWholeNumber(edtZhu->text(), draft.zhu))
        return refuse(QStringLiteral("【注数】必须填写整数"));
    if (draft.zhu <= 0)
        return refuse(QStringLiteral("【注数】不能为 0"));
    if (draft.zhu > ZhuMax)
        return refuse(QStringLiteral("【注数】不能大于 %1").arg(ZhuMax));
    if (!toWholeNumber(edtZhong->text(), draft.zhong))
        return refuse(QStringLiteral("【中】必须填写整数"));
    if (!toWholeNumber(edtBao->text(), draft.bao))
        return refuse(QStringLiteral("【保】必须填写整数"));

    // Without the heading row. A 注数 figure of 0 leaves no ticket row in the grid.
    const int rows = sgMathContent->RowCount() - 1;
    if (rows <= 0)
        return refuse(QStringLiteral("公式没有任何一注，无法保存"));
    draft.rows.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        FormulaRow ticket;
        if (!toWholeNumber(sgMathContent->Cell(0, r), ticket.zhu)) {
            sgMathContent->SetCurrentCell(1, r);
            return refuse(QStringLiteral("第 %1 行的注数编号无效").arg(r));
        }
        for (int c = 1; c <= OrdinalColumns; ++c) {
            // A reference into the ticket, so a successful conversion stores the ordinal at once;
            // grid column 1 belongs to index 0.
            int &ordinal = ticket.ordinals[std::size_t(c - 1)];
            // The conversion is tested first, so the range is compared only for a real number.
            // With 选 at 10, the values 0 and 11 are both refused.
            if (!toWholeNumber(sgMathContent->Cell(c, r), ordinal) || ordinal < 1 || ordinal > draft.xuan) {
                sgMathContent->SetCurrentCell(c, r);
                return refuse(
                    QStringLiteral("第 %1 行， 第 %2 列的序数必须在 1 到 %3 之间！").arg(r).arg(c).arg(draft.xuan));
            }
        }
        draft.rows.append(ticket);
    }
    return true;
}

// The search for blanks comes first, so an unfilled cell is reported as not filled in and not as
// out of range. The countdown is reset here because FindEmptyCell leaves it alone, and its message
// could otherwise vanish at the next tick.
bool TfrmEditMath::takeFormula(Formula &draft)
{
    m_msgCountdown = 5;
    return !FindEmptyCell() && readFormula(draft);
}

// Each early return leaves the window as it is, so a refused or failed store loses no input. The
// window is emptied only after the commit and stays open for the next formula.
void TfrmEditMath::btnAddClick()
{
    Formula draft;
    if (!takeFormula(draft) || !confirmGuarantee(draft))
        return;
    qint64 newId = 0;
    if (!FormulaWriter::addFormula(draft, &newId)) {
        showMessage(MsgPrefix + QStringLiteral("保存失败，公式没有存入数据库！"));
        return;
    }
    EditingId = QString::number(newId);
    ShowDone(MsgPrefix + QStringLiteral("执行成功！"));
    // Sent only after the commit, so a listener that reads the database again finds the new
    // formula.
    Q_EMIT FormulaStored();
    btnCleanInputClick();
}

// Works like adding, but replaces the formula named by EditingId and closes the window afterwards.
void TfrmEditMath::btnUpdateClick()
{
    Formula draft;
    if (!takeFormula(draft) || !confirmGuarantee(draft))
        return;
    bool idOk = false;
    const qint64 oldId = EditingId.trimmed().toLongLong(&idOk);
    // An empty or unreadable EditingId ends here, before anything is deleted.
    if (!idOk || oldId <= 0) {
        showMessage(MsgPrefix + QStringLiteral("没有要修改的公式"));
        return;
    }
    qint64 newId = 0;
    if (!FormulaWriter::replaceFormula(oldId, draft, &newId)) {
        // The stored formula is as it was; the edits stay in the window.
        showMessage(MsgPrefix + QStringLiteral("修改失败，公式没有存入数据库！"));
        return;
    }
    // The replacement was stored under a new key; the old id no longer names a formula.
    EditingId = QString::number(newId);
    ShowDone(MsgPrefix + QStringLiteral("执行成功！"));
    Q_EMIT FormulaStored();
    btnCleanInputClick();
    close();
}

namespace {
wheel::CheckReport checkDraft(const Formula &draft)
{
    // A large formula takes a moment to check.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wheel::CheckReport report = wheel::check(draft.xuan, draft.zhong, draft.bao, draft.ordinalRows());
    QApplication::restoreOverrideCursor();
    return report;
}
} // namespace

// Created on the first check and reused for later ones.
WheelCheckWindow *TfrmEditMath::CheckWindow()
{
    if (!m_checkWindow)
        m_checkWindow = new WheelCheckWindow(this);
    return m_checkWindow;
}

// Checks without storing, but goes through takeFormula like saving does, so incomplete input is
// refused with the same messages.
void TfrmEditMath::btnCheckClick()
{
    Formula draft;
    if (takeFormula(draft))
        CheckWindow()->showReport(draft.title, checkDraft(draft));
}

// True means that storing may go on: either the guarantee holds or the user chose to save anyway.
// Both the add and the change button pass through here before the database is touched.
bool TfrmEditMath::confirmGuarantee(const Formula &draft)
{
    const wheel::CheckReport report = checkDraft(draft);
    if (report.ok())
        return true;
    if (AskConfirm(QStringLiteral("这个公式的保证不成立：\r\r") + WheelCheckText::verdict(report)
            + QStringLiteral("\r\r选【是】仍然保存\r\r选【否】取消保存")))
        return true;
    showMessage(MsgPrefix + QStringLiteral("公式没有保存"));
    return false;
}

void TfrmEditMath::btnCleanInputClick()
{
    m_msgCountdown = 5;
    sgMathContent->setUpdatesEnabled(false);
    edtTitle->clear();
    // Written into the boxes directly, which leaves the spinners' own positions behind; stepBy
    // starts from what the box shows, so the next step is still right.
    for (QLineEdit *box : {edtXuan, edtZhong, edtBao, edtZhu})
        box->setText(QStringLiteral("1"));
    // One empty data row, numbered 1: the same grid as emptying every row first.
    sgMathContent->SetRowCount(2);
    sgMathContent->SetCell(0, 1, QStringLiteral("1"));
    for (int c = 1; c <= OrdinalColumns; ++c)
        sgMathContent->SetCell(c, 1, QString());
    sgMathContent->setUpdatesEnabled(true);
    // The emptied window becomes the new starting point, so it does not count as unsaved input.
    markUnchanged();
    showMessage(MsgPrefix + QStringLiteral("清空成功！"));
}

void TfrmEditMath::btnCancelClick()
{
    close();
}

// Closing by button, Esc or the title bar comes through here and empties the editor. The window is
// only hidden, so its old input would otherwise still be there at the next OpenForAdd.
void TfrmEditMath::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    RunHandler([this] { btnCleanInputClick(); });
}

void TfrmEditMath::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window only while the window itself holds the focus, not while one
    // of its controls does (their keys may reach here unhandled).
    const QWidget *focus = QApplication::focusWidget();
    if (event->key() == Qt::Key_Escape && (focus == nullptr || focus == this)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// show() ends up here as well, so opening the editor again while it is visible can bring it
// forward instead of showing it anew.
void TfrmEditMath::setVisible(bool visible)
{
    if (WindowPlacement::bringForwardIfShown(this, visible))
        return;
    QWidget::setVisible(visible);
    if (visible)
        WindowPlacement::activate(this);
}

void TfrmEditMath::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore from the taskbar. Centring
    // happens once, so a window the user has moved keeps its place when it is opened again.
    if (!event->spontaneous() && !m_placed) {
        WindowPlacement::centreOnDesktop(this);
        m_placed = true;
    }
}

void TfrmEditMath::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize that arrives before buildLayout has made the grid has nothing to place. Later, a
    // window 700 high puts the grid's top at 282.
    if (!sgMathContent)
        return;
    // The grid is docked at the bottom, across the whole width.
    sgMathContent->setGeometry(0, height() - GridHeight, width(), GridHeight);
}
