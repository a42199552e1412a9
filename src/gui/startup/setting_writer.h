// SettingWriter: the window's remembered settings, written off the UI thread. QSettings reads,
// rewrites and locks its file at each change, milliseconds that a language switch would otherwise
// spend before its frame. The latest value of a key wins, and every write has ended when the
// writer is destroyed.
#pragma once

#include <QString>
#include <QVariant>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace velkaro::gui {

class SettingWriter {
 public:
  SettingWriter() = default;
  SettingWriter(const SettingWriter&) = delete;
  SettingWriter& operator=(const SettingWriter&) = delete;
  ~SettingWriter();

  void set(const QString& key, const QVariant& value);
  // Returns once every value set so far is in the settings file.
  void flush();

 private:
  void writeAll();

  std::mutex lock;
  std::condition_variable done;
  std::map<QString, QVariant> pending;
  bool writing = false;
  std::thread worker;
};

}  // namespace velkaro::gui
