/*
 * Checks saved bets, draws and settlements against a database file in a temporary directory.
 * save() keeps a bet; storeDraws() and enterDraw() store draws and, in the same transaction,
 * settle the bets whose span holds them; loadSettlements() reads the outcome back and ledger()
 * adds it up over a span. A bet therefore has to be saved before its draw is stored here. Most
 * tests share two small bets and one winning draw, so the same sums return: 225 元 for the wheel
 * bet and 220 元 for the banker bet.
 */
#include "history/SavedBets.h"
#include "TestSupport.h"
#include "db/DatabaseKind.h"
#include "db/Schema.h"
#include "history/DrawStore.h"

#include <gtest/gtest.h>

namespace {

const Ticket T1 {1, 2, 3, 4, 5, 6};
const Ticket T2 {1, 2, 3, 7, 8, 9};
const Ticket T3 {10, 11, 12, 13, 14, 15};

// Against DrawA: T1 hits 4 reds, T2 3, T3 none. With blues 1 and 2 played, T1 wins 4+1 (四等奖,
// 200 元) and 4+0 (五等奖, 10 元), T2 3+1 (五等奖, 10 元), T3 0+1 (六等奖, 5 元).
const StoredDraw DrawA {2026150, QStringLiteral("2026-12-17"), Draw {{1, 2, 3, 4, 20, 21}, 1}};
// Nothing of T1 to T3 and a blue not played.
StoredDraw blankDraw(qint64 issue)
{
    return {issue, QString(), Draw {{20, 21, 22, 23, 24, 25}, 3}};
}

// Plays as many issues as draws says, counted from issue, at 3 tickets × 2 blues × 2 元 = 12 元
// each. zhong and bao keep their defaults, and no promise is expected of this bet.
SavedBets::Saved wheelBet(qint64 issue, int draws)
{
    SavedBets::Saved s;
    s.bet.kind = Bet::Kind::Wheel;
    s.bet.title = QStringLiteral("选15 三注");
    for (int r = 1; r <= 15; ++r)
        s.bet.chosen << r;
    s.bet.tickets = {T1, T2, T3};
    s.bet.blues = {1, 2};
    s.issue = issue;
    s.draws = draws;
    return s;
}

// DrawA holds four of the nine chosen reds, 1 to 4, and T1 hits all four. So with zhong 4 the
// promise holds for bao 4 and fails for bao 5, while a banker that was not drawn, such as 9, means
// nothing was promised. The winnings do not depend on any of this: 200 + 10 for T1 and 10 for T2
// make 220 元.
SavedBets::Saved bankerBet(const QList<int> &bankers, int zhong, int bao)
{
    SavedBets::Saved s;
    s.bet.kind = Bet::Kind::Banker;
    s.bet.title = QStringLiteral("胆拖 两注");
    s.bet.chosen = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s.bet.bankers = bankers;
    s.bet.zhong = zhong;
    s.bet.bao = bao;
    s.bet.tickets = {T1, T2};
    s.bet.blues = {1, 2};
    s.issue = DrawA.issue;
    return s;
}

class SavedBetsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dialogs = &ScriptedDialogs::install();
        // The members exist before SetUp() runs, so the rules are read from app's new file.
        // value() throws if they cannot be loaded, which fails the test here and not at some later
        // sum.
        prizes = PrizeRules::load(DatabaseKind, nullptr).value();
    }
    // Reports a failed save and answers 0, so that the test can go on. ASSERT_TRUE is not
    // available in a function that returns a value.
    qint64 saved(const SavedBets::Saved &s)
    {
        const std::optional<qint64> id = SavedBets::save(s);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    ScriptedDialogs *dialogs = nullptr;
    TempAppDir app;
    PrizeTable prizes; // the file's own, as seeded
};

// What was bought is kept as it was: the same tickets, in order, and the same play lines,
// whatever becomes of the formula they came from.
TEST_F(SavedBetsTest, ABetReadBackIsTheBetSavedByteForByte)
{
    EXPECT_FALSE(SavedBets::nextIssue()); // no draw stored yet
    // zhong and bao differ, 5 and 4, so that a swap of the two on the way to the file or back
    // would show.
    SavedBets::Saved s = bankerBet({1, 2}, 5, 4);
    s.bet.tickets = {T2, T1}; // not in any sorted order of tickets
    s.conditions = QStringLiteral("和值 80-120\n奇数 2-4");
    s.draws = 5;
    const qint64 id = saved(s);
    // The next issue is counted from the newest draw stored: there was none before this, and
    // 2026149 makes it 2026150.
    ASSERT_TRUE(DrawStore::store({blankDraw(2026149)}));

    const auto contents = SavedBets::load();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->bets.size(), 1);
    EXPECT_TRUE(contents->damaged.isEmpty());
    const SavedBets::Saved &back = contents->bets.first();
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.bet.kind, s.bet.kind);
    EXPECT_EQ(back.bet.title, s.bet.title);
    EXPECT_EQ(back.bet.chosen, s.bet.chosen);
    EXPECT_EQ(back.bet.bankers, s.bet.bankers);
    EXPECT_EQ(back.bet.blues, s.bet.blues);
    EXPECT_EQ(back.bet.zhong, 5);
    EXPECT_EQ(back.bet.bao, 4);
    EXPECT_EQ(back.bet.tickets, s.bet.tickets);
    EXPECT_EQ(BetText::playFile(back.bet), BetText::playFile(s.bet));
    EXPECT_EQ(back.conditions, s.conditions);
    EXPECT_EQ(back.issue, s.issue);
    EXPECT_EQ(back.draws, 5);
    // This is the cost of one draw, 2 tickets × 2 blues × 2 元, although the bet is kept for five.
    EXPECT_EQ(back.cost(), 8);
    EXPECT_FALSE(back.created.isEmpty());
    EXPECT_EQ(SavedBets::nextIssue(), 2026150);

    // A copy is a bet of its own; deleting the original leaves it.
    const std::optional<qint64> copy = SavedBets::copy(id);
    ASSERT_TRUE(copy);
    EXPECT_NE(*copy, id);
    ASSERT_TRUE(SavedBets::remove(id));
    const auto after = SavedBets::load();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->bets.size(), 1);
    EXPECT_EQ(after->bets.first().id, *copy);
    EXPECT_EQ(after->bets.first().bet.tickets, s.bet.tickets);
    // Copying a bet that no longer exists gives no id, and the check below shows that it opens no
    // dialog either.
    EXPECT_FALSE(SavedBets::copy(id)); // gone
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SavedBetsTest, StoringADrawSettlesEveryBetItIsFor)
{
    struct Case
    {
        const char *name;
        SavedBets::Saved bet;
        bool settled;
        QMap<int, qint64> levels;
        qint64 fixed;
        bool promised;
        bool kept;
    };
    const QMap<int, qint64> wheelWins {{4, 1}, {5, 2}, {6, 1}};
    const QMap<int, qint64> bankerWins {{4, 1}, {5, 2}};
    // A bet plays from issue to issue + draws - 1: three draws from 2026148 reach 2026150, three
    // from 2026147 end at 2026149. Where settled is false the fields after it are not compared.
    // Where nothing was promised, kept is expected to stay true, so kept means something only
    // together with promised.
    const Case cases[] = {
        {"a bet for this draw", wheelBet(2026150, 1), true, wheelWins, 225, false, true},
        {"a bet for the next draw", wheelBet(2026151, 1), false, {}, 0, false, true},
        {"a bet repeated over three draws, on its last", wheelBet(2026148, 3), true, wheelWins, 225, false, true},
        {"a bet repeated over three draws that ended before", wheelBet(2026147, 3), false, {}, 0, false, true},
        {"a 胆拖 whose promise held", bankerBet({1}, 4, 4), true, bankerWins, 220, true, true},
        {"a 胆拖 whose promise failed", bankerBet({1}, 4, 5), true, bankerWins, 220, true, false},
        {"a 胆拖 whose banker was not drawn promises nothing", bankerBet({9}, 4, 5), true, bankerWins, 220, false,
            true},
        {"a bet without blues plays nothing",
            [] {
                // The usual bet with one field changed, built in place so that the table stays
                // whole. With no blue there is no play to win, but the draw still settles the bet.
                SavedBets::Saved s = wheelBet(2026150, 1);
                s.bet.blues.clear();
                return s;
            }(),
            true, {}, 0, false, true},
    };
    // Runs parallel to cases: ids.at(i) is the bet of cases[i], and the checks below rely on it.
    QList<qint64> ids;
    for (const Case &c : cases)
        ids << saved(c.bet);
    SavedBets::Settled settled;
    ASSERT_TRUE(SavedBets::storeDraws({blankDraw(2026149), DrawA}, prizes, &settled));
    // The bets repeated over three draws were for the draw before too.
    QList<qint64> onTheDrawBefore;
    for (const SavedBets::Settlement &s : settled.value(2026149))
        onTheDrawBefore << s.bet;
    // These are the two bets over three draws: 2026149 is the second draw of the one and the last
    // of the other.
    EXPECT_EQ(onTheDrawBefore, (QList<qint64> {ids.at(2), ids.at(3)}));
    const QList<SavedBets::Settlement> onA = settled.value(DrawA.issue);
    const auto stored = SavedBets::loadSettlements();
    ASSERT_TRUE(stored);
    // Lists compare in order, so loadSettlements() must also give the earlier draw first.
    EXPECT_EQ(*stored, settled.value(2026149) + onA); // what was answered is what was stored

    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const auto found
            = std::find_if(onA.begin(), onA.end(), [&](const SavedBets::Settlement &s) { return s.bet == ids.at(i); });
        // Ends the test on a mismatch, because found is read below and must not be the end of the
        // list.
        ASSERT_EQ(found != onA.end(), c.settled);
        if (!c.settled)
            continue;
        EXPECT_EQ(found->issue, DrawA.issue);
        EXPECT_EQ(found->cost, c.bet.cost());
        EXPECT_EQ(found->levels, c.levels);
        EXPECT_EQ(found->fixedWinnings, c.fixed);
        EXPECT_EQ(found->floatingPlays, 0);
        EXPECT_EQ(found->promised, c.promised);
        EXPECT_EQ(found->kept, c.kept);
    }
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

// A bet repeated over three draws costs three times and counts each draw; the total sums
// the bets, and a span counts only its draws.
TEST_F(SavedBetsTest, TheLedgerSumsCostWinningsAndLevelsOverASpan)
{
    const qint64 wheel = saved(wheelBet(2026148, 3));
    const qint64 banker = saved(bankerBet({1}, 4, 4));
    SavedBets::Settled settled;
    // Makes four settlements: the wheel bet on 2026148, 2026149 and 2026150, and the banker bet on
    // 2026150. No bet reaches 2026151, which therefore has no entry in the answer, not even an
    // empty list.
    ASSERT_TRUE(
        SavedBets::storeDraws({blankDraw(2026148), blankDraw(2026149), DrawA, blankDraw(2026151)}, prizes, &settled));
    EXPECT_EQ(settled.value(2026148).size(), 1);
    EXPECT_EQ(settled.value(2026150).size(), 2);
    EXPECT_FALSE(settled.contains(2026151)); // after every bet's span
    // The wheel bet brings 4 plays and 225 元, the banker bet 3 plays and 220 元.
    EXPECT_EQ(SavedBets::summaryText(2026150, settled.value(2026150)),
        QStringLiteral("第 2026150 期已开奖：2 个方案，中奖 7 注，共 445 元"));

    const auto bets = SavedBets::load();
    const auto settlements = SavedBets::loadSettlements();
    ASSERT_TRUE(bets && settlements);
    struct Case
    {
        const char *name;
        qint64 from, to;
        QList<qint64> bets; // in the ledger, by id
        int draws;
        qint64 cost, fixed;
        QMap<int, qint64> levels;
        const char *rate;
    };
    // Every draw: 3 × 12 + 8 = 44 元 spent and 225 + 220 = 445 won, so 445 / 44 = 1011.4%. A bet
    // with no settlement in the span gets no row, like the banker bet in the second case. 0.0%
    // means that money was spent and nothing won; with nothing spent there is no rate, hence the
    // dash.
    const Case cases[] = {
        {"every draw", 2026148, 2026151, {wheel, banker}, 4, 44, 445, {{4, 2}, {5, 4}, {6, 1}}, "1011.4%"},
        {"before the winning draw", 2026148, 2026149, {wheel}, 2, 24, 0, {}, "0.0%"},
        {"a span without settlements", 2026152, 2026160, {}, 0, 0, 0, {}, "—"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SavedBets::Ledger l = SavedBets::ledger(SavedBets::titlesOf(bets->bets), *settlements, c.from, c.to);
        QList<qint64> ids;
        for (const SavedBets::LedgerRow &row : l.bets)
            ids << row.bet;
        EXPECT_EQ(ids, c.bets);
        EXPECT_EQ(l.total.draws, c.draws);
        EXPECT_EQ(l.total.cost, c.cost);
        EXPECT_EQ(l.total.fixedWinnings, c.fixed);
        EXPECT_EQ(l.total.balance(), c.fixed - c.cost);
        EXPECT_EQ(l.total.levels, c.levels);
        EXPECT_EQ(SavedBets::returnRateText(l.total), QString::fromUtf8(c.rate));
    }
    // Titles can be taken from loaded bets, as above, or read from the file with loadTitles(). The
    // span is wide enough for all issues used here.
    const SavedBets::Ledger all = SavedBets::ledger(SavedBets::loadTitles().value(), *settlements, 0, 9999999);
    ASSERT_EQ(all.bets.size(), 2);
    EXPECT_EQ(all.bets.at(0).title, QStringLiteral("选15 三注"));
    EXPECT_EQ(all.bets.at(0).draws, 3);
    EXPECT_EQ(all.bets.at(0).cost, 36);
    EXPECT_EQ(all.bets.at(1).balance(), 212);

    // Deleting a bet or a draw takes what was won with it.
    ASSERT_TRUE(SavedBets::remove(banker));
    ASSERT_TRUE(DrawStore::deleteDraws({2026148}));
    EXPECT_EQ(app.rows(QStringLiteral("select bet, issue from tb_Settlement order by issue")),
        (QList<QStringList> {
            {QString::number(wheel), QStringLiteral("2026149")}, {QString::number(wheel), QStringLiteral("2026150")}}));
}

TEST_F(SavedBetsTest, ATypedDrawStoredTwiceWithOtherNumbersIsRefusedAsAConflict)
{
    const qint64 id = saved(wheelBet(2026150, 1));
    QList<SavedBets::Settlement> settled;
    ASSERT_EQ(SavedBets::enterDraw(DrawA, prizes, &settled), SavedBets::Entry::Stored);
    ASSERT_EQ(settled.size(), 1);
    EXPECT_EQ(settled.first().bet, id);
    EXPECT_EQ(settled.first().fixedWinnings, 225);

    // Emptied first, so that a settlement made again by the second entry would show. The same
    // numbers are accepted as already known and settle nothing.
    settled.clear();
    EXPECT_EQ(SavedBets::enterDraw(DrawA, prizes, &settled), SavedBets::Entry::AlreadyStored);
    EXPECT_TRUE(settled.isEmpty());
    StoredDraw other = DrawA;
    // A different blue is enough for a conflict. Both blues are played, so the bet would win 225 元
    // with either; only the stored draw, compared below, shows that the first numbers stayed.
    other.draw.blue = 2;
    EXPECT_EQ(SavedBets::enterDraw(other, prizes, &settled), SavedBets::Entry::Conflict);
    EXPECT_EQ(
        SavedBets::conflictText(DrawA), QStringLiteral("第 2026150 期已存有不同的开奖号码：%1").arg(DrawA.draw.text()));
    const auto draws = DrawStore::loadAll();
    ASSERT_TRUE(draws);
    EXPECT_EQ(*draws, QList<StoredDraw> {DrawA});
    const auto settlements = SavedBets::loadSettlements();
    ASSERT_TRUE(settlements);
    ASSERT_EQ(settlements->size(), 1);
    EXPECT_EQ(settlements->first().fixedWinnings, 225);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

// A bet damaged in the file (by hand or by another program) is named with what is wrong; the
// others load, and a draw is still stored and settles them.
TEST_F(SavedBetsTest, ADamagedBetIsNamedWhileTheOthersLoadAndSettle)
{
    const qint64 good = saved(wheelBet(2026150, 1));
    struct Row
    {
        const char *title;
        const char *column;
        QVariant value;
        const char *reason;
    };
    // Each row spoils one column of a bet that was saved whole. Ticket lines are counted without
    // the blank ones: in 非数字 the bad ticket is the third line of the text but is named as the
    // second. The cost of 13 contradicts the 12 元 that the bet's plays come to.
    const Row rows[] = {
        {"短注", "tickets", QStringLiteral("01 02 03 04 05 06\n01 02 03"), "注码第 2 行无效"},
        {"乱序", "tickets", QStringLiteral("06 05 04 03 02 01"), "注码第 1 行无效"},
        {"多号", "tickets", QStringLiteral("01 02 03 04 05 06 07"), "注码第 1 行无效"},
        {"非数字", "tickets", QStringLiteral("01 02 03 04 05 06\n\n01 02 03 04 05 0x"), "注码第 2 行无效"},
        {"坏类型", "kind", 7, "类型无效"},
        {"金额不符", "cost", 13, "金额与注数不符"},
        {"", "blues", QStringLiteral("01 17"), "蓝球无效"},
        {"无守号", "draws", 0, "守号期数无效"},
    };
    QStringList expected;
    for (const Row &r : rows) {
        SavedBets::Saved s = wheelBet(2026150, 1);
        s.bet.title = QString::fromUtf8(r.title);
        const qint64 id = saved(s);
        // The table's own checks would refuse some of these values: a file made elsewhere may
        // have none, so they are taken away for the damage.
        ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &session) {
            session.exec({QStringLiteral("pragma ignore_check_constraints = 1"), {}});
            // A column name cannot be a bound parameter, so it goes into the statement's text,
            // while the value and the id are bound.
            session.exec({QStringLiteral("update tb_SavedBet set %1 = ? where id = ?").arg(QLatin1String(r.column)),
                {r.value, id}});
        })) << r.title;
        // A bet without a title is named by its id, such as #8. arg() with both values fills them
        // in one pass, so a title holding a % sign would not be altered.
        expected << QStringLiteral("%1（%2）")
                        .arg(s.bet.title.isEmpty() ? QStringLiteral("#%1").arg(id) : s.bet.title,
                            QString::fromUtf8(r.reason));
    }
    const auto contents = SavedBets::load();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->bets.size(), 1);
    EXPECT_EQ(contents->bets.first().id, good);
    QStringList named;
    for (const SavedBets::DamagedRow &d : contents->damaged)
        named << QStringLiteral("%1（%2）").arg(d.name, d.reason);
    // Compared as a list: the damaged bets must come in the order they were saved, each with its
    // own reason.
    EXPECT_EQ(named, expected);
    // The limit of 2 applies to the names and not to the count: all the damaged bets are counted,
    // the first two are named and …… stands for the others.
    EXPECT_EQ(SavedBets::damagedText(contents->damaged, 2),
        QStringLiteral("tb_SavedBet 中有 %1 个方案无法读取：").arg(std::size(rows))
            + expected.mid(0, 2).join(QStringLiteral("、")) + QStringLiteral("……"));

    SavedBets::Settled settled;
    ASSERT_TRUE(SavedBets::storeDraws({DrawA}, prizes, &settled))
        << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    // The damaged bets were saved for this same issue. They are passed over, and as the last check
    // shows, no dialog reports them at this point.
    ASSERT_EQ(settled.value(DrawA.issue).size(), 1);
    EXPECT_EQ(settled.value(DrawA.issue).first().bet, good);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

// The draw and what it settled are one change: a failure while settling stores neither.
TEST_F(SavedBetsTest, AFailureWhileSettlingLeavesNeitherTheDrawNorItsSettlement)
{
    // Both bets play 2026150, and the second plays 2026149 too. So each way of storing gets as far
    // as a second settlement, where the trigger waits: storeDraws() has three to write and
    // enterDraw() two.
    saved(wheelBet(2026150, 1));
    saved(wheelBet(2026149, 2));
    // The second settlement of a store fails, after the draws and a first settlement went in.
    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        // In SQLite raise(abort) undoes only the statement that set it off. The draws and the
        // first settlement would stay if they were not in the same transaction, so the empty
        // tables below show that all of it was rolled back.
        s.exec({QStringLiteral("create trigger tr_Fail before insert on tb_Settlement"
                               " when (select count(*) from tb_Settlement) >= 1"
                               " begin select raise(abort, 'disk full'); end"),
            {}});
    }));
    SavedBets::Settled settled;
    EXPECT_FALSE(SavedBets::storeDraws({blankDraw(2026149), DrawA}, prizes, &settled));
    EXPECT_TRUE(settled.isEmpty());
    EXPECT_EQ(SavedBets::enterDraw(DrawA, prizes), SavedBets::Entry::Failed);
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 0);
    EXPECT_EQ(app.count(QStringLiteral("tb_Settlement")), 0);
    // One box for each of the two failed calls.
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_TRUE(dialogs->shown.first().text.contains(QStringLiteral("disk full")));

    ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [](Session &s) {
        s.exec({QStringLiteral("drop trigger tr_Fail"), {}});
    }));
    // The call that failed before now goes through, since nothing of it was left behind: one
    // settlement for 2026149 and two for 2026150.
    ASSERT_TRUE(SavedBets::storeDraws({blankDraw(2026149), DrawA}, prizes, &settled));
    EXPECT_EQ(app.count(QStringLiteral("tb_Draw")), 2);
    EXPECT_EQ(app.count(QStringLiteral("tb_Settlement")), 3);
}

// A file of an older program gains the bet tables on start and keeps what it held.
TEST(SavedBetsUpgradeTest, UpgradeAddsTheBetTablesToAnOlderFile)
{
    // Works without the fixture, because each case needs a directory and a database file of its
    // own.
    ScriptedDialogs *dialogs = &ScriptedDialogs::install();
    struct Case
    {
        const char *name;
        int version;
        QStringList drops;
    };
    const Case cases[] = {
        {"version 2", 2,
            {QStringLiteral("tb_ConditionSet"), QStringLiteral("tb_SavedBet"), QStringLiteral("tb_Settlement")}},
        {"version 3", 3, {QStringLiteral("tb_SavedBet"), QStringLiteral("tb_Settlement")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempAppDir older;
        // The file starts in today's form and is then made older: tables are dropped and the
        // version number is set back. The formula and the draw go in before that, so that they can
        // be looked for after the upgrade.
        const qint64 formula = older.addFormula(QStringLiteral("kept"), 7, 6, 6, {{1, 2, 3, 4, 5, 6}});
        ASSERT_TRUE(DrawStore::store({DrawA}));
        ASSERT_TRUE(ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) {
            for (const QString &table : c.drops)
                s.exec({QStringLiteral("drop table %1").arg(table), {}});
            s.exec({QStringLiteral("pragma user_version = %1").arg(c.version), {}});
        }));
        EXPECT_FALSE(SavedBets::load()); // reported: the table is not there yet
        // The load() that had to fail showed a box. With that cleared, the check at the end of the
        // loop sees only what the upgrade and the calls after it report.
        dialogs->clear();

        EXPECT_TRUE(Schema::upgradeDatabase(DatabaseKind));
        EXPECT_EQ(
            older.rows(QStringLiteral("pragma user_version")).value(0).value(0), QString::number(Schema::Version));
        EXPECT_EQ(older.count(QStringLiteral("tb_SavedBet")), 0);
        EXPECT_EQ(older.count(QStringLiteral("tb_Settlement")), 0);
        EXPECT_EQ(older.count(QStringLiteral("tb_ConditionSet")), 0);
        EXPECT_EQ(older.count(QStringLiteral("tb_Draw")), 1);
        EXPECT_EQ(
            older.rows(QStringLiteral("select title from tb_MathTitle where id = %1").arg(formula)).value(0).value(0),
            QStringLiteral("kept"));
        // The added tables can be used at once, and the old draw still counts: 2026150 makes
        // 2026151 the next issue.
        EXPECT_TRUE(SavedBets::save(wheelBet(2026151, 1)));
        EXPECT_EQ(SavedBets::nextIssue(), 2026151);
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
