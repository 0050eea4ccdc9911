#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class BallImage;
class QGridLayout;

// The balls of one colour in a grid, numbered 1 to count from left to right and top to
// bottom: each a BallImage named imgRed01.. or imgBlue01.., a child of the panel. A chosen
// ball shows its colour's picture and holds its number in Tag; the others show the white
// picture and hold 0. A click only reports the ball (ballClicked): the window decides
// whether it is chosen, so a window with rules (how many reds a formula takes) can refuse.
// A picture that cannot be read raises FileError from the call that shows it; the ball
// is chosen or unchosen all the same, as its picture would say once readable.
class BallPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Colour { Red, Blue };

    // Where the balls stand: columns balls to a row; the first rows rows and every column
    // at least cellSize pixels high and wide (0: as high and wide as the balls). Room
    // beyond them stays empty, so the balls keep to the top left corner.
    struct Shape
    {
        int columns = 5;
        int rows = 0;
        int cellSize = 0;
    };

    // count balls (1 to 99: the names have two digits), none chosen. No picture is shown
    // before the first clear() or setChosen(): the caller reports a missing one.
    BallPanel(Colour colour, int count, const Shape &shape, QWidget *parent = nullptr);

    Colour colour() const { return m_colour; }
    int count() const { return int(m_balls.size()); }
    // The balls in order of their numbers.
    const QList<BallImage *> &balls() const { return m_balls; }
    // The ball of number, or nullptr outside 1..count.
    BallImage *ball(int number) const;

    // The chosen numbers, ascending.
    QList<int> chosen() const;
    bool isChosen(int number) const;
    // Chooses exactly numbers; those outside 1..count are ignored, as are repeats.
    void setChosen(const QList<int> &numbers);
    // Chooses or unchooses one ball; a number outside 1..count is ignored.
    void setChecked(int number, bool chosen);
    void toggle(int number);
    // Every ball unchosen, showing its white picture.
    void clear();

    // The panel's grid, for what stands beside the balls (a clear button). The grid keeps
    // to the panel's top left corner at its own size.
    QGridLayout *grid() const { return m_grid; }

    // The picture file of a ball: Data/balls/<red|blue|white><nn>.png.
    static QString ballFile(Colour colour, bool chosen, int number);
    // The white pictures of the numbers 1..count (both colours share them), for
    // BallImage::preloadPictures.
    static QStringList whiteFiles(int count);

Q_SIGNALS:
    // The player clicked the ball of number; nothing has changed yet.
    void ballClicked(int number);

private:
    void showBall(int number, bool chosen);

    Colour m_colour;
    QList<BallImage *> m_balls;
    QGridLayout *m_grid = nullptr;
};
