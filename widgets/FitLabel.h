#pragma once

#include <QLabel>

// A label that draws its text smaller when the space is too narrow for it, down to a
// readable minimum, instead of cutting it off.
class FitLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
