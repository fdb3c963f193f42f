// SPDX-License-Identifier: MIT
// Launch to first frame of a windowed program, its peak memory and the threads it keeps:
//   window_start PRELOAD RUNS PROGRAM [ARGS...]
// Each run starts PROGRAM with PRELOAD (first_present.so) and times from just before the exec
// to its first present; 2 s later it reads the peak resident set (VmHWM) and the threads from
// /proc, ends the program and prints one line. The last line gives the medians.
#define _GNU_SOURCE
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long StatusField(pid_t pid, const char* field) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  long value = -1;
  if (f == NULL) return value;
  while (fgets(line, sizeof line, f) != NULL) {
    if (strncmp(line, field, strlen(field)) == 0) value = atol(line + strlen(field) + 1);
  }
  fclose(f);
  return value;
}

static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: window_start PRELOAD RUNS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = atoi(argv[2]);
  double starts[64], peaks[64], threads[64];
  int done = 0;
  for (int run = 0; run < runs && run < 64; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    char fd[16];
    snprintf(fd, sizeof fd, "%d", fds[1]);
    const double t0 = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      setenv("FIRST_PRESENT_FD", fd, 1);
      setenv("LD_PRELOAD", argv[1], 1);
      execvp(argv[3], argv + 3);
      _exit(127);
    }
    close(fds[1]);
    struct pollfd p = {fds[0], POLLIN, 0};
    char byte;
    if (poll(&p, 1, 20000) != 1 || read(fds[0], &byte, 1) != 1) {
      fprintf(stderr, "window_start: %s: no frame within 20 s\n", argv[3]);
      kill(pid, SIGKILL);
      waitpid(pid, NULL, 0);
      return 1;
    }
    const double first = NowMs() - t0;
    sleep(2);
    const long peak = StatusField(pid, "VmHWM");
    const long count = StatusField(pid, "Threads");
    char names[1024] = "";
    char taskPath[64];
    snprintf(taskPath, sizeof taskPath, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(taskPath);
    for (struct dirent* e; tasks != NULL && (e = readdir(tasks)) != NULL;) {
      if (e->d_name[0] == '.') continue;
      char commPath[400], comm[64] = "";
      snprintf(commPath, sizeof commPath, "%s/%s/comm", taskPath, e->d_name);
      FILE* f = fopen(commPath, "r");
      if (f != NULL && fgets(comm, sizeof comm, f) != NULL) comm[strcspn(comm, "\n")] = 0;
      if (f != NULL) fclose(f);
      if (strlen(names) + strlen(comm) + 2 < sizeof names) {
        strcat(names, " ");
        strcat(names, comm);
      }
    }
    if (tasks != NULL) closedir(tasks);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    close(fds[0]);
    printf("run %d: first frame %.1f ms, peak %.1f MiB, %ld threads:%s\n", run + 1, first,
           peak / 1024.0, count, names);
    starts[done] = first;
    peaks[done] = peak / 1024.0;
    threads[done] = (double)count;
    ++done;
  }
  qsort(starts, done, sizeof starts[0], Compare);
  qsort(peaks, done, sizeof peaks[0], Compare);
  qsort(threads, done, sizeof threads[0], Compare);
  printf("median of %d: first frame %.1f ms (%.1f to %.1f), peak %.1f MiB, %.0f threads\n", done,
         starts[done / 2], starts[0], starts[done - 1], peaks[done / 2], threads[done / 2]);
  return 0;
}
