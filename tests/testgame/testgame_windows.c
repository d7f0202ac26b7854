/*
 * The stand-in game on Windows (see testgame.h). Its record:
 *
 *   cmdline=<GetCommandLineW(), exactly as received, in UTF-8>
 *   cwd=<GetCurrentDirectoryW(), in UTF-8>
 *   ---
 *
 * The wide calls, so that a name in any alphabet shows as the launcher passed it (a game
 * that reads the ANSI forms gets "?" for letters outside the ANSI code page).
 * Lines end in "\n". Reports also go to the debugger's output.
 */
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "testgame.h"

void testgame_report(const char *format, ...) {
    char message[1024];
    int used = snprintf(message, sizeof message, "testgame: ");
    va_list ap;
    va_start(ap, format);
    /* The size passed is one byte short of the room left, so that the newline added below still
       fits after a message that was cut: the prefix's 10 characters, 1012 more, the newline and
       the terminator fill the 1024 bytes. */
    vsnprintf(message + used, sizeof message - used - 1, format, ap);
    va_end(ap);
    strcat(message, "\n");
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written;
    if (err != NULL && err != INVALID_HANDLE_VALUE) WriteFile(err, message, (DWORD)strlen(message), &written, NULL);
    OutputDebugStringA(message);
}

char *testgame_env(const char *name) {
    DWORD size = GetEnvironmentVariableA(name, NULL, 0);
    if (size == 0) return NULL;
    char *value = malloc(size);
    if (value == NULL) return NULL;
    DWORD len = GetEnvironmentVariableA(name, value, size);
    /* The first call's size counted the terminator, this length does not. An empty variable gives
       size 1 and then length 0, hence NULL; a length of size or more means the value grew between
       the two calls. */
    if (len == 0 || len >= size) {
        free(value);
        return NULL;
    }
    return value;
}

/* UTF-16 as UTF-8, in a new string; NULL on failure. */
static char *utf8_of(const wchar_t *wide) {
    /* Length -1 converts up to and including the terminator, so size has room for it and the
       result needs none added. */
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL);
    char *text = size > 0 ? malloc((size_t)size) : NULL;
    if (text != NULL && WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, size, NULL, NULL) == 0) {
        free(text);
        return NULL;
    }
    return text;
}

static char *current_directory(void) {
    DWORD size = GetCurrentDirectoryW(0, NULL);
    wchar_t *dir = size ? malloc(size * sizeof(wchar_t)) : NULL;
    char *text = NULL;
    if (dir != NULL && GetCurrentDirectoryW(size, dir) != 0) text = utf8_of(dir);
    free(dir);
    return text;
}

int testgame_append_record(const char *path, int argc, char **argv) {
    (void)argc;
    (void)argv;
    char *cmdline = utf8_of(GetCommandLineW());
    char *cwd = current_directory();
    if (cwd == NULL || cmdline == NULL) {
        testgame_report("GetCurrentDirectoryW or GetCommandLineW failed: error %lu", GetLastError());
        free(cwd);
        free(cmdline);
        return 0;
    }
    /* The literal is the record with both values empty, 18 bytes. With a 5-byte command line and a
       3-byte folder, len is 26 and the buffer 27; the terminator stays out of the log. */
    size_t len = strlen("cmdline=\ncwd=\n---\n") + strlen(cmdline) + strlen(cwd);
    char *record = malloc(len + 1);
    if (record == NULL) {
        free(cwd);
        free(cmdline);
        testgame_report("out of memory");
        return 0;
    }
    snprintf(record, len + 1, "cmdline=%s\ncwd=%s\n---\n", cmdline, cwd);
    free(cwd);
    free(cmdline);

    /* Append access alone puts the write at the end of the file as it is at that moment, and the
       sharing flags let several games have the log open at once. */
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        testgame_report("cannot open log %s: error %lu", path, GetLastError());
        free(record);
        return 0;
    }
    DWORD written = 0;
    BOOL ok = WriteFile(file, record, (DWORD)len, &written, NULL) && written == len;
    if (!ok)
        testgame_report("cannot write log %s: error %lu", path, GetLastError());
    else if (!FlushFileBuffers(file)) {
        testgame_report("cannot flush log %s: error %lu", path, GetLastError());
        ok = FALSE;
    }
    /* CloseHandle comes first in the condition so that the handle is closed after a failed write
       too; only the first failure is reported. */
    if (!CloseHandle(file) && ok) {
        testgame_report("cannot close log %s: error %lu", path, GetLastError());
        ok = FALSE;
    }
    free(record);
    return ok;
}

int testgame_file_exists(const char *path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

unsigned long long testgame_now_ms(void) { return GetTickCount64(); }

void testgame_sleep_ms(unsigned ms) { Sleep(ms); }

/* No arguments are passed on, as the record takes the whole command line from GetCommandLineW. */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show) {
    (void)instance;
    (void)previous;
    (void)cmdline;
    (void)show;
    return testgame_run(0, NULL);
}
