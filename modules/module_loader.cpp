#include "modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace morv {

namespace {

std::filesystem::path ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

// The installed tree first, then the build tree.
std::filesystem::path FindModuleFile(std::string_view module) {
  const std::filesystem::path directory = ExecutableDirectory();
  const std::string file = std::string(module) + ".so";
  for (const char* relative : {"../lib/morv", "lib/morv"}) {
    std::filesystem::path candidate = directory / relative / file;
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) return candidate.lexically_normal();
  }
  return {};
}

}  // namespace

std::string ModuleDirectory() {
  return (ExecutableDirectory() / "../lib/morv").lexically_normal().string();
}

void* FindModuleSymbol(std::string_view module, const char* symbol, std::string& why) {
  const std::filesystem::path file = FindModuleFile(module);
  if (file.empty()) {
    why = "modulo " + std::string(module) + " non trovato in " + ModuleDirectory();
    return nullptr;
  }
  // RTLD_NOW: a module that cannot be resolved is refused here, with its reason, rather than
  // failing later in the middle of the dialogue.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    why = "modulo " + file.string() + " non caricabile: " + (reason ? reason : "?");
    return nullptr;
  }
  void* address = dlsym(handle, symbol);
  if (address == nullptr) {
    why = "modulo " + file.string() + " senza " + symbol;
    return nullptr;
  }
  return address;
}

}  // namespace morv
