#pragma once

#include <QStringList>

#include <optional>

// The program's command line, the way a Linux user expects it.
namespace CommandLine {

// What the command line asks of a start.
struct Options
{
    // Ends the program as soon as its main window has been shown (hidden from --help;
    // for checks of an installed program and for start-up measurements).
    bool quitWhenShown = false;
};

// Answers -h/--help/--help-all and -v/--version on standard output before any window
// system is touched, so that they work in a terminal without a display. Returns the exit
// status when the program ends here; nothing for a start.
std::optional<int> answerInformation(int argc, char **argv);

// Reads the command line once the application object has taken out Qt's own options. A
// command line that cannot be used is named in one line on standard error and answered
// with nothing (the program ends with exit status 2).
std::optional<Options> read(const QStringList &arguments);

// The exit status of a start ended by read()'s answer of nothing.
constexpr int UsageStatus = 2;

} // namespace CommandLine

// Lives while the application object is being created: when no display can be opened,
// Qt would end the process with its own report and an abort; instead the program ends
// with one line on standard error and exit status NoDisplayStatus. The window system's
// warnings meanwhile are held back and passed on once the display is open.
class DisplayGuard
{
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;

    static constexpr int NoDisplayStatus = 1;
};
