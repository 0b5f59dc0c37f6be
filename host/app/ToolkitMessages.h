#pragma once
// What the toolkit writes on standard error. Installed before the application object is made:
// while it is made the toolkit's messages are held, and when it finds no display to open the
// windows on, the run ends there with a message that says so and exit code 2 in place of the
// toolkit's abort; once it is made, the held messages are written.
class TToolkitMessages {
 public:
  // quiet drops the toolkit's known noise, which says nothing to whoever reads the run's errors:
  // the runtime folder it chose itself, and the features that the window system lacks (offscreen).
  explicit TToolkitMessages(bool quiet);
  ~TToolkitMessages();
  TToolkitMessages(const TToolkitMessages&) = delete;
  TToolkitMessages& operator=(const TToolkitMessages&) = delete;

  // The application object exists: the held messages are written, and those that follow go out
  // as they come.
  void Started();
};
