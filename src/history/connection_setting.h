// A PostgreSQL connection setting (a postgresql:// URL or libpq's key=value list): told apart from
// a file name, and shown in messages only without its passwords.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::history {

// A postgresql:// or postgres:// URL, or a key=value list that starts with one of libpq's keys.
bool isConnectionSetting(std::string_view setting);

// The setting as a message may show it: the password of the URL's user, a password= or
// sslpassword= parameter, or such a key=value pair each read ***. Where the setting is malformed
// (an unquoted password with spaces, a quote that never closes), everything that may belong to
// the password is hidden with it.
std::string shownSetting(std::string_view setting);

// A message about the setting (libpq's own) as one line, with every password of the setting, raw
// or percent-decoded, and every quoted piece of one replaced by ***.
std::string withoutPassword(std::string_view message, std::string_view setting);

// The setting as libpq is to read it: an '@' in a URL's password is escaped, so that the host
// begins after the last '@' as the user meant and not inside the password.
std::string settingForClient(std::string_view setting);

}  // namespace velkaro::history
