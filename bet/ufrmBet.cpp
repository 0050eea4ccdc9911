#include "bet/ufrmBet.h"

#include "db/Errors.h"
#include "logic/BankerWheel.h"
#include "logic/ExportText.h"
#include "logic/NumberText.h"
#include "wheel/Game.h"
#include "widgets/BallPanel.h"
#include "widgets/Dialogs.h"
#include "widgets/Look.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmBet::TfrmBet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBet"));
    setWindowTitle(QStringLiteral("投注方案"));
    setModal(false);
    buildLayout();
    resize(WindowPlacement::fitScreen(this, QSize(760, sizeHint().height())));
    btnCleanBluesClick(); // every blue unchosen, its picture loaded
}

TfrmBet::~TfrmBet() = default;

void TfrmBet::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    lblComputation = new QLabel(this);
    lblComputation->setObjectName(QStringLiteral("lblComputation"));
    lblComputation->setWordWrap(true);
    lblComputation->setFont(Look::titleFont(lblComputation->font()));
    layout->addWidget(lblComputation);

    layout->addWidget(
        new QLabel(QStringLiteral("蓝球（单击选择，可选多个；每注号码配每个所选的蓝球各投一注）："), this));
    gpnlBlueBalls = new BallPanel(BallPanel::Colour::Blue, game::MaxBlue, {game::MaxBlue, 0, 0}, this);
    gpnlBlueBalls->setObjectName(QStringLiteral("gpnlBlueBalls"));
    connect(gpnlBlueBalls, &BallPanel::ballClicked, this, [this](int n) { RunHandler([&] { imgBlueClick(n); }); });
    imgBlue = gpnlBlueBalls->balls();
    btnAllBlues = new QPushButton(QStringLiteral("全包"), gpnlBlueBalls);
    btnAllBlues->setObjectName(QStringLiteral("btnAllBlues"));
    btnAllBlues->setToolTip(QStringLiteral("选择全部 16 个蓝球"));
    btnCleanBlues = new QPushButton(QStringLiteral("清空"), gpnlBlueBalls);
    btnCleanBlues->setObjectName(QStringLiteral("btnCleanBlues"));
    btnCleanBlues->setToolTip(QStringLiteral("清空所选的蓝球"));
    gpnlBlueBalls->grid()->setColumnMinimumWidth(game::MaxBlue, 8);
    gpnlBlueBalls->grid()->addWidget(btnAllBlues, 0, game::MaxBlue + 1);
    gpnlBlueBalls->grid()->addWidget(btnCleanBlues, 0, game::MaxBlue + 2);
    layout->addWidget(gpnlBlueBalls);

    layout->addWidget(new QLabel(
        QStringLiteral("胆码（单击所选红球中的 1 到 5 个定为胆码：每注都含胆码，其余红球作拖码全部组合）："), this));
    pnlBankers = new QWidget(this);
    pnlBankers->setObjectName(QStringLiteral("pnlBankers"));
    auto *bankerRow = new QHBoxLayout(pnlBankers);
    bankerRow->setContentsMargins(0, 0, 0, 0);
    bankerRow->addStretch(1);
    // A banker stands out as a red ball does.
    pnlBankers->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: white; font-weight: bold; }")
                                  .arg(Look::RedBall.name()));
    // A row of buttons' height kept, so that nothing moves when the buttons come and go.
    pnlBankers->setMinimumHeight(btnAllBlues->sizeHint().height());
    layout->addWidget(pnlBankers);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setFont(Look::titleFont(lblCount->font()));
    layout->addWidget(lblCount);

    tblWays = new QTableWidget(0, 4, this);
    tblWays->setObjectName(QStringLiteral("tblWays"));
    tblWays->setHorizontalHeaderLabels(
        {QStringLiteral("玩法"), QStringLiteral("注数"), QStringLiteral("金额"), QStringLiteral("保证")});
    tblWays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblWays->setSelectionMode(QAbstractItemView::NoSelection);
    tblWays->verticalHeader()->hide();
    tblWays->verticalHeader()->setDefaultSectionSize(24);
    tblWays->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblWays->horizontalHeader()->setStretchLastSection(true);
    tblWays->setFixedHeight(tblWays->horizontalHeader()->sizeHint().height() + 3 * 24 + 2 * tblWays->frameWidth());
    layout->addWidget(tblWays);

    auto *buttons = new QHBoxLayout;
    btnExportPlays = new QPushButton(QStringLiteral("导出投注号码"), this);
    btnExportPlays->setObjectName(QStringLiteral("btnExportPlays"));
    btnExportPlays->setToolTip(QStringLiteral("每行一注，形如 01 02 03 04 05 06+07，投注站和购彩软件都能读入"));
    btnCopyPlays = new QPushButton(QStringLiteral("复制投注号码"), this);
    btnCopyPlays->setObjectName(QStringLiteral("btnCopyPlays"));
    btnCopyPlays->setToolTip(btnExportPlays->toolTip());
    buttons->addWidget(btnExportPlays);
    buttons->addWidget(btnCopyPlays);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(btnAllBlues, &QPushButton::clicked, this, Guarded([this] { btnAllBluesClick(); }));
    connect(btnCleanBlues, &QPushButton::clicked, this, Guarded([this] { btnCleanBluesClick(); }));
    connect(btnExportPlays, &QPushButton::clicked, this, Guarded([this] { btnExportPlaysClick(); }));
    connect(btnCopyPlays, &QPushButton::clicked, this, Guarded([this] { btnCopyPlaysClick(); }));
}

void TfrmBet::openFor(const std::optional<Computation> &computation)
{
    m_computation = computation;
    if (m_computation) {
        const Formula &f = m_computation->formula;
        lblComputation->setText(
            QStringLiteral("%1（选%2 中%3保%4），共 %5 注；所选红球：%6")
                .arg(f.title, QString::number(f.xuan), QString::number(f.zhong), QString::number(f.bao),
                    QString::number(m_computation->tickets.size()), NumberText::listed(m_computation->chosen)));
    } else {
        lblComputation->setText(QStringLiteral("还没有计算结果：请先在主窗口选好公式和红球，按【开始计算】。"));
    }
    m_bankers.clear();
    showBankerButtons();
    updateBet();
    WindowPlacement::showForward(this);
}

void TfrmBet::showBankerButtons()
{
    auto *row = static_cast<QHBoxLayout *>(pnlBankers->layout());
    for (QPushButton *old : pnlBankers->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    if (!m_computation)
        return;
    int at = 0;
    for (int red : m_computation->chosen) {
        auto *button = new QPushButton(NumberText::twoDigits(red), pnlBankers);
        button->setObjectName(QStringLiteral("btnBanker") + NumberText::twoDigits(red));
        button->setCheckable(true);
        button->setFixedWidth(40);
        button->setToolTip(QStringLiteral("定为胆码，或取消"));
        // The button shows the banker set, which btnBankerClick alone changes.
        connect(button, &QPushButton::clicked, this, [this, red, button] {
            button->setChecked(m_bankers.contains(red));
            RunHandler([&] { btnBankerClick(red); });
        });
        row->insertWidget(at++, button);
    }
}

void TfrmBet::btnBankerClick(int number)
{
    if (!m_computation || !m_computation->chosen.contains(number))
        return;
    if (m_bankers.contains(number)) {
        m_bankers.removeOne(number);
    } else {
        if (m_bankers.size() >= game::TicketSize - 1) {
            ShowHint(QStringLiteral("胆码最多 5 个：每注 6 个红球中至少要留一个给拖码"));
            return;
        }
        m_bankers << number;
        std::sort(m_bankers.begin(), m_bankers.end());
    }
    if (auto *button
        = pnlBankers->findChild<QPushButton *>(QStringLiteral("btnBanker") + NumberText::twoDigits(number)))
        button->setChecked(m_bankers.contains(number));
    updateBet();
}

void TfrmBet::updateBet()
{
    const QList<int> blues = gpnlBlueBalls->chosen();
    m_bet = m_computation ? Bet::of(*m_computation, blues) : Bet();
    QString tickets = m_computation ? QStringLiteral("%1 注").arg(m_computation->tickets.size()) : QString();
    QString refusal;
    if (m_computation && !m_bankers.isEmpty()) {
        const BankerWheel::Made made = BankerWheel::full(m_computation->chosen, m_bankers);
        m_bet.tickets = made.tickets.value_or(QList<Ticket>());
        m_bet.bankers = m_bankers;
        tickets = QStringLiteral("胆拖 %1 注").arg(m_bet.tickets.size());
        refusal = made.reasonText(); // too few 拖码 beside the bankers: nothing to play
    }
    showWays();
    if (!m_computation)
        lblCount->setText(QStringLiteral("共计 0 注，金额 0 元"));
    else if (!refusal.isEmpty())
        lblCount->setText(refusal);
    else if (blues.isEmpty())
        lblCount->setText(QStringLiteral("%1红球号码，请选择蓝球").arg(tickets));
    else
        lblCount->setText(QStringLiteral("%1 × %2 个蓝球 = 共计 %3 注，金额 %4 元")
                              .arg(tickets)
                              .arg(blues.size())
                              .arg(m_bet.plays())
                              .arg(m_bet.price()));
}

void TfrmBet::showWays()
{
    const QList<BetCounts::Way> ways = m_computation
        ? BetCounts::ways(*m_computation, int(m_bet.blues.size()), int(m_bankers.size()))
        : QList<BetCounts::Way>();
    tblWays->setRowCount(int(ways.size()));
    for (int r = 0; r < ways.size(); ++r) {
        const BetCounts::Way &w = ways.at(r);
        const QStringList texts {w.name, QString::number(w.plays), QStringLiteral("%1 元").arg(w.price), w.guarantee};
        for (int c = 0; c < texts.size(); ++c)
            tblWays->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
}

void TfrmBet::imgBlueClick(int number)
{
    gpnlBlueBalls->toggle(number);
    updateBet();
}

void TfrmBet::btnAllBluesClick()
{
    QList<int> all;
    for (int n = 1; n <= game::MaxBlue; ++n)
        all << n;
    gpnlBlueBalls->setChosen(all);
    updateBet();
}

void TfrmBet::btnCleanBluesClick()
{
    gpnlBlueBalls->clear();
    updateBet();
}

QString TfrmBet::playsProblem() const
{
    if (!m_computation)
        return QStringLiteral("还没有计算结果：请先在主窗口选好公式和红球，按【开始计算】。");
    if (m_bet.blues.isEmpty())
        return QStringLiteral("请先选择蓝球：每注红球号码都要配上蓝球才能投注。");
    return QString();
}

void TfrmBet::btnExportPlaysClick()
{
    if (const QString problem = playsProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    const QString folder = Dialogs::handler().existingDirectory(QStringLiteral("选择保存路径"));
    if (folder.isEmpty())
        return;
    const QString fileName = ExportText::pathInFolder(folder,
        QStringLiteral("双色球投注[%1注]").arg(m_bet.plays())
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".txt"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = ExportText::writeFile(fileName, BetText::playFile(m_bet), &error);
    QApplication::restoreOverrideCursor();
    if (!written)
        throw FileError(error);
}

void TfrmBet::btnCopyPlaysClick()
{
    if (const QString problem = playsProblem(); !problem.isEmpty()) {
        ShowHint(problem);
        return;
    }
    QGuiApplication::clipboard()->setText(BetText::playLines(m_bet));
}
