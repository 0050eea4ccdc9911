/*
 * Lists the saved bets newest first, shows the draws and wins of the one picked, and lets the
 * player open, check, copy, delete or export it. refresh loads everything from the database into
 * m_bets and m_settled, fills the table through showBets, picks the earlier bet again by its id
 * and then writes the lower pane. Row r of the table stands for m_bets.at(r), so the list and the
 * table must change together. The button handlers get their bet through picked, and opening,
 * checking and the ledger leave as signals.
 */
#include "bet/SavedBetsWindow.h"

#include "db/Errors.h"
#include "history/SavedBetText.h"
#include "logic/ExportText.h"
#include "widgets/Dialogs.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order is shared by the header labels in buildLayout and the texts in showBets; a new column
// has to go into all three at the same place. ColumnCount stays last, so that it gives the number
// of columns.
enum Column { Title, Kind, Span, Plays, Cost, Settled, Won, Created, ColumnCount };

// The flags leave out editing, so a double click on a cell opens the bet and does not start an
// editor. The table owns the item once setItem has taken it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The name offered for a bet's export: its title (which the player may have typed) with no
// character a file name cannot hold, and the first draw.
QString suggestedName(const QString &title, qint64 issue)
{
    QString name = title;
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // For example, the title 7/8 with the draw 2024001 becomes 7_8_2024001期.txt.
    return QStringLiteral("%1_%2期.txt").arg(name.trimmed()).arg(issue);
}

} // namespace

// Qt::Window makes this a window of its own even with a parent, which then owns it and gives the
// place to centre over.
SavedBetsWindow::SavedBetsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSavedBets"));
    setWindowTitle(QStringLiteral("我的方案"));
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(1100, 680)));
    if (parent)
        WindowPlacement::centreOver(this, parent);
}

SavedBetsWindow::~SavedBetsWindow() = default;

// Creates the controls and connects them, without loading a bet; the table stays empty until
// refresh runs.
void SavedBetsWindow::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    lblSavedSummary = new QLabel(this);
    lblSavedSummary->setObjectName(QStringLiteral("lblSavedSummary"));
    lblSavedSummary->setWordWrap(true);
    outer->addWidget(lblSavedSummary);
    lblDamagedBets = new QLabel(this);
    lblDamagedBets->setObjectName(QStringLiteral("lblDamagedBets"));
    lblDamagedBets->setWordWrap(true);
    lblDamagedBets->hide();
    outer->addWidget(lblDamagedBets);

    auto *split = new QSplitter(Qt::Vertical, this);
    tblSavedBets = new QTableWidget(0, ColumnCount, split);
    tblSavedBets->setObjectName(QStringLiteral("tblSavedBets"));
    tblSavedBets->setHorizontalHeaderLabels(
        {QStringLiteral("方案"), QStringLiteral("玩法"), QStringLiteral("期号"), QStringLiteral("每期注数"),
            QStringLiteral("每期金额"), QStringLiteral("开奖"), QStringLiteral("中奖"), QStringLiteral("保存时间")});
    tblSavedBets->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblSavedBets->setSelectionMode(QAbstractItemView::SingleSelection);
    tblSavedBets->verticalHeader()->hide();
    tblSavedBets->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblSavedBets->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    memSettlements = new QPlainTextEdit(split);
    memSettlements->setObjectName(QStringLiteral("memSettlements"));
    memSettlements->setReadOnly(true);
    memSettlements->setPlaceholderText(QStringLiteral("单击上面的方案，这里列出它每一期的开奖核对结果。"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    auto *row = new QHBoxLayout;
    // Each entry holds the address of a button member, so the loop below can both create the
    // button and store it where the rest of the class finds it.
    const struct
    {
        QPushButton **button;
        const char *name;
        QString text;
        QString tip;
        void (SavedBetsWindow::*handler)();
    } buttons[] = {
        {&btnOpenSaved, "btnOpenSaved", QStringLiteral("打开"),
            QStringLiteral("在投注方案窗口中打开，可以导出、打印、回测"), &SavedBetsWindow::btnOpenSavedClick},
        {&btnCheckSaved, "btnCheckSaved", QStringLiteral("开奖核对"), QStringLiteral("用这个方案核对一期开奖号码"),
            &SavedBetsWindow::btnCheckSavedClick},
        {&btnCopySaved, "btnCopySaved", QStringLiteral("复制"),
            QStringLiteral("另存一份同样的方案（不含开奖核对记录）"), &SavedBetsWindow::btnCopySavedClick},
        {&btnDeleteSaved, "btnDeleteSaved", QStringLiteral("删除"), QStringLiteral("删除这个方案和它的开奖核对记录"),
            &SavedBetsWindow::btnDeleteSavedClick},
        {&btnExportSaved, "btnExportSaved", QStringLiteral("导出投注号码"),
            QStringLiteral("每行一注，形如 01 02 03 04 05 06+07"), &SavedBetsWindow::btnExportSavedClick},
    };
    for (const auto &b : buttons) {
        *b.button = new QPushButton(b.text, this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setToolTip(b.tip);
        row->addWidget(*b.button);
        // Copied out of the array, which is gone when buildLayout returns, while the connection
        // goes on using the handler.
        const auto handler = b.handler;
        connect(*b.button, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    }
    row->addStretch(1);
    btnLedger = new QPushButton(QStringLiteral("盈亏账本"), this);
    btnLedger->setObjectName(QStringLiteral("btnLedger"));
    btnLedger->setToolTip(QStringLiteral("每个方案和全部方案的投入、奖金、盈亏和返还率"));
    row->addWidget(btnLedger);
    connect(btnLedger, &QPushButton::clicked, this, &SavedBetsWindow::ledgerWanted);
    outer->addLayout(row);

    // The lower pane follows the selection from here on. showBets blocks this signal while it
    // fills the table, which is why refresh calls showSettlements itself.
    connect(tblSavedBets, &QTableWidget::itemSelectionChanged, this, Guarded([this] { showSettlements(); }));
    connect(tblSavedBets, &QTableWidget::cellDoubleClicked, this, Guarded([this] { btnOpenSavedClick(); }));
}

void SavedBetsWindow::showWindow()
{
    refresh();
    // The newest bet's draws are shown at once, unless another was picked.
    if (!currentSaved() && !m_bets.isEmpty())
        tblSavedBets->selectRow(0);
    WindowPlacement::showForward(this);
}

// Also run after a copy or a delete, so the list shows what the database holds and not what the
// handler expected. Pointers got from currentSaved or picked point into m_bets and must not be
// used after this call.
void SavedBetsWindow::refresh()
{
    const SavedBets::Saved *was = currentSaved();
    // The id is taken before m_bets is cleared, because was points into that list. 0 stands for
    // nothing picked.
    const qint64 keep = was ? was->id : 0;
    // A failure of the database is reported by the access layer; the list then shows nothing.
    std::optional<SavedBets::Contents> contents = SavedBets::load();
    // Settlements are read only when the bets could be read; without bets they would have no row
    // to belong to.
    const std::optional<QList<SavedBets::Settlement>> settlements
        = contents ? SavedBets::loadSettlements() : std::nullopt;
    m_bets.clear();
    m_settled.clear();
    lblDamagedBets->hide();
    if (contents) {
        m_bets = std::move(contents->bets);
        // Turned round so that the bet loaded last stands in row 0, the one showWindow picks at
        // first.
        std::reverse(m_bets.begin(), m_bets.end());
        if (!contents->damaged.isEmpty()) {
            lblDamagedBets->setText(SavedBets::damagedText(contents->damaged));
            lblDamagedBets->show();
        }
    }
    if (settlements)
        for (const SavedBets::Settlement &s : *settlements)
            m_settled[s.bet] << s;
    showBets();
    selectBet(keep);
    // Needed even when selectBet found nothing: after a delete the pane would otherwise go on
    // showing the deleted bet's draws.
    showSettlements();
}

void SavedBetsWindow::showBets()
{
    // Without the blocker the selection handler would run in the middle of the refill, with old
    // rows beside the new m_bets.
    const QSignalBlocker quiet(tblSavedBets);
    tblSavedBets->setRowCount(int(m_bets.size()));
    // Nothing picked until selectBet picks it: a bet deleted leaves no other picked in its place.
    tblSavedBets->setCurrentItem(nullptr);
    tblSavedBets->clearSelection();
    qint64 cost = 0;
    for (int r = 0; r < m_bets.size(); ++r) {
        const SavedBets::Saved &s = m_bets.at(r);
        const QList<SavedBets::Settlement> &settled = m_settled.value(s.id);
        // One text per column, in the order of the Column values.
        const QStringList texts {s.bet.title, SavedBetText::kindText(s.bet.kind), SavedBetText::spanText(s),
            QString::number(s.bet.plays()), QStringLiteral("%1 元").arg(s.cost()),
            SavedBetText::progressText(s, settled.size()), SavedBetText::wonText(settled), s.created};
        for (int c = 0; c < texts.size(); ++c)
            tblSavedBets->setItem(
                r, c, cell(texts.at(c), c == Title ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter));
        // The cost of one draw times the draws played: a bet of 20 元 kept for 5 draws adds 100 to
        // the total.
        cost += s.cost() * s.draws;
    }
    lblSavedSummary->setText(m_bets.isEmpty()
            ? QStringLiteral("还没有保存的方案：在“投注方案”窗口中按【保存方案】，开奖号码存入后自动核对。")
            : QStringLiteral("共 %1 个方案，全部期数合计投入 %2 元。").arg(m_bets.size()).arg(cost));
}

// Writes a head line for the picked bet and then one line per settled draw, in the order they were
// loaded. With nothing picked the pane is emptied, which brings back its placeholder text.
void SavedBetsWindow::showSettlements()
{
    const SavedBets::Saved *s = currentSaved();
    if (!s) {
        memSettlements->clear();
        return;
    }
    QStringList lines {QStringLiteral("%1（%2，%3，每期 %4 注 %5 元）")
                           .arg(s->bet.title, SavedBetText::kindText(s->bet.kind), SavedBetText::spanText(*s))
                           .arg(s->bet.plays())
                           .arg(s->cost())};
    const QList<SavedBets::Settlement> &settled = m_settled.value(s->id);
    if (settled.isEmpty())
        lines << QStringLiteral("还没有开奖：这些期的开奖号码存入（导入或输入）后自动核对。");
    for (const SavedBets::Settlement &one : settled)
        lines << SavedBetText::settlementLine(one);
    memSettlements->setPlainText(lines.join(QLatin1Char('\n')));
}

// An id that is not in the list leaves the selection as it is.
void SavedBetsWindow::selectBet(qint64 id)
{
    for (int r = 0; r < m_bets.size(); ++r) {
        if (m_bets.at(r).id == id) {
            tblSavedBets->selectRow(r);
            tblSavedBets->scrollToItem(tblSavedBets->item(r, 0));
            return;
        }
    }
}

// Rows are selected whole and one at a time, so the row of the first selected cell is the row of
// the bet. The range check covers a table row with no bet behind it. The pointer holds until the
// next refresh.
const SavedBets::Saved *SavedBetsWindow::currentSaved() const
{
    const QList<QTableWidgetItem *> items = tblSavedBets->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int r = items.first()->row();
    return r >= 0 && r < m_bets.size() ? &m_bets.at(r) : nullptr;
}

const SavedBets::Saved *SavedBetsWindow::picked()
{
    const SavedBets::Saved *s = currentSaved();
    if (!s)
        ShowHint(QStringLiteral("请先在列表中单击选中一个方案。"));
    return s;
}

void SavedBetsWindow::btnOpenSavedClick()
{
    if (const SavedBets::Saved *s = picked())
        Q_EMIT openWanted(s->bet, SavedBetText::caption(*s));
}

void SavedBetsWindow::btnCheckSavedClick()
{
    if (const SavedBets::Saved *s = picked())
        Q_EMIT checkWanted(s->bet);
}

// Copies by id in the database and then picks the copy, not the bet it was made from. s is not
// used after refresh, which replaces the list it points into.
void SavedBetsWindow::btnCopySavedClick()
{
    const SavedBets::Saved *s = picked();
    if (!s)
        return;
    // A failure of the database is reported by the access layer: nothing was stored.
    if (const std::optional<qint64> id = SavedBets::copy(s->id)) {
        refresh();
        selectBet(*id);
    }
}

void SavedBetsWindow::btnDeleteSavedClick()
{
    const SavedBets::Saved *s = picked();
    if (!s)
        return;
    // The id is kept by itself, so the removal does not depend on the pointer still being good
    // after the question has been answered.
    const qint64 id = s->id;
    const qsizetype settled = m_settled.value(id).size();
    QString question = QStringLiteral("确定删除方案“%1”（%2）吗？").arg(s->bet.title, SavedBetText::spanText(*s));
    if (settled > 0)
        question += QStringLiteral("它的 %1 期开奖核对记录也一并删除，盈亏账本中不再计入。").arg(settled);
    if (!AskConfirm(question))
        return;
    SavedBets::remove(id);
    refresh();
}

void SavedBetsWindow::btnExportSavedClick()
{
    const SavedBets::Saved *s = picked();
    if (!s)
        return;
    // An exported line pairs the reds with a blue, as in 01 02 03 04 05 06+07, so a bet without
    // blues has no complete line to write.
    if (s->bet.blues.isEmpty()) {
        ShowHint(QStringLiteral("这个方案没有蓝球，导不出完整的投注号码。"));
        return;
    }
    // A copy, so that the file and the closing message describe the same bet even if the list is
    // loaded anew while the file dialog is open.
    const Bet bet = s->bet;
    const QString file = Dialogs::handler().fileToSave(
        QStringLiteral("导出投注号码"), suggestedName(bet.title, s->issue), QStringLiteral("文本文件 (*.txt)"));
    if (file.isEmpty())
        return;
    QString error;
    if (!ExportText::writeFile(file, BetText::playFile(bet), &error))
        throw FileError(error);
    ShowDone(QStringLiteral("已导出 %1 注到 %2").arg(bet.plays()).arg(file));
}
