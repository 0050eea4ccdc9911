/*
 * Asks for a bet's title, first draw number and draw count in one modal form filled from the
 * request. The draw number is parsed when OK is pressed, and only a valid one closes the dialog
 * with acceptance. The request is written after that, so cancelling leaves it as it was.
 */
#include "widgets/SaveBetDialog.h"

#include "widgets/LotteryApplication.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace SaveBetDialog {

namespace {

// Long enough for any title the program makes, short enough for the list of saved bets.
constexpr int MaxTitleLength = 80;

} // namespace

bool ask(QWidget *parent, SaveBetRequest &request)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgSaveBet"));
    dialog.setWindowTitle(QStringLiteral("保存方案"));
    auto *form = new QFormLayout(&dialog);
    auto *title = new QLineEdit(request.title, &dialog);
    title->setObjectName(QStringLiteral("edtBetTitle"));
    title->setMaxLength(MaxTitleLength);
    title->setMinimumWidth(360);
    form->addRow(QStringLiteral("方案名称:"), title);
    // A line rather than a spin box: a draw number is typed whole, and may be unknown yet.
    auto *issue = new QLineEdit(request.issue > 0 ? QString::number(request.issue) : QString(), &dialog);
    issue->setObjectName(QStringLiteral("edtBetIssue"));
    issue->setPlaceholderText(QStringLiteral("如 2026150"));
    // Eight characters match the eight digits of MaxIssue.
    issue->setMaxLength(8);
    form->addRow(QStringLiteral("投注期号:"), issue);
    auto *draws = new QSpinBox(&dialog);
    draws->setObjectName(QStringLiteral("sbBetDraws"));
    draws->setRange(1, MaxDraws);
    // A count outside the range is pulled to its nearer end: 0 becomes 1, and 600 becomes 500.
    draws->setValue(qBound(1, request.draws, MaxDraws));
    draws->setSuffix(QStringLiteral(" 期"));
    form->addRow(QStringLiteral("守号期数:"), draws);
    auto *hint = new QLabel(QStringLiteral("方案连同它的每一注号码一起保存；这些期开奖号码存入后自动核对。"), &dialog);
    hint->setWordWrap(true);
    form->addRow(hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    // Declared outside the handler so that the value checked there is the one stored after exec().
    qint64 number = 0;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, Guarded([&] {
        bool ok = false;
        // An empty or non-numeric box leaves ok false, so a bet is never accepted without a draw
        // number, even when the request came with 0.
        number = issue->text().trimmed().toLongLong(&ok);
        if (!ok || number < 1 || number > MaxIssue) {
            QMessageBox::information(
                &dialog, QStringLiteral("提示"), QStringLiteral("请填写投注的期号：1 到 8 位数字，如 2026150。"));
            return;
        }
        dialog.accept();
    }));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // simplified() trims the ends and joins inner runs of spaces; a title left blank keeps the one
    // the request came with.
    const QString typed = title->text().simplified();
    if (!typed.isEmpty())
        request.title = typed;
    request.issue = number;
    request.draws = draws->value();
    return true;
}

} // namespace SaveBetDialog
