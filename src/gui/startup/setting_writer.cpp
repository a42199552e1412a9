#include "gui/startup/setting_writer.h"

#include <QSettings>

namespace velkaro::gui {

SettingWriter::~SettingWriter() {
  flush();
  if (worker.joinable()) worker.join();
}

void SettingWriter::set(const QString& key, const QVariant& value) {
  std::unique_lock guard(lock);
  pending[key] = value;
  if (writing) return;  // the running writer takes it on its next turn
  writing = true;
  // The previous writer has found nothing left and is ending, if it has not ended.
  if (worker.joinable()) {
    guard.unlock();
    worker.join();
    guard.lock();
  }
  worker = std::thread([this] { writeAll(); });
}

void SettingWriter::flush() {
  std::unique_lock guard(lock);
  done.wait(guard, [this] { return !writing; });
}

void SettingWriter::writeAll() {
  for (;;) {
    std::map<QString, QVariant> batch;
    {
      std::lock_guard guard(lock);
      if (pending.empty()) {
        writing = false;
        done.notify_all();
        return;
      }
      batch.swap(pending);
    }
    QSettings settings;
    for (const auto& [key, value] : batch) settings.setValue(key, value);
    settings.sync();
  }
}

}  // namespace velkaro::gui
