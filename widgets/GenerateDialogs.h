#pragma once

#include "widgets/Dialogs.h"

class QWidget;
class WheelGenerateJob;

// The two dialogs of "生成公式": the figures to generate for, and the progress of the search.
namespace GenerateDialogs {

bool askParameters(QWidget *parent, GenerateRequest &request);
// A progress dialog showing the best size so far; its cancel button stops the search
// (the best formula found until then is kept). Returns when the job has finished.
void followWithProgress(QWidget *parent, WheelGenerateJob &job);

} // namespace GenerateDialogs
