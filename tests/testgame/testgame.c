/*
 * Stand-in for the game the launcher starts.
 *
 * On start it appends one record to the log named by TESTGAME_LOG (default
 * "testgame.log" in its current directory):
 *
 *   cmdline=<GetCommandLineA(), exactly as received>
 *   cwd=<GetCurrentDirectoryA()>
 *   ---
 *
 * Lines end in "\n". Then it runs until the file named by TESTGAME_QUIT
 * exists (checked every 50 ms) or TESTGAME_SECONDS (a decimal number) have
 * passed, whichever comes first. With neither variable set it runs for 5 s.
 *
 * Exit codes: 0 normal end, 2 bad TESTGAME_SECONDS, 3 the log could not be
 * written. Errors also go to stderr, which wine passes to the terminal.
 */
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXIT_BAD_SECONDS 2
#define EXIT_LOG_FAILED 3
#define POLL_MS 50
#define DEFAULT_SECONDS 5.0

static void report(const char *fmt, ...)
{
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written;
    if (err != NULL && err != INVALID_HANDLE_VALUE)
        WriteFile(err, msg, (DWORD)strlen(msg), &written, NULL);
    OutputDebugStringA(msg);
}

/* The variable's value in a malloc'd string, or NULL when unset or empty. */
static char *env_value(const char *name)
{
    DWORD size = GetEnvironmentVariableA(name, NULL, 0);
    if (size == 0)
        return NULL;
    char *value = malloc(size);
    if (value == NULL)
        return NULL;
    DWORD len = GetEnvironmentVariableA(name, value, size);
    if (len == 0 || len >= size) {
        free(value);
        return NULL;
    }
    return value;
}

static char *current_directory(void)
{
    DWORD size = GetCurrentDirectoryA(0, NULL);
    char *dir = size ? malloc(size) : NULL;
    if (dir == NULL || GetCurrentDirectoryA(size, dir) == 0) {
        free(dir);
        return NULL;
    }
    return dir;
}

/* One WriteFile in append mode, so records of games started together do not
 * interleave. */
static int append_record(const char *path)
{
    const char *cmdline = GetCommandLineA();
    char *cwd = current_directory();
    if (cwd == NULL) {
        report("testgame: GetCurrentDirectoryA failed: error %lu\n", GetLastError());
        return 0;
    }
    size_t len = strlen("cmdline=\ncwd=\n---\n") + strlen(cmdline) + strlen(cwd);
    char *record = malloc(len + 1);
    if (record == NULL) {
        free(cwd);
        report("testgame: out of memory\n");
        return 0;
    }
    snprintf(record, len + 1, "cmdline=%s\ncwd=%s\n---\n", cmdline, cwd);
    free(cwd);

    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        report("testgame: cannot open log %s: error %lu\n", path, GetLastError());
        free(record);
        return 0;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(file, record, (DWORD)len, &written, NULL) && written == len;
    if (!ok)
        report("testgame: cannot write log %s: error %lu\n", path, GetLastError());
    else if (!FlushFileBuffers(file)) {
        report("testgame: cannot flush log %s: error %lu\n", path, GetLastError());
        ok = FALSE;
    }
    if (!CloseHandle(file) && ok) {
        report("testgame: cannot close log %s: error %lu\n", path, GetLastError());
        ok = FALSE;
    }
    free(record);
    return ok;
}

/* Parses a non-negative decimal number of seconds; 0 on bad input. */
static int parse_seconds(const char *text, double *seconds)
{
    char *end;
    double value = strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.0) || value > 86400.0)
        return 0;
    *seconds = value;
    return 1;
}

static int file_exists(const char *path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show)
{
    (void)instance;
    (void)previous;
    (void)cmdline;
    (void)show;

    char *log_path = env_value("TESTGAME_LOG");
    char *quit_path = env_value("TESTGAME_QUIT");
    char *seconds_text = env_value("TESTGAME_SECONDS");

    /* checked before logging: a run with a bad setting leaves no record */
    double seconds = DEFAULT_SECONDS;
    int timed = seconds_text != NULL || quit_path == NULL;
    if (seconds_text != NULL && !parse_seconds(seconds_text, &seconds)) {
        report("testgame: TESTGAME_SECONDS is not a number of seconds: %s\n", seconds_text);
        return EXIT_BAD_SECONDS;
    }

    if (!append_record(log_path ? log_path : "testgame.log"))
        return EXIT_LOG_FAILED;

    DWORD start = GetTickCount();
    DWORD limit_ms = (DWORD)(seconds * 1000.0 + 0.5);
    for (;;) {
        if (quit_path != NULL && file_exists(quit_path))
            break;
        /* unsigned difference stays right across the tick counter's wrap */
        DWORD elapsed = GetTickCount() - start;
        if (timed && elapsed >= limit_ms)
            break;
        DWORD nap = POLL_MS;
        if (timed && limit_ms - elapsed < nap)
            nap = limit_ms - elapsed;
        Sleep(nap);
    }

    free(log_path);
    free(quit_path);
    free(seconds_text);
    return 0;
}
