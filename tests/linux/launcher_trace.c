/*
 * Preloaded into the Linux launcher by the end-to-end tests: notes what it asks
 * of the sound mixer and what its error boxes say, then lets the real library
 * do it. Lines go to the file named by ZEMBRA_TEST_TRACE:
 *
 *   open <file name>      Mix_LoadMUS, the file's name without its folder
 *   play                  Mix_PlayMusic
 *   stop                  Mix_HaltMusic while music plays
 *   box <title>           an error box (its message drawn by TTF_RenderUTF8_Blended_Wrapped
 *                         in the window SDL_CreateWindow made last, or handed to
 *                         SDL_ShowSimpleMessageBox), then its text on
 *   text <line>           one line each
 *   end-box
 *   save <file name>      mkstemp for a temporary file beside zembra.ini: a save begins
 *
 * With ZEMBRA_TEST_NO_MIXER set, SDL2_mixer cannot be loaded, as on a system without it.
 * With ZEMBRA_TEST_KILL_AFTER_US=N set, the launcher is killed with SIGKILL N
 * microseconds after its first save begins: a crash at a moment the test chooses.
 * ZEMBRA_TEST_SAVE_PAUSE_US=N makes each step of a save (the temporary file, its
 * fsync, the rename) last N microseconds longer, so that the moments in between
 * are wide enough to be hit.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void *next_symbol(const char *name) {
    void *symbol = dlsym(RTLD_NEXT, name);
    if (symbol == NULL) {
        fprintf(stderr, "launcher_trace: no %s: %s\n", name, dlerror());
        abort();
    }
    return symbol;
}

static void note(const char *text) {
    const char *path = getenv("ZEMBRA_TEST_TRACE");
    if (path == NULL || *path == '\0') return;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, text, strlen(text));
    (void)ignored;
    close(fd);
}

void *dlopen(const char *file, int mode) {
    static void *(*real)(const char *, int);
    if (real == NULL) real = (void *(*)(const char *, int))next_symbol("dlopen");
    const char *no_mixer = getenv("ZEMBRA_TEST_NO_MIXER");
    if (no_mixer != NULL && *no_mixer != '\0' && file != NULL && strstr(file, "SDL2_mixer") != NULL)
        return real("libzembra-test-removed-SDL2_mixer-2.0.so.0", mode); /* fails with the loader's reason */
    return real(file, mode);
}

void *Mix_LoadMUS(const char *file) {
    static void *(*real)(const char *);
    if (real == NULL) real = (void *(*)(const char *))next_symbol("Mix_LoadMUS");
    const char *slash = strrchr(file, '/');
    char line[4096];
    snprintf(line, sizeof line, "open %s\n", slash ? slash + 1 : file);
    note(line);
    return real(file);
}

int Mix_PlayMusic(void *music, int loops) {
    static int (*real)(void *, int);
    if (real == NULL) real = (int (*)(void *, int))next_symbol("Mix_PlayMusic");
    note("play\n");
    return real(music, loops);
}

int Mix_PlayingMusic(void);

int Mix_HaltMusic(void) {
    static int (*real)(void);
    static int (*playing)(void);
    if (real == NULL) {
        real = (int (*)(void))next_symbol("Mix_HaltMusic");
        playing = (int (*)(void))next_symbol("Mix_PlayingMusic");
    }
    if (playing()) note("stop\n");
    return real();
}

static void note_box(const char *title, const char *message) {
    size_t size = strlen(title) + strlen(message) * 2 + 64;
    char *text = malloc(size);
    if (text != NULL) {
        char *p = text;
        p += sprintf(p, "box %s\n", title);
        const char *line = message;
        for (;;) {
            const char *end = strchr(line, '\n');
            size_t length = end ? (size_t)(end - line) : strlen(line);
            p += sprintf(p, "text %.*s\n", (int)length, line);
            if (end == NULL) break;
            line = end + 1;
        }
        strcpy(p, "end-box\n");
        note(text);
        free(text);
    }
}

/* The last window made: the launcher's error box makes its window, then draws its
 * message, the only text it draws wrapped. */
static char window_title[1024];

void *SDL_CreateWindow(const char *title, int x, int y, int w, int h, unsigned flags) {
    static void *(*real)(const char *, int, int, int, int, unsigned);
    if (real == NULL) real = (void *(*)(const char *, int, int, int, int, unsigned))next_symbol("SDL_CreateWindow");
    snprintf(window_title, sizeof window_title, "%s", title ? title : "");
    return real(title, x, y, w, h, flags);
}

struct colour {
    unsigned char r, g, b, a;
};

void *TTF_RenderUTF8_Blended_Wrapped(void *font, const char *text, struct colour colour, unsigned wrap) {
    static void *(*real)(void *, const char *, struct colour, unsigned);
    if (real == NULL)
        real = (void *(*)(void *, const char *, struct colour, unsigned))next_symbol("TTF_RenderUTF8_Blended_Wrapped");
    note_box(window_title, text);
    return real(font, text, colour, wrap);
}

/* The last resort when the box cannot draw its text. */
int SDL_ShowSimpleMessageBox(unsigned flags, const char *title, const char *message, void *window) {
    static int (*real)(unsigned, const char *, const char *, void *);
    if (real == NULL)
        real = (int (*)(unsigned, const char *, const char *, void *))next_symbol("SDL_ShowSimpleMessageBox");
    note_box(title, message);
    return real(flags, title, message, window);
}

static void pause_us(const char *variable) {
    const char *text = getenv(variable);
    long us = text ? atol(text) : 0;
    if (us <= 0) return;
    struct timespec nap = {us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&nap, &nap) != 0) {
    }
}

static void *kill_later(void *unused) {
    (void)unused;
    pause_us("ZEMBRA_TEST_KILL_AFTER_US");
    kill(getpid(), SIGKILL);
    return NULL;
}

/* A process told to die must not end on its own first, however quick its save. */
static void wait_for_kill(void) {
    for (;;) pause();
}

static int saving; /* set once a save has begun: from then on its steps are paced */

int mkstemp(char *template) {
    static int (*real)(char *);
    if (real == NULL) real = (int (*)(char *))next_symbol("mkstemp");
    int fd = real(template);
    const char *slash = strrchr(template, '/');
    const char *name = slash ? slash + 1 : template;
    if (strncmp(name, "zembra.ini.", 11) == 0) {
        char line[4096];
        snprintf(line, sizeof line, "save %s\n", name);
        note(line);
        if (!saving && getenv("ZEMBRA_TEST_KILL_AFTER_US") != NULL) {
            pthread_t killer;
            if (pthread_create(&killer, NULL, kill_later, NULL) != 0) abort();
            atexit(wait_for_kill);
        }
        saving = 1;
        pause_us("ZEMBRA_TEST_SAVE_PAUSE_US");
    }
    return fd;
}

int fsync(int fd) {
    static int (*real)(int);
    if (real == NULL) real = (int (*)(int))next_symbol("fsync");
    int result = real(fd);
    if (saving) pause_us("ZEMBRA_TEST_SAVE_PAUSE_US");
    return result;
}

int rename(const char *from, const char *to) {
    static int (*real)(const char *, const char *);
    if (real == NULL) real = (int (*)(const char *, const char *))next_symbol("rename");
    int result = real(from, to);
    if (saving) pause_us("ZEMBRA_TEST_SAVE_PAUSE_US");
    return result;
}
