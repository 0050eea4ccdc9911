#include "history/DrawHistoryWindow.h"
#include "MainWindowFixture.h"
#include "history/DrawStore.h"

#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

namespace {

class DrawHistoryWindowTest : public MainWindowFixture
{
protected:
    DrawHistoryWindow *openHistory()
    {
        createWindows();
        main->mniDrawHistory->trigger();
        DrawHistoryWindow *h = main->HistoryWindow();
        EXPECT_TRUE(h->isVisible());
        return h;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = app.dataPath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QString selected(const TfrmMain &w)
    {
        QStringList s;
        for (int n : w.SelectedReds())
            s << QString::number(n);
        return s.join(QLatin1Char(','));
    }
};

// Eight chosen reds, two tickets: 02 04 06 08 10 12 and 06 08 10 12 14 16.
const QList<StoredDraw> FourDraws = {
    {2023004, QStringLiteral("2023-01-10"), Draw {{2, 4, 6, 8, 10, 12}, 5}},
    {2023003, {}, Draw {{2, 4, 6, 8, 14, 16}, 9}},
    {2023002, {}, Draw {{1, 3, 5, 7, 9, 11}, 5}},
    {2023001, {}, Draw {{6, 8, 10, 20, 21, 22}, 1}},
};

TEST_F(DrawHistoryWindowTest, ImportShowsAPreviewAndStoresOnlyWhenConfirmed)
{
    DrawHistoryWindow *h = openHistory();
    const QString path = writeFile(QStringLiteral("history.csv"),
        "期号,日期,红1,红2,红3,红4,红5,红6,蓝\n"
        "2023001,2023-01-03,01,02,03,04,05,06,07\n"
        "2023002,2023-01-05,01,02,03,04,05,06,07,08\n"
        "2023003,2023-01-08,10,11,12,13,14,15,16\n");
    h->ImportFile(path);
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    const QString preview = h->memImportPreview->toPlainText();
    EXPECT_TRUE(preview.contains(QStringLiteral("可导入 2 期；已存有相同号码而跳过 0 期；有问题的行 1 行。")))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("第 3 行：读到 8 个号码"))) << preview.toStdString();
    ASSERT_TRUE(h->btnConfirmImport->isEnabled());

    dialogs->clear();
    h->btnConfirmImport->click();
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 2);
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("已导入 2 期开奖号码")});
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());
    ASSERT_EQ(h->Draws().size(), 2);
    EXPECT_EQ(h->Draws().first().issue, 2023003);
    EXPECT_EQ(
        h->tvDraws->model()->data(h->tvDraws->model()->index(0, 2)).toString(), QStringLiteral("10 11 12 13 14 15"));

    // The same file again: everything is already there.
    h->ImportFile(path);
    EXPECT_TRUE(h->memImportPreview->toPlainText().contains(QStringLiteral("可导入 0 期；已存有相同号码而跳过 2 期")));
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());

    // A file that is no text: the reason, and nothing to confirm.
    dialogs->clear();
    h->ImportFile(writeFile(QStringLiteral("picture.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown.at(0).text.contains(QStringLiteral("二进制数据")));
    EXPECT_FALSE(h->btnConfirmImport->isEnabled());
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 2);
}

TEST_F(DrawHistoryWindowTest, DeletingTheSelectedDrawsAsksFirst)
{
    ASSERT_TRUE(DrawStore::Store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    auto *selection = h->tvDraws->selectionModel();
    for (int row : {0, 2})
        selection->select(h->tvDraws->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    dialogs->answers = {QMessageBox::No};
    h->btnDeleteDraws->click();
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 4);
    for (int row : {0, 2})
        selection->select(h->tvDraws->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs->answers = {QMessageBox::Yes};
    h->btnDeleteDraws->click();
    EXPECT_EQ(app.rows(QStringLiteral("select issue from tb_Draw order by issue")),
        (QList<QStringList> {{QStringLiteral("2023001")}, {QStringLiteral("2023003")}}));
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("此操作将删除选择的 2 期开奖记录")));
}

TEST_F(DrawHistoryWindowTest, PickingADrawSendsItOut)
{
    ASSERT_TRUE(DrawStore::Store(FourDraws));
    DrawHistoryWindow *h = openHistory();
    QList<Draw> picked;
    QObject::connect(h, &DrawHistoryWindow::DrawPicked, h, [&](const Draw &d) { picked << d; });
    dialogs->clear();
    h->btnCheckDraw->click();
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先在列表中选择一期开奖号码")});
    h->tvDraws->selectRow(1);
    h->btnCheckDraw->click();
    EXPECT_EQ(picked, QList<Draw> {FourDraws.at(1).draw});
}

// The hottest reds reach the picker through its own click handler: its refusals apply.
TEST_F(DrawHistoryWindowTest, HotRedsGoThroughThePickersRules)
{
    ASSERT_TRUE(DrawStore::Store(FourDraws));
    app.addFormula(QStringLiteral("选3"), 3, 3, 3, {{1, 2, 3, 1, 2, 3}});
    DrawHistoryWindow *h = openHistory();
    // Over all four draws 6 and 8 came three times, 2, 4 and 10 twice, each in the newest
    // draw; the picker takes them in ascending order.
    struct Step
    {
        const char *what;
        bool pickFormula;
        int count;
        const char *selection;
        const char *hint;
    };
    const Step steps[] = {
        {"no formula yet", false, 3, "", "请执行 第一步: 选择旋转矩阵公式"},
        {"three of three", true, 3, "2,6,8", ""},
        {"more than the formula takes", false, 5, "2,4,6", "您选择的旋转矩阵公式只需要: 3 个红球"},
    };
    h->cbStatWindow->setCurrentIndex(h->cbStatWindow->count() - 1); // all
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pickFormula)
            pick(1);
        h->sbPickCount->setValue(s.count);
        dialogs->clear();
        h->btnHotReds->click();
        EXPECT_EQ(selected(*main), QString::fromUtf8(s.selection));
        EXPECT_EQ(dialogs->texts(), *s.hint ? QStringList {QString::fromUtf8(s.hint)} : QStringList {});
    }
}

TEST_F(DrawHistoryWindowTest, ReplayPlaysTheMainWindowsWheel)
{
    ASSERT_TRUE(DrawStore::Store(FourDraws));
    app.addFormula(QStringLiteral("两注"), 8, 6, 5, {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7, 8}});
    DrawHistoryWindow *h = openHistory();
    dialogs->clear();
    h->btnReplay->click();
    EXPECT_EQ(dialogs->texts(), QStringList {QStringLiteral("请先在主窗口第一步选用一个旋转矩阵公式")});

    pick(1);
    for (int n : {2, 4, 6, 8, 10, 12, 14, 16})
        clickBall(n);
    h->sbReplayBlue->setValue(5);
    dialogs->clear();
    h->btnReplay->click();
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(h->tvReplay->rowCount(), 4);
    const QStringList firstRow
        = {QStringLiteral("2023004"), QStringLiteral("02 04 06 08 10 12 + 05"), QStringLiteral("6"),
            QStringLiteral("6"), QStringLiteral("一等奖 四等奖"), QStringLiteral("200"), QStringLiteral("兑现")};
    for (int c = 0; c < firstRow.size(); ++c)
        EXPECT_EQ(h->tvReplay->item(0, c)->text(), firstRow.at(c)) << c;
    EXPECT_EQ(h->tvReplay->item(1, 6)->text(), QStringLiteral("未兑现"));
    QStringList plays;
    for (int r = 0; r < h->tvReplayLevels->rowCount(); ++r)
        plays << h->tvReplayLevels->item(r, 1)->text();
    EXPECT_EQ(plays.join(QLatin1Char(',')), QStringLiteral("1,0,0,1,2,2"));
    const QString summary = h->lblReplaySummary->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("投入 16 元，固定奖金 230 元，盈亏 +214 元"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("其中 1 期没有命中 5 个红球"))) << summary.toStdString();
}

} // namespace
