// The product as it was marketed: the built-in list of iPhone models (marketing name and year of
// release by product type) and the storage size printed on the box for a raw disk size.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro::inspect {

struct Model {
  std::string Name;
  int Year = 0;
};

// The built-in model list, product type to model, with the names in English.
const std::map<std::string, Model, std::less<>>& ModelList();

// The model of a product type with its name in `lang` (the SE generations have localised
// names); none when the product type is not in the list.
std::optional<Model> LookupModel(std::string_view productType, std::string_view lang);

// The marketed size of a disk of `bytes` bytes ("128 GB", "1 TB"): the smallest usual size that
// is not below the decimal gigabytes, since the usable size is always a little smaller.
std::string NominalCapacity(std::int64_t bytes);

}  // namespace velkaro::inspect
