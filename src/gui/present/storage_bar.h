// The storage details' usage bar: a rounded track with one plain rectangle per usage entry from
// the left, each clipped to the track's rounded outline, and a sliver for the tiniest entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/present/paint.h"
#include "gui/present/path.h"

namespace velkaro::gui::present {

// One slice of the storage bar.
struct Usage {
  std::string label{};
  std::int64_t bytes = 0;
  Paint paint{};

  bool operator==(const Usage&) const = default;
};

inline constexpr double kStorageBarHeight = 22;
inline constexpr double kStorageBarRadius = 11;
// The narrowest an entry with any bytes is drawn, so that it stays visible on a large disk.
inline constexpr double kMinimumSliver = 2;

struct BarSegment {
  Rect rect{};     // the plain rectangle, already cut at the track's right end
  Path outline{};  // the rectangle clipped to the track's rounded outline
  Paint paint{};
};

struct StorageBar {
  Rect track{};
  double radius = kStorageBarRadius;
  Paint trackPaint{};
  std::vector<BarSegment> segments{};
};

// Each entry takes its share of `total` of the width, at least the sliver; entries without a
// positive share are skipped; the free space is the track left visible on the right.
StorageBar storageBar(double width, std::int64_t total, const std::vector<Usage>& usage,
                      double height = kStorageBarHeight);

// The part of the rounded rectangle (0, 0, width, height, radius) between x0 and x1.
Path clippedToRoundedRect(double x0, double x1, double width, double height, double radius);

}  // namespace velkaro::gui::present
