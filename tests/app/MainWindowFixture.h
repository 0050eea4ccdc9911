#pragma once

#include "TestSupport.h"
#include "app/Startup.h"
#include "app/ufrmAboutMatrix.h"
#include "app/ufrmMain.h"
#include "formulas/ufrmEditMath.h"
#include "widgets/BallImage.h"
#include "widgets/LotteryApplication.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A temporary application folder with pictures and an empty database, and the three
// windows created in the program's order.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialogs = &ScriptedDialogs::install();
        app.addBallPictures();
    }

    // Creates the windows; formulas stored before this call are listed.
    void createWindows()
    {
        windows = std::make_unique<ProgramWindows>();
        main = windows->frmMain.get();
        editor = windows->frmEditMath.get();
        about = windows->frmAboutMatrix.get();
        main->show();
    }

    void TearDown() override
    {
        windows.reset();
        main = nullptr;
        editor = nullptr;
        about = nullptr;
    }

    template <typename T> T *find(const QString &name) const
    {
        T *w = main->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }

    // Picks the formula in list row `row` as a click on the row does.
    void pick(int row)
    {
        main->sgMathTitle->SetCurrentCell(1, row);
        main->sgMathTitleClick();
    }

    // 选7 中6保5: ticket n leaves out the n-th chosen number.
    static std::vector<std::array<int, 6>> sevenWheel()
    {
        std::vector<std::array<int, 6>> rows;
        for (int skip = 1; skip <= 7; ++skip) {
            std::array<int, 6> row {};
            for (int k = 1, i = 0; k <= 7; ++k)
                if (k != skip)
                    row[std::size_t(i++)] = k;
            rows.push_back(row);
        }
        return rows;
    }

    BallImage *ball(int number) const { return main->imgRed.at(number - 1); }
    void clickBall(int number) { QTest::mouseClick(ball(number), Qt::LeftButton); }

    static std::vector<std::array<int, 6>> rows(int count)
    {
        return std::vector<std::array<int, 6>>(static_cast<std::size_t>(count), {1, 2, 3, 4, 5, 6});
    }

    TempAppDir app;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<ProgramWindows> windows;
    TfrmMain *main = nullptr;
    TfrmEditMath *editor = nullptr;
    TfrmAboutMatrix *about = nullptr;
};
