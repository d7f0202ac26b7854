/*
 * Native stand-in for the game the Linux launcher starts.
 *
 * On start it appends one record to the log named by TESTGAME_LOG (default
 * "testgame.log" in its current directory):
 *
 *   program=<argv[0]>
 *   arg=<argv[1]>            one line per argument, in order
 *   cwd=<getcwd()>
 *   ---
 *
 * Then it runs until the file named by TESTGAME_QUIT exists (checked every
 * 50 ms) or TESTGAME_SECONDS (a decimal number) have passed, whichever comes
 * first. With neither variable set it runs for 5 s. It also lists its open
 * descriptors above 2 as "fd=<n>" lines, so a test sees what it inherited.
 *
 * Exit codes: 0 normal end, 2 bad TESTGAME_SECONDS, 3 the log could not be
 * written.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define EXIT_BAD_SECONDS 2
#define EXIT_LOG_FAILED 3

static int parse_seconds(const char *text, double *seconds)
{
    char *end;
    double value = strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.0) || value > 86400.0)
        return 0;
    *seconds = value;
    return 1;
}

static double now_seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* Builds the whole record first and writes it with one append, so records of
 * games started together do not interleave. */
static int append_record(const char *path, int argc, char **argv)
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
        fprintf(stderr, "testgame: cannot open log %s: %s\n", path, strerror(errno));
        free(record);
        return 0;
    }
    int ok = write(file, record, size) == (ssize_t)size && fsync(file) == 0;
    if (!ok)
        fprintf(stderr, "testgame: cannot write log %s: %s\n", path, strerror(errno));
    close(file);
    free(record);
    return ok;
}

int main(int argc, char **argv)
{
    const char *log_path = getenv("TESTGAME_LOG");
    const char *quit_path = getenv("TESTGAME_QUIT");
    const char *seconds_text = getenv("TESTGAME_SECONDS");
    if (log_path != NULL && *log_path == '\0')
        log_path = NULL;
    if (quit_path != NULL && *quit_path == '\0')
        quit_path = NULL;

    double seconds = 5.0;
    int timed = seconds_text != NULL || quit_path == NULL;
    if (seconds_text != NULL && !parse_seconds(seconds_text, &seconds)) {
        fprintf(stderr, "testgame: TESTGAME_SECONDS is not a number of seconds: %s\n", seconds_text);
        return EXIT_BAD_SECONDS;
    }
    if (!append_record(log_path ? log_path : "testgame.log", argc, argv))
        return EXIT_LOG_FAILED;

    double start = now_seconds();
    for (;;) {
        if (quit_path != NULL && access(quit_path, F_OK) == 0)
            break;
        if (timed && now_seconds() - start >= seconds)
            break;
        usleep(50 * 1000);
    }
    return 0;
}
