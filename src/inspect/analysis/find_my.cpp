#include "inspect/analysis/find_my.h"

#include "base/ascii.h"
#include "inspect/analysis/accessors.h"
#include "inspect/record/id_mark.h"
#include "locales/messages.h"
#include "plistx/plist.h"

namespace velkaro::inspect {

FindMyState findMyState(const RawData& raw, std::string_view lang) {
  Values v(raw);
  if (auto associated = boolean(v.domain("com.apple.fmip", "IsAssociated")))
    return {*associated, true, {}};
  const plistx::Value* ram = v.root("NonVolatileRAM");
  const plistx::Dictionary* d = ram ? plistx::Dict(*ram) : nullptr;
  if (d == nullptr) return {};
  const auto locked = text(plistx::find(*d, "fm-activation-locked"));
  if (locked.empty()) return {};
  FindMyState state{equalsIgnoreCase(locked, "YES"), true,
                    "NVRAM fm-activation-locked = " + locked};
  const auto account = text(plistx::find(*d, "fm-account-masked"));
  if (!account.empty()) {
    const auto m = locales::In(lang);
    state.note = m.JoinList(state.note, m.FindMyAccount(markId(IdKind::Account, account)));
  }
  return state;
}

}  // namespace velkaro::inspect
