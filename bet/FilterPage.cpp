/*
 * Builds a form of draw conditions (ranges, zone counts, number lists) and converts between its
 * widgets and a Conditions::ConditionSet. conditions() reads the form into a set and
 * setConditions() writes one back. Both skip number boxes whose condition is off, so a check box
 * decides whether its numbers count. Typed number lists go through numbersIn(), which
 * inputProblem() uses to get a message for the user and conditions() uses without one, so a caller
 * should ask inputProblem() first. An edit to a condition widget emits changed(), while
 * setConditions() keeps that signal quiet.
 */
#include "bet/FilterPage.h"

#include "logic/NumberText.h"
#include "wheel/Game.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sets the range before the value, because a spin box clamps a value to its current range: with
// Qt's default of 0 to 99, a start of 130 would become 99. The parent owns the box.
QSpinBox *spin(const QString &name, int low, int high, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

// Creates the widgets as children of the page, which therefore deletes them. Just the condition
// widgets are wired to changed(); choosing a saved set, typing its name or pressing a button does
// not emit it. The object names are fixed strings, independent of the visible labels.
FilterPage::FilterPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsFilter"));
    auto *layout = new QVBoxLayout(this);
    auto *sets = new QHBoxLayout;
    sets->addWidget(new QLabel(QStringLiteral("条件方案："), this));
    cbConditionSet = new QComboBox(this);
    cbConditionSet->setObjectName(QStringLiteral("cbConditionSet"));
    cbConditionSet->setMinimumContentsLength(12);
    cbConditionSet->setToolTip(QStringLiteral("选一个保存过的条件方案，把它的条件填到下面"));
    sets->addWidget(cbConditionSet);
    sets->addSpacing(12);
    sets->addWidget(new QLabel(QStringLiteral("名称"), this));
    edtConditionSetName = new QLineEdit(this);
    edtConditionSetName->setObjectName(QStringLiteral("edtConditionSetName"));
    edtConditionSetName->setMaxLength(40);
    edtConditionSetName->setPlaceholderText(QStringLiteral("如 常用四条件"));
    sets->addWidget(edtConditionSetName);
    btnSaveConditions = new QPushButton(QStringLiteral("保存方案"), this);
    btnSaveConditions->setObjectName(QStringLiteral("btnSaveConditions"));
    btnSaveConditions->setToolTip(QStringLiteral("把下面勾选的条件按这个名称存入数据库；同名的方案被替换"));
    sets->addWidget(btnSaveConditions);
    btnDeleteConditions = new QPushButton(QStringLiteral("删除方案"), this);
    btnDeleteConditions->setObjectName(QStringLiteral("btnDeleteConditions"));
    sets->addWidget(btnDeleteConditions);
    sets->addStretch(1);
    layout->addLayout(sets);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // Adds one condition as a grid row and advances row, so the order of the calls is the order on
    // screen. The key forms the object names: "Sum" gives chkSum, sbSumLow and sbSumHigh. low and
    // high limit both boxes; from and to are their starting values.
    const auto addRange = [&](RangeRow &r, const char *key, const QString &label, const QString &definition, int low,
                              int high, int from, int to) {
        const QString name = QString::fromLatin1(key);
        r.check = new QCheckBox(label, this);
        r.check->setObjectName(QStringLiteral("chk") + name);
        r.low = spin(QStringLiteral("sb%1Low").arg(name), low, high, from, this);
        r.high = spin(QStringLiteral("sb%1High").arg(name), low, high, to, this);
        grid->addWidget(r.check, row, 0);
        grid->addWidget(r.low, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2);
        grid->addWidget(r.high, row, 3);
        auto *note = new QLabel(definition, this);
        note->setStyleSheet(QStringLiteral("color: #555;"));
        grid->addWidget(note, row, 4);
        ++row;
        // These slots run long after the constructor has returned, so they capture this alone and
        // not the local row, which addRange holds by reference.
        for (QSpinBox *box : {r.low, r.high})
            connect(box, &QSpinBox::valueChanged, this, [this] { Q_EMIT changed(); });
        connect(r.check, &QCheckBox::toggled, this, [this] { Q_EMIT changed(); });
    };
    // The limits are the extremes of six different numbers from 1 to 33: 1+2+3+4+5+6 = 21 and
    // 28+29+30+31+32+33 = 183.
    addRange(sum, "Sum", QStringLiteral("和值"), QStringLiteral("6 个红球相加"), 21, 183, 70, 130);
    addRange(odd, "Odd", QStringLiteral("奇偶比"), QStringLiteral("奇数的个数"), 0, 6, 2, 4);
    addRange(big, "Big", QStringLiteral("大小比"), QStringLiteral("17–33（大号）的个数"), 0, 6, 2, 4);
    // Six different numbers are at least 5 apart from lowest to highest (01 to 06) and at most 33
    // - 1 = 32.
    addRange(span, "Span", QStringLiteral("跨度"), QStringLiteral("最大号减最小号"), 5, 32, 15, 32);
    // Six numbers form 15 pairs, so at most 15 different gaps and a value of 15 - 5 = 10. 01 to 06
    // have just the gaps 1 to 5, which gives 0.
    addRange(ac, "Ac", QStringLiteral("AC值"), QStringLiteral("15 对号码的不同正差值个数减 5"), 0, 10, 4, 10);
    addRange(repeats, "Repeats", QStringLiteral("重号"), QStringLiteral("与上一期开奖相同的个数"), 0, 6, 0, 2);
    addRange(tails, "Tails", QStringLiteral("尾数"), QStringLiteral("不同个位数字的个数"), 1, 6, 4, 6);
    addRange(primes, "Primes", QStringLiteral("质合"), QStringLiteral("质数的个数（1 不算质数）"), 0, 6, 1, 3);

    chkZones = new QCheckBox(QStringLiteral("区间比"), this);
    chkZones->setObjectName(QStringLiteral("chkZones"));
    grid->addWidget(chkZones, row, 0);
    auto *zoneRow = new QHBoxLayout;
    const char *zoneNames[] = {"一区 1–11", "二区 12–22", "三区 23–33"};
    for (int z = 0; z < 3; ++z) {
        // The three zones share one check box, so they are switched on or off together. Its
        // toggled signal is connected once, after this loop; connecting it in here would emit
        // changed() three times per click.
        zones[z].check = chkZones;
        zones[z].low = spin(QStringLiteral("sbZone%1Low").arg(z + 1), 0, 6, 1, this);
        zones[z].high = spin(QStringLiteral("sbZone%1High").arg(z + 1), 0, 6, 3, this);
        zoneRow->addWidget(new QLabel(QString::fromUtf8(zoneNames[z]), this));
        zoneRow->addWidget(zones[z].low);
        zoneRow->addWidget(new QLabel(QStringLiteral("至"), this));
        zoneRow->addWidget(zones[z].high);
        zoneRow->addSpacing(8);
        for (QSpinBox *box : {zones[z].low, zones[z].high})
            connect(box, &QSpinBox::valueChanged, this, [this] { Q_EMIT changed(); });
    }
    zoneRow->addStretch(1);
    // The check box already sits in column 0 of this row, so row advances only now, after the zone
    // boxes have taken columns 1 to 4.
    grid->addLayout(zoneRow, row++, 1, 1, 4);
    chkNoEmptyZone = new QCheckBox(QStringLiteral("三个区都有号码（1–11、12–22、23–33）"), this);
    chkNoEmptyZone->setObjectName(QStringLiteral("chkNoEmptyZone"));
    grid->addWidget(chkNoEmptyZone, row++, 0, 1, 5);

    chkConsecutive = new QCheckBox(QStringLiteral("连号至多"), this);
    chkConsecutive->setObjectName(QStringLiteral("chkConsecutive"));
    // Six numbers in a row, such as 01 to 06, hold five neighbouring pairs, hence the upper limit
    // of 5.
    sbConsecutive = spin(QStringLiteral("sbConsecutive"), 0, 5, 1, this);
    grid->addWidget(chkConsecutive, row, 0);
    grid->addWidget(sbConsecutive, row, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("对（相邻号码的对数，01 02 03 算 2 对；0 为不要连号）"), this), row++, 2, 1, 3);

    // Takes the two member pointers by reference, because it creates the widgets and has to store
    // them in the page. The text is not checked while it is typed; each keystroke just emits
    // changed(), and inputProblem() judges the entry when asked.
    const auto addNumbers
        = [&](QCheckBox *&check, QLineEdit *&edit, const char *key, const QString &label, const QString &definition) {
              const QString name = QString::fromLatin1(key);
              check = new QCheckBox(label, this);
              check->setObjectName(QStringLiteral("chk") + name);
              edit = new QLineEdit(this);
              edit->setObjectName(QStringLiteral("edt") + name);
              edit->setPlaceholderText(QStringLiteral("如 03 17 28"));
              edit->setMaxLength(200);
              grid->addWidget(check, row, 0);
              grid->addWidget(edit, row, 1, 1, 3);
              grid->addWidget(new QLabel(definition, this), row++, 4);
              connect(check, &QCheckBox::toggled, this, [this] { Q_EMIT changed(); });
              connect(edit, &QLineEdit::textChanged, this, [this] { Q_EMIT changed(); });
          };
    addNumbers(chkExcluded, edtExcluded, "Excluded", QStringLiteral("杀号"), QStringLiteral("每注都不含这些号码"));
    addNumbers(chkRequired, edtRequired, "Required", QStringLiteral("必含"), QStringLiteral("每注至少含其中一个"));
    grid->setColumnStretch(4, 1);
    for (QCheckBox *box : {chkZones, chkNoEmptyZone, chkConsecutive})
        connect(box, &QCheckBox::toggled, this, [this] { Q_EMIT changed(); });
    connect(sbConsecutive, &QSpinBox::valueChanged, this, [this] { Q_EMIT changed(); });

    auto *buttons = new QHBoxLayout;
    // Holds the address of each member pointer, so that the loop below can store the new button in
    // the page. The order of the entries is the order from left to right.
    const struct
    {
        QPushButton **button;
        const char *name;
        QString text;
        QString tip;
    } made[] = {
        {&btnApplyFilter, "btnApplyFilter", QStringLiteral("按条件缩水"),
            QStringLiteral("只留下符合条件的注，并算出保证还剩多少")},
        {&btnKeepGuarantee, "btnKeepGuarantee", QStringLiteral("保留全部保证"),
            QStringLiteral("调换所选红球在公式中的位置，使尽量多的注符合条件，而公式的保证一点不丢")},
        {&btnConditionalWheel, "btnConditionalWheel", QStringLiteral("条件旋转矩阵"),
            QStringLiteral("生成只含符合条件的注、对符合条件的开奖保证中几保几的最小组合")},
        {&btnClearFilter, "btnClearFilter", QStringLiteral("不缩水"), QStringLiteral("恢复缩水前的全部注")},
        {&btnLostSets, "btnLostSets", QStringLiteral("失去保证的组合"),
            QStringLiteral("列出缩水后不再有保证的开奖组合")},
    };
    for (const auto &b : made) {
        *b.button = new QPushButton(b.text, this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setToolTip(b.tip);
        buttons->addWidget(*b.button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    lblFilterResult = new QLabel(this);
    lblFilterResult->setObjectName(QStringLiteral("lblFilterResult"));
    lblFilterResult->setWordWrap(true);
    lblFilterResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblFilterResult);
    layout->addStretch(1);
}

// Returns the numbers sorted and without duplicates: "17, 3、03" gives 3 and 17. One bad word, such
// as 34 or "x", discards the whole list. An empty result can thus mean blank text or a bad entry,
// and only problem tells them apart. It is written on failure and left untouched otherwise, so it
// must be empty when passed in.
QList<int> FilterPage::numbersIn(const QString &text, QString *problem)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,，、;；]+"));
    QList<int> numbers;
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (!ok || n < 1 || n > game::MaxRed) {
            if (problem)
                *problem = QStringLiteral("“%1”不是 1 到 33 的红球号码").arg(word.left(20));
            return {};
        }
        if (!numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Returns the first problem found, or an empty string. A list whose box is not ticked is not
// looked at, so bad text there does no harm. A ticked but blank 杀号 passes, whereas 必含 needs at
// least one number.
QString FilterPage::inputProblem() const
{
    QString problem;
    if (chkExcluded->isChecked())
        numbersIn(edtExcluded->text(), &problem);
    // The order of the tests matters. numbersIn() may fill problem, so it is tested again
    // afterwards: "40" keeps the message about the bad number, and only blank text gets the
    // general one below.
    if (problem.isEmpty() && chkRequired->isChecked() && numbersIn(edtRequired->text(), &problem).isEmpty()
        && problem.isEmpty())
        problem = QStringLiteral("必含：请填上至少一个号码");
    return problem;
}

// Conditions that are not ticked stay unset in the result. A bad number list is not reported here
// but becomes an empty list.
Conditions::ConditionSet FilterPage::conditions() const
{
    Conditions::ConditionSet set;
    // Pairs each row with the member it fills, so one loop serves the eight ranges. A further
    // range condition needs an entry here and in the matching table of setConditions(), or it
    // would be lost when read or when loaded.
    const struct
    {
        const RangeRow &row;
        std::optional<Conditions::Range> Conditions::ConditionSet::*field;
    } ranges[] = {
        {sum, &Conditions::ConditionSet::sum},
        {odd, &Conditions::ConditionSet::odd},
        {big, &Conditions::ConditionSet::big},
        {span, &Conditions::ConditionSet::span},
        {ac, &Conditions::ConditionSet::ac},
        {repeats, &Conditions::ConditionSet::repeats},
        {tails, &Conditions::ConditionSet::tails},
        {primes, &Conditions::ConditionSet::primes},
    };
    for (const auto &r : ranges)
        if (r.row.check->isChecked())
            set.*r.field = Conditions::Range {r.row.low->value(), r.row.high->value()};
    if (chkZones->isChecked()) {
        std::array<Conditions::Range, 3> z {};
        for (int i = 0; i < 3; ++i)
            z[std::size_t(i)] = {zones[i].low->value(), zones[i].high->value()};
        set.zones = z;
    }
    set.noEmptyZone = chkNoEmptyZone->isChecked();
    if (chkConsecutive->isChecked())
        set.maxConsecutivePairs = sbConsecutive->value();
    if (chkExcluded->isChecked())
        set.excluded = numbersIn(edtExcluded->text(), nullptr);
    if (chkRequired->isChecked())
        set.required = numbersIn(edtRequired->text(), nullptr);
    // The last draw has no widget in this form. It comes from m_lastDraw, and setConditions() does
    // not change it, so loading a saved set keeps the page's current draw.
    set.lastDraw = m_lastDraw;
    return set;
}

// Emits no changed(), so a caller that depends on the new conditions has to act on them itself.
void FilterPage::setConditions(const Conditions::ConditionSet &set)
{
    // Blocks the page's own signals, not those of its children: their slots still run, but the
    // changed() they emit is dropped. Without this, listeners would be called again and again with
    // a half-filled form. The blocker restores the earlier state on return.
    const QSignalBlocker quiet(this);
    const struct
    {
        RangeRow &row;
        const std::optional<Conditions::Range> &range;
    } ranges[] = {
        {sum, set.sum},
        {odd, set.odd},
        {big, set.big},
        {span, set.span},
        {ac, set.ac},
        {repeats, set.repeats},
        {tails, set.tails},
        {primes, set.primes},
    };
    for (const auto &r : ranges) {
        r.row.check->setChecked(r.range.has_value());
        // With no range in the set, the boxes keep their numbers, ready for when the condition is
        // ticked again. A value outside a box's limits is clamped, so a sum starting at 10 would
        // show as 21.
        if (r.range) {
            r.row.low->setValue(r.range->low);
            r.row.high->setValue(r.range->high);
        }
    }
    chkZones->setChecked(set.zones.has_value());
    if (set.zones)
        for (int i = 0; i < 3; ++i) {
            zones[i].low->setValue((*set.zones)[std::size_t(i)].low);
            zones[i].high->setValue((*set.zones)[std::size_t(i)].high);
        }
    chkNoEmptyZone->setChecked(set.noEmptyZone);
    chkConsecutive->setChecked(set.maxConsecutivePairs.has_value());
    if (set.maxConsecutivePairs)
        sbConsecutive->setValue(*set.maxConsecutivePairs);
    // The set has no separate flag for the two lists, so an empty one means off. A 杀号 that was
    // ticked but blank therefore comes back unticked.
    chkExcluded->setChecked(!set.excluded.isEmpty());
    edtExcluded->setText(NumberText::listed(set.excluded));
    chkRequired->setChecked(!set.required.isEmpty());
    edtRequired->setText(NumberText::listed(set.required));
}
