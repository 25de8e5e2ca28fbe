// The commands of spftool. Each adds itself to the program's command line,
// keeping its options in variables of its own, and runs once the whole
// line has been parsed; it reports trouble by throwing (command_line.h).
#pragma once

#include <CLI/CLI.hpp>

struct Command {
  CLI::App* (*add)(CLI::App& program);
  void (*run)();
};

CLI::App* addinfo(CLI::App& program);
void runinfo();
CLI::App* addexport(CLI::App& program);
void runexport();
CLI::App* addframe(CLI::App& program);
void runframe();
CLI::App* addpictures(CLI::App& program);
void runpictures();
CLI::App* addnew(CLI::App& program);
void runnew();
CLI::App* addcheck(CLI::App& program);
void runcheck();
CLI::App* addrig(CLI::App& program);
void runrig();
CLI::App* addclips(CLI::App& program);
void runclips();
