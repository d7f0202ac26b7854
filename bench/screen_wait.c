/*
 * Watches pixels of the X screen and says when they show given colours, for
 * timing what a program draws from outside it.
 *
 *   screen_wait TIMEOUT_MS STAGE...
 *
 * A STAGE is one or more points "x,y,r,g,b" joined by "/"; it is reached when
 * every point shows its colour within 12 per channel. Stages are awaited in
 * order; for each one a line "stage N MS" is printed (and flushed) as soon as
 * it is reached, MS being the wall clock in milliseconds since the epoch.
 * The screen is looked at every millisecond. Exits 0 when all stages were
 * reached, 1 on timeout, 2 on bad arguments or no display.
 *
 *   cc -O2 -o screen_wait screen_wait.c -lX11
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define TOLERANCE 12
#define MAX_POINTS 16

struct point {
    int x, y, r, g, b;
};

static long long now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static int parse_stage(const char *text, struct point *points) {
    int count = 0;
    const char *p = text;
    while (*p) {
        if (count == MAX_POINTS) return -1;
        struct point *pt = &points[count];
        int used = 0;
        if (sscanf(p, "%d,%d,%d,%d,%d%n", &pt->x, &pt->y, &pt->r, &pt->g, &pt->b, &used) != 5) return -1;
        count++;
        p += used;
        if (*p == '/')
            p++;
        else if (*p != '\0')
            return -1;
    }
    return count;
}

/* the lowest set bit's position, for turning a visual's mask into a shift */
static int shift_of(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

static int shows(Display *display, Window root, const Visual *visual, const struct point *pt) {
    XImage *image = XGetImage(display, root, pt->x, pt->y, 1, 1, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    int r = (int)((pixel & visual->red_mask) >> shift_of(visual->red_mask));
    int g = (int)((pixel & visual->green_mask) >> shift_of(visual->green_mask));
    int b = (int)((pixel & visual->blue_mask) >> shift_of(visual->blue_mask));
    return abs(r - pt->r) <= TOLERANCE && abs(g - pt->g) <= TOLERANCE && abs(b - pt->b) <= TOLERANCE;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: screen_wait TIMEOUT_MS STAGE...   (STAGE: x,y,r,g,b[/x,y,r,g,b...])\n");
        return 2;
    }
    long long deadline = now_ms() + atoll(argv[1]);
    Display *display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "screen_wait: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    const Visual *visual = DefaultVisual(display, DefaultScreen(display));
    struct timespec nap = {0, 1000000};

    for (int stage = 2; stage < argc; stage++) {
        struct point points[MAX_POINTS];
        int count = parse_stage(argv[stage], points);
        if (count <= 0) {
            fprintf(stderr, "screen_wait: bad stage \"%s\"\n", argv[stage]);
            return 2;
        }
        for (;;) {
            int all = 1;
            for (int i = 0; i < count && all; i++) all = shows(display, root, visual, &points[i]);
            if (all) break;
            if (now_ms() > deadline) {
                fprintf(stderr, "screen_wait: stage %d not reached in time\n", stage - 1);
                return 1;
            }
            nanosleep(&nap, NULL);
        }
        printf("stage %d %lld\n", stage - 1, now_ms());
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
