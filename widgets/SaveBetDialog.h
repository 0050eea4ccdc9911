#pragma once

#include "widgets/Dialogs.h"

class QWidget;

// The dialog of 保存方案: the bet's name, the first draw it is for and the 守号 count.
namespace SaveBetDialog {

// The largest draw number the dialog takes, and the most draws a bet is kept for.
inline constexpr int MaxIssue = 99'999'999;
inline constexpr int MaxDraws = 500;

// Fills request from the player's answers; false when cancelled. A draw number of 0 in
// request leaves the box for it empty, so that the player types it.
bool ask(QWidget *parent, SaveBetRequest &request);

} // namespace SaveBetDialog
