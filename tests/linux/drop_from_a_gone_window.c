/* Starts a drag-and-drop over another program's window on behalf of a window that is
 * gone, as a program that crashed mid-drag leaves it: the target's answer to the drag
 * source is a request about a window that no longer exists, which the X server refuses.
 *
 *   drop_from_a_gone_window WINDOW_ID
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void send_xdnd(Display *display, Window target, const char *type, Window source) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)source;
    event.xclient.data.l[1] = 5L << 24; /* protocol version 5, no type list */
    XSendEvent(display, target, False, NoEventMask, &event);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: drop_from_a_gone_window WINDOW_ID\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "drop_from_a_gone_window: cannot open the display\n");
        return 1;
    }
    Window target = (Window)strtoul(argv[1], NULL, 0);
    Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, source);
    send_xdnd(display, target, "XdndEnter", source);
    send_xdnd(display, target, "XdndPosition", source);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
