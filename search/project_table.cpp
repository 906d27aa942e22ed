#include "search/project_table.h"

#include <toml++/toml.h>

#include "section_case/project_toml.h"

namespace morv {

namespace {

std::string At(const toml::source_region& where, const std::string& name) {
  return name + ":" + std::to_string(where.begin.line) + ":" +
         std::to_string(where.begin.column == 0 ? 1u : where.begin.column) + ": ";
}

}  // namespace

std::optional<ProjectCover> ReadProjectFile(const std::string& path, std::string& why) {
  toml::table root;
  try {
    root = toml::parse_file(path);
  } catch (const toml::parse_error& error) {
    why = At(error.source(), path) + std::string(error.description());
    return std::nullopt;
  }
  const toml::node* node = root.get("project");
  if (node == nullptr) {
    ProjectCover cover;
    cover.given = true;
    cover.date = ReportDate();
    return cover;
  }
  const toml::table* table = node->as_table();
  if (table == nullptr) {
    why = At(node->source(), path) + "project: serve una tabella [project]";
    return std::nullopt;
  }
  std::optional<ProjectCover> cover = ProjectFromTable(*table, path, why);
  if (cover && cover->date.empty()) cover->date = ReportDate();
  return cover;
}

}  // namespace morv
