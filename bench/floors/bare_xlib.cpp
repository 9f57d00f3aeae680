// The cheapest window X can show: a bare Xlib window with the program's caption, place and size,
// which paints itself once on its first Expose and then only waits. No toolkit start-up can beat
// it, so it is the lower bound for the program's start-up.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bare_xlib: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);

    // No background: the server then paints nothing at map time, so the first damage the watcher
    // sees is this program's own drawing, as it is for the toolkits.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 416, 232, 555, 477, 0,
        CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);

    char title[] = "Quorvel IDE v1.0";
    char instance[] = "bare_xlib";
    char className[] = "Bare_xlib";
    XClassHint classHint{instance, className};
    XStoreName(display, window, title);
    XSetClassHint(display, window, &classHint);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);

    XMapWindow(display, window);

    bool painted = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && !painted) {
            const GC gc = DefaultGC(display, screen);
            XSetForeground(display, gc, WhitePixel(display, screen));
            XFillRectangle(display, window, gc, 0, 0, 555, 477);
            XFlush(display);
            painted = true;
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
