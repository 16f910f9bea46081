// The program's own arguments as WinMain and GetCommandLineA see them.
#include <windows.h>

#include <platform/codepage.h>

#include <string>

namespace {

struct ProgramArguments {
  std::string commandLine;  // the whole line, program name first
  std::string tail;         // the arguments after the program name
};

ProgramArguments& Arguments() {
  static ProgramArguments arguments;
  return arguments;
}

// Quotes an argument the way the Windows command line does when it holds blanks.
std::string Quote(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// A stable non-null value: the program's module handle names the program itself.
struct ModuleTag { int unused; };
ModuleTag mainModuleTag;

}  // namespace

namespace platform {

void SetProgramArguments(int argc, char** argv) {
  auto& arguments = Arguments();
  arguments.commandLine.clear();
  arguments.tail.clear();
  for (int i = 0; i < argc; ++i) {
    // Linux hands over UTF-8; the system reads its command line as code page 932.
    const std::string argument = Quote(platform::Cp932FromUtf8(argv[i] ? argv[i] : ""));
    if (i > 0) {
      if (!arguments.tail.empty()) arguments.tail += ' ';
      arguments.tail += argument;
      arguments.commandLine += ' ';
    }
    arguments.commandLine += argument;
  }
}

HINSTANCE MainInstance() { return reinterpret_cast<HINSTANCE>(&mainModuleTag); }

LPSTR CommandLineTail() { return Arguments().tail.data(); }

}  // namespace platform

LPSTR WINAPI GetCommandLineA() { return Arguments().commandLine.data(); }
