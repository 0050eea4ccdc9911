/*
 * Puts the results of the formula checker and generator into the player's words, and turns the
 * editor's cell texts into rows the checker accepts. checkRows() produces the report that
 * verdict() words as sentences and distribution() lays out as a table of percentages. Problems
 * with the figures themselves are worded in one place, figuresProblemText(), which verdict()
 * reaches through figuresProblem(). generationOutcome() stands apart and words only how a
 * generator run ended.
 */
#include "logic/WheelCheckText.h"

#include "wheel/Game.h"

namespace WheelCheckText {

QString figuresProblemText(wheel::FiguresProblem problem, int xuan, int zhong, int bao)
{
    switch (problem) {
    case wheel::FiguresProblem::None:
        return {};
    case wheel::FiguresProblem::XuanOutOfRange:
        return QStringLiteral("【选】必须在 %1 到 %2 之间（现在是 %3）")
            .arg(game::TicketSize)
            .arg(game::MaxRed)
            .arg(xuan);
    case wheel::FiguresProblem::ZhongOutOfRange:
        return QStringLiteral("【中】必须在 1 到 %1 之间（现在是 %2）").arg(game::TicketSize).arg(zhong);
    case wheel::FiguresProblem::BaoBelowOne:
        return QStringLiteral("【保】至少为 1（现在是 %1）").arg(bao);
    case wheel::FiguresProblem::BaoAboveZhong:
        return QStringLiteral("【保】（%1）不能大于【中】（%2）").arg(bao).arg(zhong);
    case wheel::FiguresProblem::NoRows:
        return QStringLiteral("公式没有任何一注");
    }
    return {};
}

QString figuresProblem(int xuan, int zhong, int bao, int rows)
{
    const wheel::FiguresProblem problem = rows < 0 ? wheel::figuresProblem(xuan, zhong, bao)
                                                   : wheel::formulaProblem(xuan, zhong, bao, std::size_t(rows));
    return figuresProblemText(problem, xuan, zhong, bao);
}

// A report with an error has no verdict to give, so that case goes first. The problem is worked
// out again from the report's figures, with valid and invalid rows added up so that a formula made
// up only of bad rows is not called empty. The checker's own text serves only when the figures
// show no problem.
QString verdict(const wheel::CheckReport &report)
{
    if (!report.error.empty()) {
        const QString problem
            = figuresProblem(report.xuan, report.zhong, report.bao, report.validRows + int(report.invalidRows.size()));
        return QStringLiteral("无法校验：") + (problem.isEmpty() ? QString::fromStdString(report.error) : problem);
    }
    const QString stated = QStringLiteral("中%1保%2").arg(report.zhong).arg(report.bao);
    if (report.holds)
        return QStringLiteral("%1 成立：开出的红球中有 %2 个在所选号码之内时，必有一注至少含其中 %3 个。")
            .arg(stated)
            .arg(report.zhong)
            .arg(report.bao);
    // Both explanations may follow: bad rows and a missed draw can appear in the same report.
    QString text = QStringLiteral("%1 不成立。").arg(stated);
    if (!report.invalidRows.empty()) {
        text += QStringLiteral("有 %1 注不是由 1 到 %2 之间六个不同的序数组成（第一个是第 %3 注），不算作有效投注。")
                    .arg(report.invalidRows.size())
                    .arg(report.xuan)
                    .arg(report.invalidRows.front().index + 1);
    }
    if (!report.counterExample.empty()) {
        QStringList draw;
        for (int n : report.counterExample)
            draw << QString::number(n);
        text += QStringLiteral("例如序数 %1 全部开出时，没有一注含有其中 %2 个。")
                    .arg(draw.join(QLatin1Char(' ')))
                    .arg(report.bao);
    }
    return text;
}

Table distribution(const wheel::CheckReport &report)
{
    Table t;
    for (int bao = 1; bao <= 6; ++bao)
        t.columnHeaders << QStringLiteral("保%1").arg(bao);
    const wheel::WinDistribution walked = wheel::winDistribution(report);
    for (const wheel::MatchTable &m : walked.tables) {
        t.rowHeaders << QStringLiteral("中%1").arg(m.zhong);
        QStringList row;
        for (int bao = 1; bao <= 6; ++bao) {
            // Meeting more reds than were drawn is impossible; the empty cell keeps the columns
            // aligned with the heads.
            if (bao > m.zhong) {
                row << QString();
                continue;
            }
            const double percent = 100.0 * m.shareReaching(bao);
            // Only a share of every draw reads as 100%; anything less shows its shortfall.
            QString cell = QString::number(percent, 'f', 1);
            // Has to run before ".0" is cut off: 99.96 rounds to "100.0" and becomes "99.9", while
            // a true 100 goes on to be "100" and 87.5 stays "87.5".
            if (percent < 100.0 && cell == QStringLiteral("100.0"))
                cell = QStringLiteral("99.9");
            if (cell.endsWith(QStringLiteral(".0")))
                cell.chop(2);
            row << cell + QLatin1Char('%');
        }
        t.cells << row;
    }
    return t;
}

QString generationOutcome(const wheel::GenerateResult &result)
{
    if (!result.error.empty())
        return {};
    // Stopped with a formula is tested before stopped without one, so the second test needs no
    // look at found.
    if (result.cancelled && result.found)
        return QStringLiteral("已停止生成公式。编辑窗口中是停止之前找到的最好公式（%1注），已校验，保证成立。")
            .arg(result.design.rows.size());
    if (result.cancelled)
        return QStringLiteral("已停止生成公式，停止之前还没有找到保证成立的公式。");
    if (!result.found)
        return QStringLiteral("在限定的时间内没有找到保证成立的公式，请延长计算时间后再试");
    return {};
}

wheel::CheckReport checkRows(int xuan, int zhong, int bao, const QList<QStringList> &ordinalRows)
{
    std::vector<std::array<int, 6>> rows;
    rows.reserve(ordinalRows.size());
    for (const QStringList &r : ordinalRows) {
        std::array<int, 6> row {};
        for (int i = 0; i < 6; ++i) {
            bool ok = false;
            // value() gives an empty text for a missing cell, which fails to parse just as letters
            // do. Cells after the sixth are not read. The row is kept even when bad, so row
            // numbers in the report match the editor's.
            const int v = r.value(i).trimmed().toInt(&ok);
            row[i] = ok ? v : 0; // 0 is outside every formula: reported as an invalid row
        }
        rows.push_back(row);
    }
    return wheel::check(xuan, zhong, bao, rows);
}

} // namespace WheelCheckText
