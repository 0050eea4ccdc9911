// How long the formula editor takes with a large formula. Targets: storing a new formula
// of 1,000 tickets and changing one of 1,000 tickets each 30 ms or less of database work;
// opening the editor on a 1,000-ticket formula 50 ms or less.
#include "TestSupport.h"
#include "app/ufrmMain.h"
#include "formulas/FormulaWriter.h"
#include "formulas/ufrmEditMath.h"
#include "widgets/StringGrid.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

Formula draftOf(int tickets)
{
    Formula d;
    d.title = QStringLiteral("基准公式");
    d.xuan = 20;
    d.zhong = 6;
    d.bao = 5;
    d.zhu = tickets;
    for (int i = 1; i <= tickets; ++i)
        d.rows.append(FormulaRow {i, {1 + i % 15, 2 + i % 15, 3 + i % 15, 4 + i % 15, 5 + i % 15, 6 + i % 15}});
    return d;
}

std::vector<std::array<int, 6>> rowsOf(const Formula &d)
{
    std::vector<std::array<int, 6>> rows;
    for (const FormulaRow &t : d.rows)
        rows.push_back(t.ordinals);
    return rows;
}

// The database work of 增加: head, key and every ticket in one transaction.
void BM_StoreNewFormula(benchmark::State &state)
{
    ScriptedDialogs::install();
    TempAppDir app;
    const Formula draft = draftOf(int(state.range(0)));
    for (auto _ : state) {
        qint64 id = 0;
        if (!FormulaWriter::addFormula(draft, &id)) {
            state.SkipWithError("storing failed");
            break;
        }
    }
}

// The database work of 修改 after one ordinal changed: the old formula out, the edited one
// in under a new key, in one transaction.
void BM_ChangeFormula(benchmark::State &state)
{
    ScriptedDialogs::install();
    TempAppDir app;
    Formula draft = draftOf(int(state.range(0)));
    qint64 id = app.addFormula(draft.title, draft.xuan, draft.zhong, draft.bao, rowsOf(draft));
    int round = 0;
    for (auto _ : state) {
        draft.rows[draft.rows.size() / 2].ordinals[5] = 7 + (++round % 10);
        if (!FormulaWriter::replaceFormula(id, draft, &id)) {
            state.SkipWithError("changing failed");
            break;
        }
    }
}

// 增加 in the window: reading and checking the grid, storing, clearing.
void BM_EditorAddClick(benchmark::State &state)
{
    ScriptedDialogs::install();
    TempAppDir app;
    const Formula draft = draftOf(int(state.range(0)));
    TfrmEditMath editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.edtXuan->setText(QString::number(draft.xuan));
        editor.edtZhu->setText(QString::number(draft.zhu));
        editor.sgMathContent->setUpdatesEnabled(false);
        for (int r = 1; r <= draft.zhu; ++r)
            for (int c = 1; c <= 6; ++c)
                editor.sgMathContent->SetCell(c, r, QString::number(draft.rows[r - 1].ordinals[std::size_t(c - 1)]));
        editor.sgMathContent->setUpdatesEnabled(true);
        state.ResumeTiming();
        editor.btnAddClick();
    }
    if (app.count(QStringLiteral("tb_MathTitle")) != int(state.iterations()))
        state.SkipWithError("not every formula was stored");
}

// 修改公式 in the main window on a picked formula: texts, spinners, grid, shown.
void BM_OpenEditorForChange(benchmark::State &state)
{
    ScriptedDialogs::install();
    TempAppDir app;
    const Formula draft = draftOf(int(state.range(0)));
    app.addFormula(draft.title, draft.xuan, draft.zhong, draft.bao, rowsOf(draft));
    TfrmMain main;
    Dialogs::setMainWindow(&main);
    TfrmEditMath editor(&main);
    main.SetEditor(&editor);
    QObject::connect(&editor, &TfrmEditMath::FormulaStored, &main, &TfrmMain::LoadFormulaList);
    main.LoadFormulaList();
    main.sgMathTitle->SetCurrentCell(1, 1);
    main.sgMathTitleClick();
    for (auto _ : state) {
        main.mniUpdateMathClick();
        state.PauseTiming();
        if (editor.sgMathContent->RowCount() != draft.zhu + 1)
            state.SkipWithError("the editor did not get every ticket");
        editor.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Dialogs::setMainWindow(nullptr);
}

BENCHMARK(BM_StoreNewFormula)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeFormula)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorAddClick)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditorForChange)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
