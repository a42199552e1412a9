/*
 * Pins down how errors behave as they travel up through callers: kinds are found by identity,
 * composed causes and typed details survive wrapping, and texts gain one prefix per level. The
 * helpers half and quarter exist so that the propagation macros run in real functions.
 */
#include "base/error.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

constexpr ErrorKind ErrAlpha{"alpha"};
constexpr ErrorKind ErrBeta{"beta"};
constexpr ErrorKind ErrGamma{"gamma"};
// Same text as alpha, different identity: kinds never compare by text.
constexpr ErrorKind ErrAlphaTwin{"alpha"};

struct CodeDetail {
  int code;
};

TEST(Error, KindIsFoundThroughTwoLevelsOfWrappingAndNoOtherKindIs) {
  // Includes both kinds with the text "alpha", so a lookup that compared texts would fail the
  // inner loop.
  const ErrorKind* kinds[] = {&ErrAlpha, &ErrBeta, &ErrGamma, &ErrAlphaTwin, &ErrTimeout, &ErrEOF};
  for (const ErrorKind* k : kinds) {
    SCOPED_TRACE(std::string(k->text));
    Error twice = Error::wrap("inspect", Error::wrap("start session", Error(*k)));
    // The same kind attached to a typed detail must be found just like a plain one.
    Error typed = Error::wrap("inspect", Error::wrap("x", Error::typed(CodeDetail{1}, "t", k)));
    for (const Error& e : {twice, typed}) {
      EXPECT_TRUE(is(e, *k));
      for (const ErrorKind* other : kinds) {
        if (other != k) {
          EXPECT_FALSE(is(e, *other)) << other->text;
        }
      }
    }
  }
}

TEST(Error, ComposedErrorKeepsBothCausesFindable) {
  Error cause = Error::wrap("dial", Error(ErrTimeout));
  // The text is given in full and the list only makes causes findable, so the cause's words appear
  // once in the expected text below.
  Error joined = Error::compose("alpha (unix /p): " + cause.text(), {Error(ErrAlpha), cause});
  Error outer = Error::wrap("list", Error::wrap("devices", joined));
  EXPECT_EQ(outer.text(), "list: devices: alpha (unix /p): dial: i/o timeout");
  EXPECT_TRUE(is(outer, ErrAlpha));
  EXPECT_TRUE(isTimeout(outer));
  EXPECT_FALSE(is(outer, ErrAlphaTwin));
  EXPECT_FALSE(is(outer, ErrBeta));
}

TEST(Error, TextsRenderAsWrapped) {
  Error e = Error::wrap("start session", Error::wrap("lockdown", Error("bad reply")));
  EXPECT_EQ(e.text(), "start session: lockdown: bad reply");
  EXPECT_EQ(Error(ErrTimeout).text(), "i/o timeout");
}

TEST(Error, TypedDetailIsFoundThroughWrapping) {
  Error typed = Error::typed(CodeDetail{3}, "refused (3)", &ErrGamma);
  Error wrapped = Error::wrap("outer", Error::wrap("inner", typed));
  ASSERT_NE(as<CodeDetail>(wrapped), nullptr);
  EXPECT_EQ(as<CodeDetail>(wrapped)->code, 3);
  EXPECT_TRUE(is(wrapped, ErrGamma));
  EXPECT_EQ(as<CodeDetail>(Error::wrap("outer", Error("plain"))), nullptr);
  // Asking for a type other than the stored one gives null, just as for an error without a detail.
  EXPECT_EQ(as<int>(wrapped), nullptr);
}

Result<int> half(int v) {
  if (v % 2) return fail(Error(ErrAlpha));
  return v / 2;
}

Result<int> quarter(int v) {
  VK_ASSIGN_OR_RETURN(int h, half(v));
  // Only this step adds a prefix; an odd v fails in the line above and passes on the bare "alpha".
  VK_TRY_WRAP("second half", half(h));
  return h / 2;
}

TEST(Error, MacrosPropagate) {
  // 8 halves to 4, the check on 4 passes, and 4 / 2 gives 2.
  EXPECT_EQ(quarter(8).value(), 2);
  // 6 halves to 3, and half(3) then fails in the wrapped step.
  auto bad = quarter(6);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "second half: alpha");
  EXPECT_TRUE(is(bad.error(), ErrAlpha));
}

}  // namespace
}  // namespace velkaro
