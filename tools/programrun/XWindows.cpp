/*
 * Answers questions about an X display over a connection opened and closed within each call,
 * searching the window tree from the root down.
 */
#include "tools/programrun/XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace programrun {
namespace {

// A viewable window below `w` whose name is `name`, or 0.
Window FindViewable(Display* d, Window w, const std::string& name) {
    char* got = nullptr;
    if (XFetchName(d, w, &got) && got) {
        const bool same = name == got;
        XFree(got);
        XWindowAttributes a{};
        // IsViewable also requires every ancestor to be mapped, so a mapped window inside a hidden
        // parent does not count; the search then goes on below it.
        if (same && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // Depth first, stopping at the first match; window managers often put program windows inside
    // frames, so the root's direct children are not enough.
    for (unsigned i = 0; i < count && !found; ++i) found = FindViewable(d, children[i], name);
    if (children) XFree(children);
    return found;
}

}  // namespace

bool DisplayAnswers(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

bool HasViewableWindow(const std::string& display, const std::string& name) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const bool found = FindViewable(d, DefaultRootWindow(d), name) != 0;
    XCloseDisplay(d);
    return found;
}

}  // namespace programrun
