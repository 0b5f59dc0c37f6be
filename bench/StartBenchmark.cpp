// The host's start to its main window shown, against a minimal Qt Widgets program showing a
// window, both timed as whole processes started in turn: the host on the demo's embedded sample
// with an empty script, which ends it once its main window shows, and bench/MinimalWindow.cpp.
// Each run's wall time (from the start of the process to its end) and processor time (user and
// system, every thread) are measured; medians with their spread and the ratios (goal: at most 1.5).
//
// Usage: start_benchmark [RUNS] [--menu]
//   --menu: the minimal program shows a menu bar and a status line, as the host's window has.
//   The window system is the caller's (QT_QPA_PLATFORM, DISPLAY); the settings and the demo's
//   database live in a temporary folder of the benchmark's own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Interleaved.h"

namespace {
struct TProcessTimes {
  double wallMs;
  double cpuMs;
};

// Runs the program to its end, its output thrown away; throws when it cannot start or fails.
TProcessTimes RunWhole(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error(command[0] + ": " + std::strerror(failed));
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(command[0] + " ended with status " + std::to_string(status));
  }
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
}  // namespace

int main(int argc, char** argv) {
  int runs = 40;
  bool menu = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--menu") == 0) {
      menu = true;
    } else {
      runs = std::max(1, std::atoi(argv[i]));
    }
  }
  char folderTemplate[] = "/tmp/start-benchmark-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    std::perror("mkdtemp");
    return 1;
  }
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    setenv(variable, folder, 1);
  }
  const std::string script = std::string(folder) + "/empty.script";
  std::ofstream(script).close();
  const std::string bin = ProgramFolder();
  const std::vector<std::string> host = {bin + "/backoffice", "--demo", "--script", script};
  std::vector<std::string> minimal = {bin + "/minimal_window"};
  if (menu) minimal.push_back("--menu");
  int status = 0;
  try {
    // The first start makes the demo's database and installs its reports.
    RunWhole(host);
    RunWhole(minimal);
    TPairedTimes wall{{"host to its main window", {}}, {"minimal window", {}}, "ms"};
    TPairedTimes cpu = wall;
    for (int i = 0; i < runs; ++i) {
      const TProcessTimes a = RunWhole(host);
      const TProcessTimes b = RunWhole(minimal);
      wall.a.times.push_back(a.wallMs);
      wall.b.times.push_back(b.wallMs);
      cpu.a.times.push_back(a.cpuMs);
      cpu.b.times.push_back(b.cpuMs);
    }
    const std::string against = menu ? " (minimal window with a menu and a status line)" : "";
    wall.Print("Start as whole processes, wall time" + against, "ratio at most 1.5");
    cpu.Print("Start as whole processes, processor time" + against, "ratio at most 1.5");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start_benchmark: %s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(folder);
  return status;
}
