/* Times programs interleaved, one run of each in turn, and prints each median. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Splits the arguments into commands, spawns each in every round with standard output sent to
   /dev/null, and keeps the time from spawn to reaped exit in one row of t per command. A failed
   run, warmup included, ends everything before a median is printed. */
extern char** environ;

static int by_value(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    /* Subtracting and converting to int would make 0.002 and 0.001 compare equal. */
    return (x > y) - (x < y);
}

/* usage: spawn-timer RUNS WARMUP PROGRAM [ARG]... -- PROGRAM [ARG]... */
int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: spawn-timer RUNS WARMUP PROGRAM [ARG]... [-- PROGRAM [ARG]...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]), warmup = atoi(argv[2]);
    char** cmd[64];
    int n = 0;
    cmd[n++] = &argv[3];
    for (int i = 3; i < argc && n < 64; ++i)
        if (argv[i][0] == '-' && argv[i][1] == '-' && argv[i][2] == '\0') {
            /* Ends the previous command's argument list in place; the last one ends at argv[argc],
               already null. */
            argv[i] = NULL;
            cmd[n++] = &argv[i + 1];
        }
    double* t = calloc((size_t)(n * runs), sizeof *t);
    if (t == NULL)
        return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    /* Negative rounds are run but not stored: WARMUP 2 and RUNS 5 give r from -2 to 4. */
    for (int r = -warmup; r < runs; ++r)
        for (int c = 0; c < n; ++c) {
            struct timespec a, b;
            pid_t pid;
            int status;
            clock_gettime(CLOCK_MONOTONIC, &a);
            if (posix_spawn(&pid, cmd[c][0], &fa, NULL, cmd[c], environ) != 0 ||
                waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                fprintf(stderr, "spawn-timer: %s failed\n", cmd[c][0]);
                return 1;
            }
            clock_gettime(CLOCK_MONOTONIC, &b);
            /* The nanosecond part may be negative: 1.9 s to 2.1 s gives 1 - 0.8 = 0.2. */
            if (r >= 0)
                t[c * runs + r] =
                    (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) / 1e9;
        }
    for (int c = 0; c < n; ++c) {
        qsort(&t[c * runs], (size_t)runs, sizeof *t, by_value);
        /* An even count takes the upper middle: index 2 of 4. */
        printf("%.9f\n", t[c * runs + runs / 2]);
    }
    return 0;
}
