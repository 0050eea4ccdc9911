/*
 * Builds a separate window around one text box filled from a resource compiled into the program.
 * The text is loaded once, in the constructor, and showing the window again does not reload it. A
 * show passes through setVisible() to QWidget, whose show event then centres the window the first
 * time and resets caret and scroll position through FormShow().
 */
#include "app/ufrmAboutMatrix.h"

#include "widgets/Look.h"

#include "widgets/WindowPlacement.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString helpText()
{
    QFile file(QStringLiteral(":/resources/help.txt"));
    // If the resource cannot be opened the window still works, with an empty box.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TfrmAboutMatrix::TfrmAboutMatrix(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAboutMatrix"));
    setWindowTitle(QStringLiteral("什么是旋转矩阵?"));
    // A help window never keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(Look::tahoma(16));

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    edt1 = new QTextEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setFont(Look::tahoma(19));
    QPalette textPalette = edt1->palette();
    // Set for each group, so that a desktop theme's colours, such as light text, do not come
    // through on the white base when the window is inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        textPalette.setColor(group, QPalette::Base, Qt::white);
        textPalette.setColor(group, QPalette::Text, Qt::black);
    }
    edt1->setPalette(textPalette);
    edt1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edt1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edt1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaks even inside a word too long for the line: with the horizontal scroll bar off, the
    // overhang would be hard to reach.
    edt1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab types a tab character here instead of moving the focus.
    edt1->setTabChangesFocus(false);
    edt1->setAcceptRichText(false);
    edt1->setReadOnly(false);
    edt1->setPlainText(helpText());
    edt1->document()->setModified(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(edt1);

    resize(884, 662);
}

void TfrmAboutMatrix::setVisible(bool visible)
{
    // A true result means the request has been dealt with, so QWidget's own handling is skipped.
    if (WindowPlacement::bringForwardIfShown(this, visible))
        return;
    QWidget::setVisible(visible);
    if (visible)
        WindowPlacement::activate(this);
}

void TfrmAboutMatrix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar, not shown by the program
    // Centred only once; later shows leave the position alone.
    if (!m_placed) {
        WindowPlacement::centreOnDesktop(this);
        m_placed = true;
    }
    FormShow();
}

void TfrmAboutMatrix::FormShow()
{
    QTextCursor cursor = edt1->textCursor();
    // Moving without KeepAnchor also drops any selection. textCursor() returned a copy, so the
    // change takes effect only through setTextCursor().
    cursor.movePosition(QTextCursor::Start);
    edt1->setTextCursor(cursor);
    // Comes after setTextCursor(), which may scroll just far enough to show the caret.
    edt1->verticalScrollBar()->setValue(0); // the text's top, margin included
    edt1->setFocus(Qt::OtherFocusReason);
}
