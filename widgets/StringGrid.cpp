#include "widgets/StringGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

StringGridDelegate::StringGridDelegate(StringGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void StringGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = m_grid->CellAlignment(index.row() + 1, index.column());
}

bool StringGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress && m_grid->DataCellsEditable()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

StringGrid::StringGrid(QWidget *parent)
    : QTableWidget(0, 7, parent)
{
    setItemDelegate(new StringGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(28);
    horizontalHeader()->setFixedHeight(28);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    applyHeaderAlignment();

    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Q_EMIT DblClick(); });
}

void StringGrid::SetRowCount(int rows)
{
    setRowCount(qMax(0, rows - 1));
}

QString StringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return {};
    const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

QTableWidgetItem *StringGrid::makeItem(int col, const QString &text) const
{
    auto *it = new QTableWidgetItem(text);
    if (col == 0) {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QFont f = font();
        f.setBold(true);
        it->setFont(f);
    } else if (!m_dataEditable) {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return it;
}

void StringGrid::SetCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return;
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem *it = item(row - 1, col))
        it->setText(text);
    else
        setItem(row - 1, col, makeItem(col, text));
}

void StringGrid::SetColWidth(int col, int width)
{
    setColumnHidden(col, width <= 0);
    if (width > 0)
        setColumnWidth(col, width);
}

int StringGrid::ColWidth(int col) const
{
    return isColumnHidden(col) ? 0 : columnWidth(col);
}

void StringGrid::SetCurrentCell(int col, int row)
{
    if (row >= 1 && row <= rowCount())
        setCurrentCell(row - 1, col);
}

int StringGrid::rowOf(int col, const QString &text) const
{
    for (int r = 1; r <= rowCount(); ++r)
        if (Cell(col, r) == text)
            return r;
    return 0;
}

void StringGrid::SetCurrentRowOf(int col, const QString &text)
{
    const int row = text.isEmpty() ? 0 : rowOf(col, text);
    if (row > 0) {
        setCurrentCell(row - 1, currentColumn() >= 0 ? currentColumn() : 1);
        return;
    }
    selectionModel()->clearCurrentIndex();
    clearSelection();
}

void StringGrid::SetDataCellsEditable(bool editable)
{
    m_dataEditable = editable;
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void StringGrid::SetAlignmentHandler(AlignmentHandler handler)
{
    m_alignment = std::move(handler);
    applyHeaderAlignment();
    viewport()->update();
}

Qt::Alignment StringGrid::CellAlignment(int row, int col) const
{
    return m_alignment ? m_alignment(row, col) : (Qt::AlignLeft | Qt::AlignVCenter);
}

void StringGrid::applyHeaderAlignment()
{
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *it = horizontalHeaderItem(c))
            it->setTextAlignment(CellAlignment(0, c));
}

void StringGrid::SetHeaderFont(const QFont &font)
{
    // Set on the header items too: their font is what the header draws, whatever the
    // style sheet does to the header view's own.
    horizontalHeader()->setFont(font);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *it = horizontalHeaderItem(c))
            it->setFont(font);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // Only the left button makes a row current: a right-click opens the pop-up menu for
    // the row that is current already.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int before = currentRow();
    QTableWidget::mousePressEvent(event);
    const int after = currentRow();
    if (after >= 0 && after != before) {
        Q_EMIT Click();
        return;
    }
    // A click on the row that was current already raises no change; it still counts as a click.
    m_clickOnRelease = after >= 0 && indexAt(event->position().toPoint()).isValid();
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int before = currentRow();
    QTableWidget::mouseMoveEvent(event);
    const int after = currentRow();
    // Dragging with the left button held makes the row under the mouse current.
    if ((event->buttons() & Qt::LeftButton) && after >= 0 && after != before) {
        m_clickOnRelease = false;
        Q_EMIT Click();
    }
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (m_clickOnRelease && event->button() == Qt::LeftButton) {
        m_clickOnRelease = false;
        Q_EMIT Click();
    }
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    if (m_dataEditable && enter && state() != EditingState) {
        const QModelIndex next = nextDataCell(true);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    const int after = currentRow();
    if (after >= 0 && after != before)
        Q_EMIT Click();
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    // Taking the focus makes no row current: the player picks a row by clicking it or
    // moving to it with the keys.
    const bool hadCurrent = currentIndex().isValid();
    QTableWidget::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
}

QModelIndex StringGrid::nextDataCell(bool forward) const
{
    const int step = forward ? 1 : -1;
    int row = currentRow();
    int col = currentColumn();
    if (row < 0 || col < 0) {
        row = forward ? 0 : rowCount() - 1;
        col = forward ? 0 : columnCount();
    }
    for (;;) {
        col += step;
        if (col < 1 || col >= columnCount()) {
            row += step;
            col = forward ? 1 : columnCount() - 1;
        }
        if (row < 0 || row >= rowCount())
            return {};
        if (!isColumnHidden(col) && !isRowHidden(row))
            return model()->index(row, col);
    }
}

QModelIndex StringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Column 0 holds the rows' own numbers: Tab and Shift+Tab pass over it, so the next
    // keys typed land in the row the player is filling, never in another one.
    if (m_dataEditable && (cursorAction == MoveNext || cursorAction == MovePrevious))
        return nextDataCell(cursorAction == MoveNext);
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

void StringGrid::keyboardSearch(const QString &search)
{
    // In an editable grid a key typed on a fixed cell would jump to the row whose number
    // starts with it, and the keys after it would go into that row.
    if (!m_dataEditable)
        QTableWidget::keyboardSearch(search);
}
