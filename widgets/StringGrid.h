#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

// A grid of texts addressed as (column, row), where row 0 is the fixed header row and
// column 0 the fixed first column (bold, never editable). Handler code indexes cells
// the way the windows describe them; the header row stays visible while scrolling.
class StringGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    // Row counts include the header row: RowCount() == 1 means "header only".
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows);
    int ColCount() const { return columnCount(); }

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);

    // Width 0 hides the column, as in the formula list's "id" column.
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;

    // The current cell in grid coordinates; Row() is 0 when no data row is current.
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn(); }
    void SetCurrentCell(int col, int row);
    // Makes current the first data row whose cell in col holds text; no row when none does.
    void SetCurrentRowOf(int col, const QString &text);
    bool HasRowOf(int col, const QString &text) const { return rowOf(col, text) > 0; }

    // Columns 1.. may be edited in place when set (the editor's ordinal grid). Tab and
    // Enter then move to the next editable cell, on to the next row's first after the last
    // one of a row, and Shift+Tab back the same way; neither ever lands on column 0 or wraps
    // round from the last row to the first. Typed text never jumps to another row.
    void SetDataCellsEditable(bool editable);
    bool DataCellsEditable() const { return m_dataEditable; }

    // Asked for the alignment of every cell, header included.
    using AlignmentHandler = std::function<Qt::Alignment(int row, int col)>;
    void SetAlignmentHandler(AlignmentHandler handler);
    Qt::Alignment CellAlignment(int row, int col) const;

    void SetHeaderFont(const QFont &font);

Q_SIGNALS:
    // Raised when the player makes a row current with the left mouse button or the
    // keys, and on a left click on the current row. Rows that become current otherwise
    // (a reload, a removed row, the focus) raise nothing.
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;

private:
    // The editable cell after (or before) the current one in reading order; invalid at the ends.
    QModelIndex nextDataCell(bool forward) const;
    // The first data row whose cell in col holds text, 0 when none does.
    int rowOf(int col, const QString &text) const;
    QTableWidgetItem *makeItem(int col, const QString &text) const;
    void applyHeaderAlignment();

    AlignmentHandler m_alignment;
    bool m_dataEditable = false;
    bool m_clickOnRelease = false;
};

// Draws every cell of a grid with the alignment the grid's owner answers for it.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StringGridDelegate(StringGrid *grid);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // Enter in a cell's editor of an editable grid keeps the text and moves on as Tab does.
    bool eventFilter(QObject *object, QEvent *event) override;
    StringGrid *grid() const { return m_grid; }

private:
    StringGrid *m_grid;
};
