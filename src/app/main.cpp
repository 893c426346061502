// The stairwise executable: hands the command line to the application.
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return stairwise::RunCommandLine(arguments);
}
