/*
 * Carries a formula search through its two modal steps, each in a nested event loop, so a call
 * returns only when its step is over. The first fills a form from the request, checks the figures
 * together on OK and writes them back only after acceptance. The second mirrors the job's progress
 * signals in a dialog and passes a press of the cancel button on to the job, but what ends its
 * wait is the job's finished signal, not the dialog.
 */
#include "widgets/GenerateDialogs.h"

#include "logic/WheelCheckText.h"
#include "wheel/Game.h"
#include "wheel/Generator.h"
#include "widgets/LotteryApplication.h"
#include "widgets/WheelGenerateJob.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace GenerateDialogs {

bool askParameters(QWidget *parent, GenerateRequest &request)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgGenerateMath"));
    dialog.setWindowTitle(QStringLiteral("生成旋转矩阵公式"));
    auto *form = new QFormLayout(&dialog);
    const auto spin = [&](const QString &label, int min, int max, int value, const QString &suffix = {}) {
        auto *box = new QSpinBox(&dialog);
        // The range comes first: a new spin box spans 0 to 99, so a budget of 600 seconds set
        // before it would be cut to 99.
        box->setRange(min, max);
        box->setValue(value);
        box->setSuffix(suffix);
        form->addRow(label, box);
        return box;
    };
    QSpinBox *xuan = spin(QStringLiteral("选:"), game::TicketSize, game::MaxRed, request.xuan);
    QSpinBox *zhong = spin(QStringLiteral("中:"), 1, game::TicketSize, request.zhong);
    QSpinBox *bao = spin(QStringLiteral("保:"), 1, game::TicketSize, request.bao);
    QSpinBox *seconds = spin(QStringLiteral("最长计算时间:"), 1, 3600, request.seconds, QStringLiteral(" 秒"));
    auto *hint = new QLabel(QStringLiteral("在限定时间内寻找注数尽量少、且保证成立的公式。"), &dialog);
    hint->setWordWrap(true);
    form->addRow(hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("生成"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, Guarded([&] {
        // Each box limits only its own figure; the combination is checked here, and a problem
        // keeps the dialog open with the entries intact.
        const QString problem = WheelCheckText::figuresProblem(xuan->value(), zhong->value(), bao->value());
        if (!problem.isEmpty()) {
            QMessageBox::information(&dialog, QStringLiteral("提示"), problem);
            return;
        }
        dialog.accept();
    }));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The values follow the order of GenerateRequest's fields; all are int, so reordering the
    // fields would swap figures without an error.
    request = {xuan->value(), zhong->value(), bao->value(), seconds->value()};
    return true;
}

void followWithProgress(QWidget *parent, WheelGenerateJob &job)
{
    const auto &o = job.request();
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("dlgGenerateProgress"));
    progress.setWindowTitle(QStringLiteral("生成旋转矩阵公式"));
    progress.setLabelText(QStringLiteral("选%1 中%2保%3：正在寻找……").arg(o.xuan).arg(o.zhong).arg(o.bao));
    progress.setCancelButtonText(QStringLiteral("停止"));
    // One step is a tenth of a second: a 10 second budget gives 0 to 100, and 3.27 seconds elapsed
    // shows as 32.
    progress.setRange(0, int(o.seconds * 10));
    progress.setMinimumDuration(0);
    // The bar measures time, not completion; with these on, reaching the maximum would reset and
    // hide the dialog while the job still runs.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::WindowModal);

    QEventLoop loop;
    QObject::connect(&job, &WheelGenerateJob::progress, &progress, [&](int best, int working, double elapsed) {
        progress.setValue(qMin(progress.maximum(), int(elapsed * 10)));
        const QString figures = QStringLiteral("选%1 中%2保%3：").arg(o.xuan).arg(o.zhong).arg(o.bao);
        // a later search stage may work on more tickets than the best so far; only a
        // smaller working size is worth showing
        if (best <= 0)
            progress.setLabelText(figures + QStringLiteral("正在寻找第一个公式……"));
        else if (working > 0 && working < best)
            progress.setLabelText(figures + QStringLiteral("目前最好 %1 注，正在尝试 %2 注").arg(best).arg(working));
        else
            progress.setLabelText(figures + QStringLiteral("目前最好 %1 注，正在寻找更少注数的公式").arg(best));
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &job, [&] {
        progress.setLabelText(QStringLiteral("正在停止……"));
        job.cancel();
    });
    QObject::connect(&job, &WheelGenerateJob::finished, &loop, &QEventLoop::quit);
    progress.show();
    // A finished signal sent before the connection above is missed, and the loop would then have
    // nothing to end it.
    if (!job.isFinished())
        loop.exec();
}

} // namespace GenerateDialogs
