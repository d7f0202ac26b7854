/*
 * The stand-in game on Linux (see testgame.h). Its record:
 *
 *   program=<argv[0]>
 *   arg=<argv[1]>            one line per argument, in order
 *   cwd=<getcwd()>
 *   fd=<n>                   one line per open descriptor above 2
 *   ---
 *
 * The descriptors show a test what the game inherited.
 *
 * With TESTGAME_GRAB_KEYBOARD=FILE it first takes the X keyboard grab, as a fullscreen
 * game does, and keeps it until it ends; FILE then holds "grabbed" (or why not). libX11
 * is loaded only then, so the game needs no X otherwise.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "testgame.h"

void testgame_report(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    fputs("testgame: ", stderr);
    vfprintf(stderr, format, ap);
    fputc('\n', stderr);
    va_end(ap);
}

char *testgame_env(const char *name) {
    const char *value = getenv(name);
    return value != NULL && *value != '\0' ? strdup(value) : NULL;
}

int testgame_append_record(const char *path, int argc, char **argv) {
    char *record = NULL;
    size_t size = 0;
    FILE *text = open_memstream(&record, &size);
    if (text == NULL) return 0;
    fprintf(text, "program=%s\n", argv[0]);
    for (int i = 1; i < argc; i++) fprintf(text, "arg=%s\n", argv[i]);
    char cwd[PATH_MAX];
    fprintf(text, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    DIR *fds = opendir("/proc/self/fd");
    if (fds != NULL) {
        struct dirent *entry;
        while ((entry = readdir(fds)) != NULL) {
            int fd = atoi(entry->d_name);
            if (fd > 2 && fd != dirfd(fds)) fprintf(text, "fd=%d\n", fd);
        }
        closedir(fds);
    }
    fprintf(text, "---\n");
    fclose(text);

    int file = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        testgame_report("cannot open log %s: %s", path, strerror(errno));
        free(record);
        return 0;
    }
    int ok = write(file, record, size) == (ssize_t)size && fsync(file) == 0;
    if (!ok) testgame_report("cannot write log %s: %s", path, strerror(errno));
    close(file);
    free(record);
    return ok;
}

int testgame_file_exists(const char *path) { return access(path, F_OK) == 0; }

unsigned long long testgame_now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000 + (unsigned long long)ts.tv_nsec / 1000000;
}

void testgame_sleep_ms(unsigned ms) { usleep(ms * 1000); }

/* Xlib's GrabSuccess, GrabModeAsync and CurrentTime. */
#define X_GRAB_SUCCESS 0
#define X_GRAB_MODE_ASYNC 1
#define X_CURRENT_TIME 0L

static const char *grab_keyboard(void) {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (x11 == NULL) return "no libX11";
    void *(*open_display)(const char *) = (void *(*)(const char *))dlsym(x11, "XOpenDisplay");
    unsigned long (*root_window)(void *) = (unsigned long (*)(void *))dlsym(x11, "XDefaultRootWindow");
    int (*grab)(void *, unsigned long, int, int, int, unsigned long) =
        (int (*)(void *, unsigned long, int, int, int, unsigned long))dlsym(x11, "XGrabKeyboard");
    int (*sync)(void *, int) = (int (*)(void *, int))dlsym(x11, "XSync");
    if (open_display == NULL || root_window == NULL || grab == NULL || sync == NULL) return "libX11 lacks a function";
    /* kept open: the grab lasts as long as the connection */
    void *display = open_display(NULL);
    if (display == NULL) return "cannot open the display";
    if (grab(display, root_window(display), 0, X_GRAB_MODE_ASYNC, X_GRAB_MODE_ASYNC, X_CURRENT_TIME) != X_GRAB_SUCCESS)
        return "the grab was refused";
    sync(display, 0);
    return "grabbed";
}

int main(int argc, char **argv) {
    char *grab_note = testgame_env("TESTGAME_GRAB_KEYBOARD");
    if (grab_note != NULL) {
        FILE *note = fopen(grab_note, "w");
        if (note != NULL) {
            fprintf(note, "%s\n", grab_keyboard());
            fclose(note);
        }
        free(grab_note);
    }
    return testgame_run(argc, argv);
}
