/* The stand-in game's rules, the same on every platform (see testgame.h). */
#include "testgame.h"

#include <stdlib.h>

#define EXIT_BAD_SECONDS 2
#define EXIT_LOG_FAILED 3
#define POLL_MS 50
#define DEFAULT_SECONDS 5.0

/* Parses a non-negative decimal number of seconds; 0 on bad input. */
static int parse_seconds(const char *text, double *seconds) {
    char *end;
    double value = strtod(text, &end);
    /* No digits read leaves end at text, and a leftover such as the s of "5s" fails too. The
       negated comparison also turns away NaN, which a plain value < 0.0 would let through. The
       ceiling rejects infinity and keeps the later conversion to milliseconds in range. */
    if (end == text || *end != '\0' || !(value >= 0.0) || value > 86400.0) return 0;
    *seconds = value;
    return 1;
}

int testgame_run(int argc, char **argv) {
    char *log_path = testgame_env("TESTGAME_LOG");
    char *quit_path = testgame_env("TESTGAME_QUIT");
    char *seconds_text = testgame_env("TESTGAME_SECONDS");
    int status = 0;

    /* checked before logging: a run with a bad setting leaves no record */
    double seconds = DEFAULT_SECONDS;
    /* A quit file alone means no time limit; a given time, or neither setting, means there is one. */
    int timed = seconds_text != NULL || quit_path == NULL;
    if (seconds_text != NULL && !parse_seconds(seconds_text, &seconds)) {
        testgame_report("TESTGAME_SECONDS is not a number of seconds: %s", seconds_text);
        status = EXIT_BAD_SECONDS;
    } else if (!testgame_append_record(log_path ? log_path : "testgame.log", argc, argv)) {
        status = EXIT_LOG_FAILED;
    } else {
        unsigned long long start = testgame_now_ms();
        unsigned long long limit_ms = (unsigned long long)(seconds * 1000.0 + 0.5);
        for (;;) {
            if (quit_path != NULL && testgame_file_exists(quit_path)) break;
            unsigned long long elapsed = testgame_now_ms() - start;
            if (timed && elapsed >= limit_ms) break;
            unsigned nap = POLL_MS;
            /* The check above has left elapsed below limit_ms, so the unsigned subtraction cannot
               wrap. With a limit of 120 ms and 100 elapsed, the nap is 20 ms instead of 50. */
            if (timed && limit_ms - elapsed < nap) nap = (unsigned)(limit_ms - elapsed);
            testgame_sleep_ms(nap);
        }
    }
    free(log_path);
    free(quit_path);
    free(seconds_text);
    return status;
}
