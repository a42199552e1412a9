#include "devtable/parse.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velkaro::devtable {
namespace {

using Json = nlohmann::json;

// Member names are ASCII; a locale-free byte comparison keeps matching independent of the system.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

Error wrongType(const std::string& where, const Json& v, std::string_view wanted) {
  return Error(fmt::format("devtable: {} is {} {}, not {}", where.empty() ? "the file" : where,
                           v.is_array() || v.is_object() ? "an" : "a", v.type_name(), wanted));
}

// A JSON object seen through the file's rules: names ignore case, null reads as empty.
class Object {
 public:
  static Result<Object> of(const Json& v, std::string where) {
    if (!v.is_null() && !v.is_object()) return fail(wrongType(where, v, "an object"));
    return Object(v, std::move(where));
  }

  Result<std::string> str(std::string_view name) const {
    const Json* v = member(name);
    if (v == nullptr || v->is_null()) return std::string();
    if (!v->is_string()) return fail(wrongType(path(name), *v, "a string"));
    return v->get<std::string>();
  }

  // The member's elements, each with its own path for error texts.
  Result<std::vector<Object>> list(std::string_view name) const {
    std::vector<Object> out;
    const Json* v = member(name);
    if (v == nullptr || v->is_null()) return out;
    if (!v->is_array()) return fail(wrongType(path(name), *v, "an array"));
    out.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
      VK_ASSIGN_OR_RETURN(Object o, of((*v)[i], fmt::format("{}[{}]", path(name), i)));
      out.push_back(std::move(o));
    }
    return out;
  }

 private:
  Object(const Json& v, std::string where) : value(&v), where(std::move(where)) {}

  std::string path(std::string_view name) const {
    return where.empty() ? std::string(name) : fmt::format("{}.{}", where, name);
  }

  // Several spellings of one name in one object: the exact spelling wins, else the first in
  // byte order, so the choice never depends on how the parser stores members.
  const Json* member(std::string_view name) const {
    if (!value->is_object()) return nullptr;
    if (auto it = value->find(name); it != value->end()) return &*it;
    for (auto it = value->begin(); it != value->end(); ++it)
      if (sameIgnoringCase(it.key(), name)) return &*it;
    return nullptr;
  }

  const Json* value;
  std::string where;
};

Result<Text> text(const Object& o, std::string_view zh, std::string_view en) {
  Text t;
  VK_ASSIGN_OR_RETURN(t.Zh, o.str(zh));
  VK_ASSIGN_OR_RETURN(t.En, o.str(en));
  return t;
}

Result<void> readImages(const Object& root, Table& table) {
  VK_ASSIGN_OR_RETURN(auto groups, root.list("Images"));
  for (const Object& group : groups) {
    VK_ASSIGN_OR_RETURN(auto types, group.list("SupportTypes"));
    VK_ASSIGN_OR_RETURN(auto imgs, group.list("imgs"));
    std::vector<Color> colors;
    colors.reserve(imgs.size());
    for (const Object& img : imgs) {
      Color c;
      VK_ASSIGN_OR_RETURN(c.back, img.str("BackColor"));
      VK_ASSIGN_OR_RETURN(c.front, img.str("FrontColor"));
      VK_ASSIGN_OR_RETURN(c.backName, text(img, "BackColorText", "BackColorText_en"));
      VK_ASSIGN_OR_RETURN(c.frontName, text(img, "FrontColorText", "FrontColorText_en"));
      colors.push_back(std::move(c));
    }
    for (const Object& type : types) {
      VK_ASSIGN_OR_RETURN(std::string productType, type.str("ProductType"));
      // A product type counts as a device only once it has a colour: a group with empty
      // "imgs" must not make an otherwise empty table look valid.
      if (colors.empty()) continue;
      auto& list = table.colors[productType];
      list.insert(list.end(), colors.begin(), colors.end());
    }
  }
  return {};
}

Result<void> readDevices(const Object& root, Table& table) {
  VK_ASSIGN_OR_RETURN(auto devices, root.list("devices"));
  for (const Object& d : devices) {
    VK_ASSIGN_OR_RETURN(std::string productType, d.str("ProductType"));
    VK_ASSIGN_OR_RETURN(Text released, text(d, "ReleaseDate", "ReleaseDate_en"));
    VK_ASSIGN_OR_RETURN(Text screen, text(d, "ScreenSize", "ScreenSize_en"));
    Model& m = table.models[productType];
    m.ReleaseDate = std::move(released);
    m.ScreenSize = std::move(screen);
  }
  return {};
}

Result<void> readCpus(const Object& root, Table& table) {
  VK_ASSIGN_OR_RETURN(auto cpus, root.list("cpus"));
  for (const Object& c : cpus) {
    VK_ASSIGN_OR_RETURN(std::string productType, c.str("productType"));
    Model m;
    VK_ASSIGN_OR_RETURN(m.Chip, text(c, "displayName", "displayName_en"));
    VK_ASSIGN_OR_RETURN(m.Cores, c.str("coreCount"));
    VK_ASSIGN_OR_RETURN(m.Frequency, c.str("rate"));
    VK_ASSIGN_OR_RETURN(m.Resolution, c.str("resolution"));
    Model& target = table.models[productType];
    target.Chip = std::move(m.Chip);
    target.Cores = std::move(m.Cores);
    target.Frequency = std::move(m.Frequency);
    target.Resolution = std::move(m.Resolution);
  }
  return {};
}

Result<void> readBatteryMakers(const Object& root, Table& table) {
  // The member's name is misspelt in the files this format comes from; it is kept as they have it.
  VK_ASSIGN_OR_RETURN(auto makers, root.list("batfacotry"));
  for (const Object& m : makers) {
    VK_ASSIGN_OR_RETURN(std::string prefix, m.str("Prefix"));
    VK_ASSIGN_OR_RETURN(Text name, text(m, "Cn", "En"));
    if (!prefix.empty()) table.batteries[prefix] = std::move(name);
  }
  return {};
}

}  // namespace

Result<Table> Parse(std::string_view bytes) {
  if (bytes.size() > kMaxTableBytes)
    return fail(fmt::format("devtable: the table is {} bytes, more than the {} allowed",
                            bytes.size(), kMaxTableBytes));
  Json doc;
  try {
    doc = Json::parse(bytes);
  } catch (const Json::exception& e) {
    return fail(std::string(e.what()));
  }
  VK_ASSIGN_OR_RETURN(Object root, Object::of(doc, ""));

  Table table;
  VK_ASSIGN_OR_RETURN(table.Version, root.str("version"));
  VK_TRY(readImages(root, table));
  VK_TRY(readDevices(root, table));
  VK_TRY(readCpus(root, table));
  VK_TRY(readBatteryMakers(root, table));
  if (table.colors.empty() && table.models.empty())
    return fail("devtable: no devices in the table");
  return table;
}

}  // namespace velkaro::devtable
