#pragma once

#include <QIcon>
#include <QList>

// The program's picture lists, from the SVG files under resources/icons.
namespace Icons {

// imglstButton, 32 x 32: 0 compute, 1 print, 2 export, 3 draw check.
const QList<QIcon> &buttonList();
// imglstPM, 24 x 24: 0 add, 1 change, 2 delete, 3 clear, 4 cancel, 5 check, 6 generate.
const QList<QIcon> &popupList();

} // namespace Icons
