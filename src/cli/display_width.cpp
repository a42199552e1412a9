#include "cli/display_width.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace velkaro::cli {
namespace {

// The character at `i` and its width; `i` moves past it.
std::size_t nextWidth(std::string_view s, std::size_t& i) {
  UChar32 c = 0;
  std::int32_t at = static_cast<std::int32_t>(i);
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(s.data()), at, static_cast<std::int32_t>(s.size()),
          c);
  i = static_cast<std::size_t>(at);
  if (c < 0) return 1;
  const auto category = u_charType(c);
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR)
    return 0;
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace

std::size_t displayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += nextWidth(utf8, i);
  return width;
}

std::string fitColumns(std::string_view utf8, std::size_t columns) {
  std::size_t width = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    width += nextWidth(utf8, i);
    if (width > columns) return std::string(utf8.substr(0, start));
    end = i;
  }
  return std::string(utf8.substr(0, end));
}

std::string padColumns(std::string_view utf8, std::size_t columns) {
  std::string out(utf8);
  const std::size_t width = displayWidth(utf8);
  if (width < columns) out.append(columns - width, ' ');
  return out;
}

}  // namespace velkaro::cli
