#include "modules/module_loader.h"

#include <dlfcn.h>

#include <system_error>

#include "system/module_entry.h"

namespace morv {

namespace {

std::filesystem::path ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

std::filesystem::path FindModuleFile(std::string_view module) {
  const std::string file = std::string(module) + ".so";
  for (const std::filesystem::path& directory : ModuleDirectories()) {
    std::filesystem::path candidate = directory / file;
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return {};
}

std::string DirectoryList() {
  std::string list;
  for (const std::filesystem::path& directory : ModuleDirectories()) {
    if (!list.empty()) list += ", ";
    list += directory.string();
  }
  return list;
}

// The reason to refuse a loaded module, or an empty text when it comes from this build.
std::string ForeignBuild(void* handle, const std::filesystem::path& file) {
  void* entry = dlsym(handle, kModuleIdentityEntry);
  if (entry == nullptr) {
    return "modulo " + file.string() + " senza l'identita' della sua compilazione";
  }
  const std::string identity = reinterpret_cast<ModuleIdentityEntry>(entry)();
  if (identity == MORV_BUILD_IDENTITY) return {};
  return "modulo " + file.string() + " di un'altra compilazione di MORV (" + identity +
         ", il programma e' " + MORV_BUILD_IDENTITY + ")";
}

}  // namespace

// The installed tree first, then the build tree.
std::vector<std::filesystem::path> ModuleDirectories() {
  const std::filesystem::path directory = ExecutableDirectory();
  return {(directory / "../lib/morv").lexically_normal(),
          (directory / "lib/morv").lexically_normal()};
}

void* FindModuleSymbol(std::string_view module, const char* symbol, std::string& why) {
  const std::filesystem::path file = FindModuleFile(module);
  if (file.empty()) {
    why = "modulo " + std::string(module) + " non trovato in " + DirectoryList();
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
  if (std::string foreign = ForeignBuild(handle, file); !foreign.empty()) {
    why = std::move(foreign);
    dlclose(handle);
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
