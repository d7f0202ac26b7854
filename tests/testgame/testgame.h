/*
 * Stand-in for the game the launcher starts, in two builds: a Windows program
 * (testgame_windows.c, run under wine) and a native Linux one (testgame_posix.c).
 *
 * On start it appends one record to the log named by TESTGAME_LOG (default
 * "testgame.log" in its current directory): how it was started (the platform's
 * own form, see each file) and its working directory, then a line "---". The
 * record is written with one append, so records of games started together do
 * not interleave. Then it runs until the file named by TESTGAME_QUIT exists
 * (checked every 50 ms) or TESTGAME_SECONDS (a decimal number) have passed,
 * whichever comes first. With neither variable set it runs for 5 s. An empty
 * variable counts as unset.
 *
 * Exit codes: 0 normal end, 2 bad TESTGAME_SECONDS, 3 the log could not be
 * written. Errors also go to standard error.
 */
#ifndef TESTGAME_H
#define TESTGAME_H

/* The rules above; argc and argv as main has them (Windows: 0 and NULL). */
int testgame_run(int argc, char **argv);

/* What each platform supplies. */

/* The variable's value in a malloc'd string, or NULL when unset or empty. */
char *testgame_env(const char *name);
/* Appends the record; 0 (after a report) when it could not be written. */
int testgame_append_record(const char *path, int argc, char **argv);
int testgame_file_exists(const char *path);
/* Milliseconds on a steady clock. */
unsigned long long testgame_now_ms(void);
void testgame_sleep_ms(unsigned ms);
/* One line to standard error, "testgame: " first. */
void testgame_report(const char *format, ...);

#endif
