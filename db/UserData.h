#pragma once

#include <QString>

// The player's own formula database in the installed layout: on the first start it is a
// copy of the shipped one; from then on it is the player's, and nothing here touches it.
namespace UserData {

struct Outcome
{
    enum Kind {
        Present, // the player's database was there already, or the layout is portable
        Copied, // the shipped database was copied to the player's place
        Failed, // nothing was copied; message says where and why
    };
    Kind kind = Present;
    QString message; // for Failed: the player's path and the reason, in one text
};

// Copies shipped to target unless target exists. The copy is written under a temporary
// name beside target, flushed to disk and then renamed to target without replacing
// anything, so target is either absent or a whole copy; a temporary file is removed
// again on failure. A target that exists is never opened, checked or replaced, whatever
// it holds. Missing folders of target are created. Throws nothing.
Outcome provideDatabase(const QString &shipped, const QString &target);

// For the program's start: in the installed layout, provideDatabase() from the shipped
// database to the per-user one (AppPaths); in the portable layout Present at once.
Outcome prepareUserDatabase();

} // namespace UserData
