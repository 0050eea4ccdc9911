#pragma once

class QWidget;

// Keeps a window's handlers from running inside one another while one of them runs a
// long loop that lets the window repaint (yield()). While a Scope guards a window:
// - the player's input (mouse, keys, wheel, context menus, shortcuts) to the window and
//   to the non-modal windows it owns is dropped; modal boxes stay usable, so a message
//   shown meanwhile can be closed;
// - a handler that an event processed inside yield() would start through RunHandler or
//   Guarded does not run (a queued click, a timer), whichever window it belongs to: the
//   loop's work is half done then. The running handler, and handlers called directly
//   outside yield(), run as always.
// For the GUI thread only.
namespace BusyGuard {

// Marks window busy for the scope's lifetime; scopes nest, also for the same window.
class Scope
{
public:
    explicit Scope(const QWidget *window);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const QWidget *m_window;
};

// True while a Scope guards window, or a window that owns window when window is not modal.
bool isBusy(const QWidget *window);

// Lets the windows repaint in the middle of a long loop: processes the pending events,
// under the rules above.
void yield();

// True while yield() processes events; RunHandler refuses to start a handler then.
bool isYielding();

} // namespace BusyGuard
