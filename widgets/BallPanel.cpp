/*
 * Builds a grid of clickable ball pictures and keeps which ones are chosen. Each ball's Tag is the
 * record of its state: chosen() and isChosen() read it, and the setters here all end in
 * showBall(), which writes it and then swaps the picture. A click travels out as ballClicked and
 * changes nothing by itself; the owner answers by calling back a setter. Numbers start at 1 and
 * the list at 0, so each lookup subtracts one.
 */
#include "widgets/BallPanel.h"

#include "db/AppPaths.h"
#include "logic/NumberText.h"
#include "widgets/BallImage.h"

#include <QGridLayout>

#include <algorithm>

BallPanel::BallPanel(Colour colour, int count, const Shape &shape, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    count = std::clamp(count, 1, 99);
    // At least one column, because the ball positions below divide by this value.
    const int columns = std::max(shape.columns, 1);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString prefix = colour == Colour::Red ? QStringLiteral("imgRed") : QStringLiteral("imgBlue");
    for (int n = 1; n <= count; ++n) {
        auto *ball = new BallImage(prefix + NumberText::twoDigits(n), this);
        connect(ball, &BallImage::clicked, this, [this, n] { Q_EMIT ballClicked(n); });
        // Row by row from the top left: with 5 columns, ball 7 gives 6 / 5 = 1 and 6 % 5 = 1, the
        // second place of the second row.
        m_grid->addWidget(ball, (n - 1) / columns, (n - 1) % columns, Qt::AlignCenter);
        m_balls << ball;
    }
    if (shape.cellSize > 0) {
        // These rows count even when no ball stands in them, so panels of different counts can
        // keep the same height.
        for (int r = 0; r < shape.rows; ++r)
            m_grid->setRowMinimumHeight(r, shape.cellSize);
        for (int c = 0; c < columns; ++c)
            m_grid->setColumnMinimumWidth(c, shape.cellSize);
    }
}

BallImage *BallPanel::ball(int number) const
{
    return number >= 1 && number <= count() ? m_balls.at(number - 1) : nullptr;
}

QList<int> BallPanel::chosen() const
{
    QList<int> numbers;
    // The list was filled in number order, so the result is ascending without sorting.
    for (const BallImage *b : m_balls)
        if (b->Tag != 0)
            numbers << b->Tag;
    return numbers;
}

bool BallPanel::isChosen(int number) const
{
    const BallImage *b = ball(number);
    return b && b->Tag != 0;
}

void BallPanel::setChosen(const QList<int> &numbers)
{
    // Walks the panel's balls, not the given list: balls missing from the list are unchosen, and
    // repeats or numbers out of range never reach showBall().
    for (int n = 1; n <= count(); ++n)
        showBall(n, numbers.contains(n));
}

void BallPanel::setChecked(int number, bool chosen)
{
    if (ball(number))
        showBall(number, chosen);
}

void BallPanel::toggle(int number)
{
    setChecked(number, !isChosen(number));
}

void BallPanel::clear()
{
    setChosen({});
}

void BallPanel::showBall(int number, bool chosen)
{
    // No range check here: callers must pass 1..count, as setChosen()'s loop and setChecked()'s
    // test do.
    BallImage *b = m_balls.at(number - 1);
    // The state first: a picture that cannot be read is reported, and the ball counts as
    // the player chose it.
    b->Tag = chosen ? number : 0;
    b->loadPicture(ballFile(m_colour, chosen, number));
}

QString BallPanel::ballFile(Colour colour, bool chosen, int number)
{
    // The colour has no effect on an unchosen ball, which is why whiteFiles() can pass Red for
    // both colours.
    const QString name = !chosen ? QStringLiteral("white")
        : colour == Colour::Red  ? QStringLiteral("red")
                                 : QStringLiteral("blue");
    return AppPaths::dataFile(QStringLiteral("balls/") + name + NumberText::twoDigits(number) + QStringLiteral(".png"));
}

QStringList BallPanel::whiteFiles(int count)
{
    QStringList files;
    for (int n = 1; n <= count; ++n)
        files << ballFile(Colour::Red, false, n);
    return files;
}
