// File conduit packets as the device side writes and reads them, for scripted peers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "base/stream.h"
#include "services/afc_packet.h"

namespace velkaro::services::testing {

struct AnswerSpec {
  std::uint64_t number = 1;
  std::uint64_t op = afc::OpStatus;
  Bytes params;
  Bytes data;
  std::string_view magic = "CFA6LPAA";
  // Lengths as written; 0 means the true ones.
  std::uint64_t entireLength = 0, thisLength = 0;
};

inline Bytes encodeAnswer(const AnswerSpec& a) {
  Bytes out(a.magic.begin(), a.magic.end());
  const std::uint64_t thisLength = a.thisLength ? a.thisLength : 40 + a.params.size();
  const std::uint64_t entire =
      a.entireLength ? a.entireLength : 40 + a.params.size() + a.data.size();
  afc::putLE64(out, entire);
  afc::putLE64(out, thisLength);
  afc::putLE64(out, a.number);
  afc::putLE64(out, a.op);
  out.insert(out.end(), a.params.begin(), a.params.end());
  out.insert(out.end(), a.data.begin(), a.data.end());
  return out;
}

inline Bytes le64(std::uint64_t v) {
  Bytes out;
  afc::putLE64(out, v);
  return out;
}

inline Bytes status(std::uint64_t code) { return le64(code); }

inline Bytes nulJoined(std::initializer_list<std::string_view> pieces) {
  Bytes out;
  for (std::string_view p : pieces) {
    out.insert(out.end(), p.begin(), p.end());
    out.push_back(0);
  }
  return out;
}

struct SeenRequest {
  Bytes header;  // all 40 bytes
  std::uint64_t entire = 0, thisLength = 0, number = 0, op = 0;
  Bytes params;
};

// Reads one request as the device would; fails the test on a short read.
inline SeenRequest takeRequest(Stream& s) {
  SeenRequest r;
  r.header.resize(40);
  auto got = s.readFull(r.header);
  EXPECT_TRUE(got) << got.error().text();
  if (!got) return r;
  r.entire = afc::getLE64(r.header, 8);
  r.thisLength = afc::getLE64(r.header, 16);
  r.number = afc::getLE64(r.header, 24);
  r.op = afc::getLE64(r.header, 32);
  if (r.thisLength >= 40 && r.thisLength < (1u << 20)) {
    r.params.resize(r.thisLength - 40);
    EXPECT_TRUE(s.readFull(r.params));
  }
  return r;
}

}  // namespace velkaro::services::testing
