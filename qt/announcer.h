// What a screen reader says when the results change. After each user event that changes the
// service life or the end date, one sentence naming both, as the web page announces it ("service
// life 3Days+00:48:07, end date 03/08/07 09:52:10"), preceded by the start date the form put back
// when it replaced the user's text.
//
// Qt 6.4 has no announcement event, and Orca speaks no text change outside the object that has
// the focus. It does speak a notification as it appears: the sentence is the name of an
// accessible object of the notification role, which is shown anew for each sentence. Orca
// interrupts whatever it is saying for a notification, so the sentence waits for a short pause
// after the last change: the "checked" or the item name that answers the user's key is heard
// first, as the page's polite announcement lets it be. Nothing of this runs while no screen reader
// listens.
#pragma once

#include <QAccessibleObject>
#include <QObject>
#include <QString>

#include <chrono>

#include <functional>

class QTimer;

namespace qt {

class ResultsAnnouncer : public QObject {
  Q_OBJECT

 public:
  // `sentence` composes the sentence for the results shown, after `startReset` (the start date
  // the form wrote, or empty).
  ResultsAnnouncer(QWidget* window, std::function<QString(const QString& startReset)> sentence);

  // A result field was written by the program: the sentence is made after the pause.
  void resultWritten();
  // The start field was written by the program, with this text.
  void startWritten(const QString& text);
  // Takes the results shown as the ones already heard (the window as it opens).
  void takeAsHeard();

  // The last sentence announced.
  const QString& sentence() const { return heard_; }

 private:
  // Time enough for a screen reader to say the one or two words that answer a key.
  static constexpr std::chrono::milliseconds kPause{400};

  void announce();

  std::function<QString(const QString&)> compose_;
  QTimer* pause_ = nullptr;  // made when the first result is written for a screen reader
  QString heard_;            // the sentence announced last, or taken as heard
  QString startReset_;       // the start date the form wrote during the event
};

// What a screen reader is shown of the announcer: a notification whose name is the sentence, in
// the window it belongs to (it is not among the window's children: only its showing is heard).
class AccessibleAnnouncement : public QAccessibleObject {
 public:
  explicit AccessibleAnnouncement(ResultsAnnouncer* announcer);
  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override;
  QRect rect() const override;

 private:
  ResultsAnnouncer* announcer() const { return static_cast<ResultsAnnouncer*>(object()); }
};

}  // namespace qt
