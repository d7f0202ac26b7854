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
 */
#define _GNU_SOURCE
#include <dirent.h>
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

void testgame_report(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    fputs("testgame: ", stderr);
    vfprintf(stderr, format, ap);
    fputc('\n', stderr);
    va_end(ap);
}

char *testgame_env(const char *name)
{
    const char *value = getenv(name);
    return value != NULL && *value != '\0' ? strdup(value) : NULL;
}

int testgame_append_record(const char *path, int argc, char **argv)
{
    char *record = NULL;
    size_t size = 0;
    FILE *text = open_memstream(&record, &size);
    if (text == NULL)
        return 0;
    fprintf(text, "program=%s\n", argv[0]);
    for (int i = 1; i < argc; i++)
        fprintf(text, "arg=%s\n", argv[i]);
    char cwd[PATH_MAX];
    fprintf(text, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    DIR *fds = opendir("/proc/self/fd");
    if (fds != NULL) {
        struct dirent *entry;
        while ((entry = readdir(fds)) != NULL) {
            int fd = atoi(entry->d_name);
            if (fd > 2 && fd != dirfd(fds))
                fprintf(text, "fd=%d\n", fd);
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
    if (!ok)
        testgame_report("cannot write log %s: %s", path, strerror(errno));
    close(file);
    free(record);
    return ok;
}

int testgame_file_exists(const char *path)
{
    return access(path, F_OK) == 0;
}

unsigned long long testgame_now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000 + (unsigned long long)ts.tv_nsec / 1000000;
}

void testgame_sleep_ms(unsigned ms)
{
    usleep(ms * 1000);
}

int main(int argc, char **argv)
{
    return testgame_run(argc, argv);
}
