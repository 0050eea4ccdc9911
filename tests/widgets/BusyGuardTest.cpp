/*
 * Checks that a long-running handler can let events through without being re-entered. A handler
 * marks its window busy with a Scope and calls yield() in a loop; what arrives during a yield is
 * either dropped or let through, depending on the window it is aimed at. The tests send clicks,
 * keys and direct handler calls from inside such a loop, then repeat them afterwards to see that
 * the block ends with the Scope.
 */
#include "widgets/BusyGuard.h"
#include "widgets/LotteryApplication.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A loop of three rounds that yields in each, run as a handler of window.
void runBusyLoop(QWidget &window, const std::function<void()> &duringTheLoop, int &rounds)
{
    RunHandler([&] {
        BusyGuard::Scope busy(&window);
        // A zero timer fires only once events are processed, so duringTheLoop runs inside a
        // yield() and not before the loop.
        QTimer::singleShot(0, &window, duringTheLoop);
        for (int i = 0; i < 3; ++i) {
            BusyGuard::yield();
            ++rounds;
        }
    });
}

TEST(BusyGuardTest, AHandlerArrivingWhileTheLoopYieldsDoesNotRun)
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("增加"), &window);
    int clicks = 0;
    // The lambda captures clicks by reference, and the count carries over from case to case, so it
    // must stay 0 through the whole table.
    QObject::connect(button, &QPushButton::clicked, &window, Guarded([&] { ++clicks; }));
    window.show();

    struct Case
    {
        const char *name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"the player's click", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"a click from the program", [&] { button->click(); }},
        {"a handler connected to a timer", [&] { RunHandler([&] { ++clicks; }); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool delivered = false;
        int rounds = 0;
        runBusyLoop(
            window,
            [&] {
                delivered = true;
                c.click();
            },
            rounds);
        // Without this check, a callback that never ran would also leave clicks at 0 and the case
        // would pass for nothing.
        EXPECT_TRUE(delivered);
        EXPECT_EQ(rounds, 3); // the running handler went on to its end
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(BusyGuard::isBusy(&window));
    }
    // Afterwards the same click counts, as does a handler called directly in the busy
    // handler outside yield().
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    RunHandler([&] {
        BusyGuard::Scope busy(&window);
        // The window is busy here too, but no yield() is in progress, so the nested handler runs
        // and the count goes from 1 to 2.
        RunHandler([&] { ++clicks; });
    });
    EXPECT_EQ(clicks, 2);
}

TEST(BusyGuardTest, InputToTheWindowAndTheWindowsItOwnsIsDroppedAndModalBoxesStayUsable)
{
    QWidget window;
    // Each dialog is declared after its parent, so it is destroyed first and detaches itself;
    // otherwise the parent would try to delete an object on the stack.
    QDialog owned(&window);
    QDialog ownedByOwned(&owned);
    QDialog box(&window);
    box.setWindowModality(Qt::WindowModal);
    QWidget stranger;
    struct Case
    {
        const char *name;
        QWidget *window;
        bool dropped;
        QLineEdit *edit = nullptr;
    };
    Case cases[] = {
        {"the window itself", &window, true},
        {"a window it owns", &owned, true},
        {"a window owned by one it owns", &ownedByOwned, true},
        {"a modal box it owns", &box, false},
        {"a window it does not own", &stranger, false},
    };
    for (Case &c : cases) {
        c.edit = new QLineEdit(c.window);
        (new QVBoxLayout(c.window))->addWidget(c.edit);
        c.window->show();
    }

    int rounds = 0;
    runBusyLoop(
        window,
        [&] {
            for (const Case &c : cases) {
                SCOPED_TRACE(c.name);
                // Being busy reaches down through owned windows, but stops at the modal box, which
                // has to take input while the loop runs.
                EXPECT_EQ(BusyGuard::isBusy(c.window), c.dropped);
                QTest::keyClicks(c.edit, QStringLiteral("12"));
            }
        },
        rounds);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit->text(), c.dropped ? QString() : QStringLiteral("12"));
        EXPECT_FALSE(BusyGuard::isBusy(c.window));
    }

    // A visible window-modal dialog blocks input to its parent window, so it is hidden before
    // typing into the windows again.
    box.hide();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->clear();
        QTest::keyClicks(c.edit, QStringLiteral("3"));
        EXPECT_EQ(c.edit->text(), QStringLiteral("3"));
    }
}

TEST(BusyGuardTest, ScopesNestAndGuardOnlyTheirWindows)
{
    QWidget window;
    QWidget other;
    {
        BusyGuard::Scope outer(&window);
        {
            BusyGuard::Scope inner(&window);
            BusyGuard::Scope second(&other);
        }
        // The inner Scope on the same window has ended, but the outer one still holds it busy. The
        // other window had a single Scope and is free.
        EXPECT_TRUE(BusyGuard::isBusy(&window));
        EXPECT_FALSE(BusyGuard::isBusy(&other));
    }
    EXPECT_FALSE(BusyGuard::isBusy(&window));
}

} // namespace
