/*
 * Shows the draws of a chosen span as a grid with a second grid of figures under it, and lets the
 * player pick reds on the column heads, print the chart or save it. Draws arrive through setDraws;
 * refresh turns them into one immutable table that both TrendModels share, while the delegate and
 * the header ask those models for values and picks and leave the drawing to TrendPainter. The
 * picks live in m_picked apart from the table, so a new span or history leaves them alone, and
 * showPicks has to follow a change to them. Printing and saving paint from the table, not from the
 * widgets.
 */
#include "history/TrendChart.h"

#include "db/Errors.h"
#include "history/TrendModel.h"
#include "history/TrendPainter.h"
#include "logic/ExportText.h"
#include "logic/NumberText.h"
#include "widgets/Dialogs.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Paints the cells as TrendPainter does: no widget and no text layout a cell.
class TrendDelegate final : public QStyledItemDelegate
{
public:
    TrendDelegate(TrendModel::Part part, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_part(part)
    {
    }

    // The base class is not called, so no selection, hover or focus look is drawn. The column is
    // needed besides the value, since it gives a ball its number and colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int value = index.data(TrendModel::ValueRole).toInt();
        const bool picked = index.data(TrendModel::PickedRole).toBool();
        if (m_part == TrendModel::Part::Draws)
            TrendPainter::paintCell(*painter, option.rect, index.column(), value, picked);
        else
            TrendPainter::paintStatisticsCell(*painter, option.rect, index.column(), value, picked);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {TrendPainter::CellWidth, TrendPainter::RowHeight};
    }

private:
    TrendModel::Part m_part;
};

// The column heads in the grid's own look, a picked red marked.
class TrendHeader final : public QHeaderView
{
public:
    explicit TrendHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // No model is set while makeGrid is still building the view, hence the test. The mark is
        // read from the model at each painting, so the header keeps no picks that could go stale.
        const bool picked
            = model() && model()->headerData(logicalIndex, Qt::Horizontal, TrendModel::PickedRole).toBool();
        TrendPainter::paintColumnHead(*painter, rect, logicalIndex, picked);
    }
};

// Builds one of the two grids. Both get the same column width and row-head width, which is what
// keeps the figures under their numbers; model and part must agree, or the delegate would misread
// the values.
QTableView *makeGrid(const QString &name, TrendModel *model, TrendModel::Part part, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    auto *header = new TrendHeader(view);
    view->setHorizontalHeader(header);
    view->setModel(model);
    // A view does not take ownership of its delegate, so the view is made its parent.
    view->setItemDelegate(new TrendDelegate(part, view));
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed sizes: the view never measures thousands of rows.
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The least size first: the style's own least size would widen the default.
    header->setMinimumSectionSize(TrendPainter::CellWidth);
    header->setDefaultSectionSize(TrendPainter::CellWidth);
    header->setFixedHeight(TrendPainter::HeaderHeight);
    header->setHighlightSections(false);
    // A header made by hand is not clickable until told so, and sectionClicked would not be
    // emitted.
    header->setSectionsClickable(true);
    // A head pressed picks a red; the view's own column selection would scroll the grid.
    QObject::disconnect(header, &QHeaderView::sectionPressed, view, nullptr);
    QObject::disconnect(header, &QHeaderView::sectionEntered, view, nullptr);
    view->setCornerButtonEnabled(false);
    QHeaderView *rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(TrendPainter::RowHeight);
    rows->setDefaultSectionSize(TrendPainter::RowHeight);
    rows->setFixedWidth(TrendPainter::HeadWidth);
    rows->setFont(Look::tahoma(12));
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setHighlightSections(false);
    return view;
}

} // namespace

// Builds the page over an empty table, so table() and the handlers can use m_table before the
// first setDraws. The signals are connected last: filling cbTrendSpan changes its current index,
// and refresh would then reach for models and grids not yet made.
TrendChart::TrendChart(QWidget *parent)
    : QWidget(parent)
    , m_table(std::make_shared<const TrendTable::Table>())
{
    setObjectName(QStringLiteral("tsTrend"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("显示"), this));
    cbTrendSpan = new QComboBox(this);
    cbTrendSpan->setObjectName(QStringLiteral("cbTrendSpan"));
    for (int n : {30, 50, 100})
        cbTrendSpan->addItem(QStringLiteral("近 %1 期").arg(n), n);
    cbTrendSpan->addItem(QStringLiteral("全部"), 0);
    bar->addWidget(cbTrendSpan);
    bar->addSpacing(16);
    lblTrendPicked = new QLabel(this);
    lblTrendPicked->setObjectName(QStringLiteral("lblTrendPicked"));
    bar->addWidget(lblTrendPicked, 1);
    const auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    btnTrendPick = button(QStringLiteral("btnTrendPick"), QStringLiteral("选入主窗口"));
    btnTrendPick->setToolTip(QStringLiteral("把单击号码选中的红球选入主窗口第二步"));
    btnTrendClear = button(QStringLiteral("btnTrendClear"), QStringLiteral("清除所选"));
    bar->addSpacing(16);
    btnTrendPrint = button(QStringLiteral("btnTrendPrint"), QStringLiteral("打印…"));
    btnTrendSave = button(QStringLiteral("btnTrendSave"), QStringLiteral("保存为 PNG…"));
    layout->addLayout(bar);

    m_model = new TrendModel(TrendModel::Part::Draws, this);
    m_statisticsModel = new TrendModel(TrendModel::Part::Statistics, this);
    tvTrend = makeGrid(QStringLiteral("tvTrend"), m_model, TrendModel::Part::Draws, this);
    // Kept on even for a few rows, so the width it takes from the grid is constant and matches the
    // space left beside the figures below.
    tvTrend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tvTrendStatistics
        = makeGrid(QStringLiteral("tvTrendStatistics"), m_statisticsModel, TrendModel::Part::Statistics, this);
    tvTrendStatistics->horizontalHeader()->hide();
    tvTrendStatistics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvTrendStatistics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvTrendStatistics->setFixedHeight(
        TrendPainter::StatisticsRows * TrendPainter::RowHeight + 2 * tvTrendStatistics->frameWidth());
    layout->addWidget(tvTrend, 1);
    // The figures below the draws, their columns under the draws' columns: as wide as the
    // grid beside its scroll bar, scrolled along with it.
    auto *figures = new QHBoxLayout;
    figures->setSpacing(0);
    figures->addWidget(tvTrendStatistics, 1);
    figures->addSpacing(tvTrend->verticalScrollBar()->sizeHint().width());
    layout->addLayout(figures);
    layout->setSpacing(4);

    lblTrendLegend = new QLabel(this);
    lblTrendLegend->setObjectName(QStringLiteral("lblTrendLegend"));
    lblTrendLegend->setWordWrap(true);
    lblTrendLegend->setText(QStringLiteral(
        "红球、蓝球：该期开出的号码；灰色数字：遗漏，即距该号码上次开出的期数。所存第一期之前的开奖不计："
        "号码在所存记录中第一次开出之前，遗漏从所存第一期算起。出现次数、平均遗漏、最大遗漏、最大连出都只统计所显示的各"
        "期："
        "平均遗漏＝未开出的期数÷（出现次数＋1），取整；最大遗漏含显示范围之前已遗漏的期数；最大连出为连续开出的最多期数"
        "。"
        "单击上方红球号码选入或取消。"));
    layout->addWidget(lblTrendLegend);

    // Works only while both grids have the same columns and visible width, since the bare scroll
    // position is passed on.
    connect(tvTrend->horizontalScrollBar(), &QScrollBar::valueChanged, tvTrendStatistics->horizontalScrollBar(),
        &QScrollBar::setValue);
    connect(cbTrendSpan, &QComboBox::currentIndexChanged, this, Guarded([this] { refresh(); }));
    connect(tvTrend->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { RunHandler([&] { columnHeadClick(column); }); });
    connect(btnTrendPick, &QPushButton::clicked, this, Guarded([this] { btnTrendPickClick(); }));
    connect(btnTrendClear, &QPushButton::clicked, this, Guarded([this] { btnTrendClearClick(); }));
    connect(btnTrendPrint, &QPushButton::clicked, this, Guarded([this] { btnTrendPrintClick(); }));
    connect(btnTrendSave, &QPushButton::clicked, this, Guarded([this] { btnTrendSaveClick(); }));
    showPicks();
}

TrendChart::~TrendChart() = default;

void TrendChart::setDraws(const QList<StoredDraw> &newestFirst)
{
    m_draws = newestFirst;
    refresh();
}

void TrendChart::refresh()
{
    // A new table is made rather than the old one changed, so a holder of the old pointer, such as
    // a print in progress, keeps consistent rows. Both models must get the new one, or the figures
    // would belong to another span than the draws.
    m_table
        = std::make_shared<const TrendTable::Table>(TrendTable::compute(m_draws, cbTrendSpan->currentData().toInt()));
    m_model->setTable(m_table);
    m_statisticsModel->setTable(m_table);
    // Newest at the bottom, where the player reads on.
    tvTrend->scrollToBottom();
}

QList<int> TrendChart::pickedReds() const
{
    QList<int> reds(m_picked.begin(), m_picked.end());
    std::sort(reds.begin(), reds.end());
    return reds;
}

void TrendChart::columnHeadClick(int column)
{
    if (column < 0 || column >= TrendTable::Columns || TrendTable::isBlue(column))
        return;
    const int red = TrendTable::numberOf(column);
    // remove answers whether the red was there, so one test does both halves of the toggle: with 5
    // and 9 picked, a click on 9 leaves 5, and the next click puts 9 back.
    if (!m_picked.remove(red))
        m_picked.insert(red);
    showPicks();
}

void TrendChart::btnTrendClearClick()
{
    m_picked.clear();
    showPicks();
}

void TrendChart::showPicks()
{
    // Brings what shows the picks in line with m_picked: the cells of both grids, the heads, the
    // label and the buttons. A change to the set that skipped this would leave the buttons enabled
    // or disabled wrongly.
    m_model->setPickedReds(m_picked);
    m_statisticsModel->setPickedReds(m_picked);
    tvTrend->horizontalHeader()->viewport()->update();
    lblTrendPicked->setText(m_picked.isEmpty()
            ? QStringLiteral("单击上方红球号码选择红球")
            : QStringLiteral("已选红球（%1 个）：%2").arg(m_picked.size()).arg(NumberText::listed(pickedReds())));
    btnTrendPick->setEnabled(!m_picked.isEmpty());
    btnTrendClear->setEnabled(!m_picked.isEmpty());
}

void TrendChart::btnTrendPickClick()
{
    if (m_picked.isEmpty()) {
        ShowHint(QStringLiteral("请先单击走势图上方的红球号码选择红球"));
        return;
    }
    Q_EMIT redsWanted(pickedReds());
}

QString TrendChart::spanText() const
{
    if (m_table->rows.isEmpty())
        return {};
    // Rows run oldest first, so first() is the early end of the span. The count is that of the
    // rows shown, which may be below the one chosen: 12 draws under 近 30 期 read 12 期.
    return QStringLiteral("%1（%2 期，第 %3 期至第 %4 期）")
        .arg(cbTrendSpan->currentText())
        .arg(m_table->rows.size())
        .arg(m_table->rows.first().issue)
        .arg(m_table->rows.last().issue);
}

void TrendChart::btnTrendPrintClick()
{
    if (m_table->rows.isEmpty()) {
        ShowHint(QStringLiteral("还没有开奖记录：请先导入开奖历史文件"));
        return;
    }
    // The painting lambda takes these by reference, so they must outlive its use in printPreview.
    // As copies they also keep the pages on one table and one set of picks, even if the members
    // are replaced meanwhile.
    const std::shared_ptr<const TrendTable::Table> table = m_table;
    const QSet<int> picked = m_picked;
    const QString title = QStringLiteral("双色球走势图　") + spanText();
    Dialogs::handler().printPreview([](QPrinter &printer) { printer.setPageOrientation(QPageLayout::Portrait); },
        [&](QPrinter *printer) { TrendPainter::print(*printer, *table, picked, title); });
}

void TrendChart::btnTrendSaveClick()
{
    if (m_table->rows.isEmpty()) {
        ShowHint(QStringLiteral("还没有开奖记录：请先导入开奖历史文件"));
        return;
    }
    QString path = Dialogs::handler().fileToSave(
        QStringLiteral("保存走势图"), QStringLiteral("双色球走势图.png"), QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty())
        return;
    // The test ignores case: chart.PNG stays, while chart.jpg becomes chart.jpg.png.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // Throws when it fails, so the messages below are reached only with the file written.
    savePng(path);
    const QString where = QDir::toNativeSeparators(path);
    if (m_table->rows.size() > TrendPainter::ImageRowsMost)
        ShowDone(QStringLiteral("走势图已保存：%1\r\r图片只含最近 %2 期（共显示 %3 期）；全部各期请用“打印…”")
                     .arg(where)
                     .arg(TrendPainter::ImageRowsMost)
                     .arg(m_table->rows.size()));
    else
        ShowDone(QStringLiteral("走势图已保存：%1").arg(where));
}

void TrendChart::savePng(const QString &path) const
{
    // Encoded in memory first, so a picture that cannot be made is found before the disk is
    // touched. The format is named because a buffer has no file suffix to take it from.
    const QImage picture = TrendPainter::image(*m_table, m_picked);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        throw FileError(QStringLiteral("无法生成图片：%1").arg(QDir::toNativeSeparators(path)));
    // Written beside the file and moved over it only when whole: an earlier picture stays
    // as it was when the write fails.
    QString error;
    if (!ExportText::writeFile(path, bytes, &error))
        throw FileError(error);
}
