#include "inspect/reference/models.h"

#include <fmt/format.h>

#include "locales/messages.h"

namespace velkaro::inspect {

const std::map<std::string, Model, std::less<>>& ModelList() {
  static const std::map<std::string, Model, std::less<>> list = {
      {"iPhone8,1", {"iPhone 6s", 2015}},
      {"iPhone8,2", {"iPhone 6s Plus", 2015}},
      {"iPhone8,4", {"iPhone SE (1st generation)", 2016}},
      {"iPhone9,1", {"iPhone 7", 2016}},
      {"iPhone9,3", {"iPhone 7", 2016}},
      {"iPhone9,2", {"iPhone 7 Plus", 2016}},
      {"iPhone9,4", {"iPhone 7 Plus", 2016}},
      {"iPhone10,1", {"iPhone 8", 2017}},
      {"iPhone10,4", {"iPhone 8", 2017}},
      {"iPhone10,2", {"iPhone 8 Plus", 2017}},
      {"iPhone10,5", {"iPhone 8 Plus", 2017}},
      {"iPhone10,3", {"iPhone X", 2017}},
      {"iPhone10,6", {"iPhone X", 2017}},
      {"iPhone11,2", {"iPhone XS", 2018}},
      {"iPhone11,4", {"iPhone XS Max", 2018}},
      {"iPhone11,6", {"iPhone XS Max", 2018}},
      {"iPhone11,8", {"iPhone XR", 2018}},
      {"iPhone12,1", {"iPhone 11", 2019}},
      {"iPhone12,3", {"iPhone 11 Pro", 2019}},
      {"iPhone12,5", {"iPhone 11 Pro Max", 2019}},
      {"iPhone12,8", {"iPhone SE (2nd generation)", 2020}},
      {"iPhone13,1", {"iPhone 12 mini", 2020}},
      {"iPhone13,2", {"iPhone 12", 2020}},
      {"iPhone13,3", {"iPhone 12 Pro", 2020}},
      {"iPhone13,4", {"iPhone 12 Pro Max", 2020}},
      {"iPhone14,4", {"iPhone 13 mini", 2021}},
      {"iPhone14,5", {"iPhone 13", 2021}},
      {"iPhone14,2", {"iPhone 13 Pro", 2021}},
      {"iPhone14,3", {"iPhone 13 Pro Max", 2021}},
      {"iPhone14,6", {"iPhone SE (3rd generation)", 2022}},
      {"iPhone14,7", {"iPhone 14", 2022}},
      {"iPhone14,8", {"iPhone 14 Plus", 2022}},
      {"iPhone15,2", {"iPhone 14 Pro", 2022}},
      {"iPhone15,3", {"iPhone 14 Pro Max", 2022}},
      {"iPhone15,4", {"iPhone 15", 2023}},
      {"iPhone15,5", {"iPhone 15 Plus", 2023}},
      {"iPhone16,1", {"iPhone 15 Pro", 2023}},
      {"iPhone16,2", {"iPhone 15 Pro Max", 2023}},
      {"iPhone17,3", {"iPhone 16", 2024}},
      {"iPhone17,4", {"iPhone 16 Plus", 2024}},
      {"iPhone17,1", {"iPhone 16 Pro", 2024}},
      {"iPhone17,2", {"iPhone 16 Pro Max", 2024}},
      {"iPhone17,5", {"iPhone 16e", 2025}},
      {"iPhone18,3", {"iPhone 17", 2025}},
      {"iPhone18,4", {"iPhone Air", 2025}},
      {"iPhone18,1", {"iPhone 17 Pro", 2025}},
      {"iPhone18,2", {"iPhone 17 Pro Max", 2025}},
  };
  return list;
}

std::optional<Model> LookupModel(std::string_view productType, std::string_view lang) {
  const auto& list = ModelList();
  auto it = list.find(productType);
  if (it == list.end()) return std::nullopt;
  Model m = it->second;
  // The generation in the SE names is words, not a number, so they are translated.
  if (productType == "iPhone8,4") m.Name = locales::In(lang).ModelSE1();
  if (productType == "iPhone12,8") m.Name = locales::In(lang).ModelSE2();
  if (productType == "iPhone14,6") m.Name = locales::In(lang).ModelSE3();
  return m;
}

std::string NominalCapacity(std::int64_t bytes) {
  // Older phones report a little more than the size on their box (a 16 GB unit gives 16.24 GB),
  // so a size still counts when the bytes exceed it by up to 5 %. Compared in whole bytes, so
  // the boundary is exact.
  constexpr std::int64_t kBytesPerGBWithMargin = 1'050'000'000;
  for (std::int64_t size : {8, 16, 32, 64, 128, 256, 512, 1024, 2048}) {
    if (bytes > size * kBytesPerGBWithMargin) continue;
    return size < 1024 ? fmt::format("{} GB", size) : fmt::format("{} TB", size / 1024);
  }
  return fmt::format("{:.0f} GB", static_cast<double>(bytes) / 1e9);
}

}  // namespace velkaro::inspect
