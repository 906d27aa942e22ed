#include "case/project_toml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "case/case_reader.h"
#include "case/case_text.h"

namespace morv {

std::string DateText(std::time_t when) {
  std::tm day{};
  gmtime_r(&when, &day);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", &day);
  return text;
}

std::string ReportDate() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*end == '\0' && seconds >= 0) return DateText(static_cast<std::time_t>(seconds));
  }
  return DateText(std::time(nullptr));
}

std::optional<ProjectCover> ProjectFromTable(const toml::table& table, const std::string& name,
                                             std::string& why) {
  ProjectCover cover;
  cover.given = true;
  const struct {
    const char* key;
    std::string ProjectCover::*field;
  } keys[] = {{"title", &ProjectCover::title},
              {"site", &ProjectCover::site},
              {"client", &ProjectCover::client},
              {"designer", &ProjectCover::designer},
              {"date", &ProjectCover::date}};
  for (const auto& [key, value] : table) {
    const std::string_view keyText = key.str();
    const auto known = std::find_if(std::begin(keys), std::end(keys),
                                    [&](const auto& entry) { return keyText == entry.key; });
    if (known == std::end(keys)) {
      why = PlaceIn(name, key.source()) +
            "chiave sconosciuta in [project]: " + std::string(key.str());
      return std::nullopt;
    }
    const std::optional<std::string> text = value.value<std::string>();
    // A date may be written as a TOML date as well as a text.
    if (const toml::date* date = value.as_date() ? &value.as_date()->get() : nullptr) {
      char written[16];
      std::snprintf(written, sizeof written, "%02u/%02u/%04u", unsigned{date->day},
                    unsigned{date->month}, unsigned{date->year});
      cover.*(known->field) = written;
      continue;
    }
    if (!text) {
      why =
          PlaceIn(name, value.source()) + "project." + std::string(key.str()) + ": serve un testo";
      return std::nullopt;
    }
    if (const std::string refusal = CaseTextRefusal(*text); !refusal.empty()) {
      why = PlaceIn(name, value.source()) + "project." + std::string(key.str()) + ": " + refusal;
      return std::nullopt;
    }
    cover.*(known->field) = *text;
  }
  return cover;
}

std::vector<std::pair<std::string, std::string>> ProjectKeys(const ProjectCover& project) {
  std::vector<std::pair<std::string, std::string>> keys;
  const std::pair<const char*, const std::string*> fields[] = {{"title", &project.title},
                                                               {"site", &project.site},
                                                               {"client", &project.client},
                                                               {"designer", &project.designer},
                                                               {"date", &project.date}};
  for (const auto& [key, text] : fields)
    if (!text->empty()) keys.emplace_back(key, *text);
  return keys;
}

std::optional<ProjectCover> ReadProjectFile(const std::string& path, std::string& why,
                                            TextFileFault* fault) {
  TextFileFault readFault = TextFileFault::None;
  const std::optional<std::string> text = ReadProjectFileText(path, why, readFault);
  if (fault != nullptr) *fault = readFault;
  if (!text) return std::nullopt;
  if (fault != nullptr) *fault = TextFileFault::Refused;
  toml::table root;
  try {
    root = toml::parse(*text, path);
  } catch (const toml::parse_error& error) {
    why = NotToml(path, error);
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
    why = PlaceIn(path, node->source()) + "project: serve una tabella [project]";
    return std::nullopt;
  }
  std::optional<ProjectCover> cover = ProjectFromTable(*table, path, why);
  if (cover && cover->date.empty()) cover->date = ReportDate();
  return cover;
}

}  // namespace morv
