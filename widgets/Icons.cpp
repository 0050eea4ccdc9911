#include "widgets/Icons.h"

#include <initializer_list>

namespace Icons {
namespace {

// The pictures are SVG files in the program's resources; the icon engine draws them
// sharp at any size.
QList<QIcon> load(std::initializer_list<const char *> names)
{
    QList<QIcon> icons;
    for (const char *name : names)
        icons << QIcon(QStringLiteral(":/resources/icons/%1.svg").arg(QLatin1String(name)));
    return icons;
}

} // namespace

const QList<QIcon> &buttonList()
{
    static const QList<QIcon> list = load({"compute", "print", "export", "drawcheck"});
    return list;
}

const QList<QIcon> &popupList()
{
    static const QList<QIcon> list = load({"add", "change", "delete", "clear", "cancel", "check", "generate"});
    return list;
}

} // namespace Icons
