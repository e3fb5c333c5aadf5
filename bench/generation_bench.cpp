// The whole `zopdrupal generate` command beside its floor program, on site
// menus of 1,000 to 100,000 nodes: the time of each (the best of a few runs),
// the ratio to the floor, the cost per node and the peak memory (max RSS)
// against the model file's size.
//
//   generation_bench [NODES...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <string>
#include <vector>

#include "bench/menu_models.hpp"

namespace {

namespace fs = std::filesystem;

struct Measure {
  double seconds = 1e300;  // the best run
  double max_rss_bytes = 0;
};

// Runs the program `argv` once with no output to the terminal and adds the
// run to `best`.
void run_once(const std::vector<std::string>& argv, Measure& best) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << argv[0] << " failed on " << argv.back() << "\n";
    std::exit(1);
  }
  best.seconds = std::min(best.seconds, elapsed.count());
  best.max_rss_bytes = std::max(best.max_rss_bytes, usage.ru_maxrss * 1024.0);
}

// Runs the programs in turns, `runs` rounds, so that a change in the
// machine's load falls on all of them alike and their ratios hold.
std::vector<Measure> measure_in_turns(const std::vector<std::vector<std::string>>& programs, int runs) {
  std::vector<Measure> best(programs.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < programs.size(); ++i) run_once(programs[i], best[i]);
  }
  return best;
}

bool same_bytes(const fs::path& a, const fs::path& b) {
  std::ifstream file_a(a, std::ios::binary), file_b(b, std::ios::binary);
  std::vector<char> chunk_a(1 << 16), chunk_b(1 << 16);
  while (file_a && file_b) {
    file_a.read(chunk_a.data(), static_cast<std::streamsize>(chunk_a.size()));
    file_b.read(chunk_b.data(), static_cast<std::streamsize>(chunk_b.size()));
    if (file_a.gcount() != file_b.gcount() || !std::equal(chunk_a.begin(), chunk_a.begin() + file_a.gcount(), chunk_b.begin())) {
      return false;
    }
  }
  return file_a.eof() && file_b.eof();
}

// The model is made in a child process: a program started from a process
// takes that process's peak memory along in its own max RSS, so the driver
// stays small.
void write_model(const fs::path& path, const std::string& menu, int nodes) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::ofstream(path, std::ios::binary) << (menu == "realistic" ? zop::bench::realistic_menu(nodes)
                                                                  : zop::bench::distinct_styles_menu(nodes));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

struct Row {
  std::string menu;
  int nodes;
  double model_bytes;
  Measure floor, command, with_style_ids;
};

Row run_menu(const fs::path& dir, const std::string& name, int nodes) {
  const fs::path model = dir / (name + ".json"), script = dir / "script.js", floor_script = dir / "floor.js";
  write_model(model, name, nodes);
  const int runs = nodes >= 100000 ? 3 : 5;
  Row row{name, nodes, static_cast<double>(fs::file_size(model)), {}, {}, {}};
  // The floor writes the script the command wrote: the command runs first.
  const std::vector<Measure> measures = measure_in_turns(
      {{ZOPDRUPAL_BINARY, "generate", model.string(), "--output", script.string()},
       {ZOPDRUPAL_BINARY, "generate", model.string(), "--output", script.string(), "--style-ids",
        (dir / "ids.json").string()},
       {FLOOR_BINARY, model.string(), script.string(), floor_script.string()}},
      runs);
  row.command = measures[0];
  row.with_style_ids = measures[1];
  row.floor = measures[2];
  if (!same_bytes(floor_script, script)) {
    std::cerr << "the floor program wrote other bytes than the command\n";
    std::exit(1);
  }
  return row;
}

// The cost per node, net of the program's start-up.
double per_node_us(const Row& row, double startup_seconds) {
  return (row.command.seconds - startup_seconds) / row.nodes * 1e6;
}

void print(const Row& row, double startup_seconds) {
  char line[256];
  std::snprintf(line, sizeof line, "%-10s %7d %8.1f %9.1f %9.1f %6.2fx %9.1f %6.2fx %8.2f %8.1f %6.2fx", row.menu.c_str(),
                row.nodes, row.model_bytes / 1e6, row.floor.seconds * 1e3, row.command.seconds * 1e3,
                row.command.seconds / row.floor.seconds, row.with_style_ids.seconds * 1e3,
                row.with_style_ids.seconds / row.floor.seconds, per_node_us(row, startup_seconds),
                std::max(row.command.max_rss_bytes, row.with_style_ids.max_rss_bytes) / 1e6,
                std::max(row.command.max_rss_bytes, row.with_style_ids.max_rss_bytes) / row.model_bytes);
  std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 30000, 100000};

  char pattern[] = "/tmp/zopdrupal-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  const double startup = measure_in_turns({{ZOPDRUPAL_BINARY, "--version"}}, 5)[0].seconds;
  std::printf("zopdrupal generate (template mode) against its floor; times are the best of 3 to 5 runs, the three\n"
              "programs in turns; us/node is net of the start-up (zopdrupal --version: %.1f ms); RSS is the larger\n"
              "of the command's two runs\n\n",
              startup * 1e3);
  std::cout << "menu         nodes model MB  floor ms   cmd ms  cmd/fl ids ms  ids/fl  us/node   RSS MB RSS/model\n";
  std::vector<Row> realistic, distinct;
  for (int nodes : sizes) {
    realistic.push_back(run_menu(dir, "realistic", nodes));
    print(realistic.back(), startup);
    distinct.push_back(run_menu(dir, "distinct", nodes));
    print(distinct.back(), startup);
  }
  std::cout << "\ndistinct styles against realistic, same size:";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::printf(" %d nodes %.2fx;", sizes[i], distinct[i].command.seconds / realistic[i].command.seconds);
  }
  std::printf("\ncost per node against %d nodes (realistic):", realistic.front().nodes);
  for (const Row& row : realistic) {
    std::printf(" %d nodes %.2fx;", row.nodes, per_node_us(row, startup) / per_node_us(realistic.front(), startup));
  }
  std::cout << std::endl;
  fs::remove_all(dir);
}
