// The announcement of the results to screen readers (see announcer.h).
#include "qt/announcer.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace qt {

namespace {

// Qt asks every factory for every object it reports on, once per class of the object: the class
// name is compared first.
QAccessibleInterface* announcementFactory(const QString& className, QObject* object) {
  if (className == QLatin1StringView(ResultsAnnouncer::staticMetaObject.className())) {
    return new AccessibleAnnouncement(static_cast<ResultsAnnouncer*>(object));
  }
  return nullptr;
}

}  // namespace

ResultsAnnouncer::ResultsAnnouncer(QWidget* window, std::function<QString(const QString&)> sentence)
    : QObject(window), compose_(std::move(sentence)) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(announcementFactory);
    return true;
  }();
  (void)factoryInstalled;
}

void ResultsAnnouncer::resultWritten() {
  if (!QAccessible::isActive()) return;
  if (pause_ == nullptr) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPause);
    connect(pause_, &QTimer::timeout, this, &ResultsAnnouncer::announce);
  }
  // Every result of the event is written before the pause ends, and so are those of the events
  // that follow within it: one sentence for them all.
  pause_->start();
}

void ResultsAnnouncer::startWritten(const QString& text) {
  if (!QAccessible::isActive()) return;
  startReset_ = text;
  resultWritten();
}

void ResultsAnnouncer::takeAsHeard() {
  if (!QAccessible::isActive()) return;  // a screen reader that comes later hears the next change
  if (pause_ != nullptr) pause_->stop();
  startReset_.clear();
  heard_ = compose_(QString());
}

void ResultsAnnouncer::announce() {
  const QString startReset = std::exchange(startReset_, QString());
  const QString sentence = compose_(startReset);
  if (sentence == heard_) return;  // the same words again would tell nothing new
  heard_ = sentence;
  // The notification appears, named with the sentence.
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

// ---------------------------------------------------------------------------------------------

AccessibleAnnouncement::AccessibleAnnouncement(ResultsAnnouncer* announcer)
    : QAccessibleObject(announcer) {}

QAccessibleInterface* AccessibleAnnouncement::parent() const {
  return QAccessible::queryAccessibleInterface(announcer()->parent());
}

QString AccessibleAnnouncement::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? announcer()->sentence() : QString();
}

QAccessible::State AccessibleAnnouncement::state() const {
  QAccessible::State state;
  state.readOnly = true;
  return state;
}

QRect AccessibleAnnouncement::rect() const {
  // Where the window is: the notification belongs to it and has no place of its own.
  const auto* window = static_cast<const QWidget*>(announcer()->parent());
  return QRect(window->mapToGlobal(QPoint(0, 0)), QSize(0, 0));
}

}  // namespace qt
