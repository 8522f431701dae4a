/*
 * Keeps a scenario's events as small fixed records while the data they carry sits in per-kind
 * stores. Each record points into its store through first and count. Every add appends to the
 * store first and then adds the record, and Add keeps the records in frame order unless ordering
 * is suspended. A statement is packed into the byte store as one What byte, the float's bytes,
 * then the message, and statement() unpacks it in that same layout.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "sim/key_press.h"

namespace airdrift::sim {

namespace {

// Where the next entry of a store goes, as an event records it.
std::uint32_t Position(std::size_t size) {
  // first and count are 32-bit, so a store that outgrows them cannot be addressed by an event.
  if (size > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a scenario's events carry more than 4 GiB");
  }
  return static_cast<std::uint32_t>(size);
}

}  // namespace

void Timeline::AddKeyDown(std::uint64_t frame, std::uint32_t key) {
  AddKeyboard(frame, KeyPress(key));
}

void Timeline::AddKeyUp(std::uint64_t frame, std::uint32_t key) {
  AddKeyboard(frame, KeyRelease(key));
}

void Timeline::AddKeyboard(std::uint64_t frame, const KeyboardCall& call, std::uint32_t line) {
  const std::uint32_t first = Position(keyboards_.size());
  keyboards_.push_back(call);
  // One keyboard call per event, hence count 1.
  Add({frame, line, first, 1, EventKind::kKeyboard});
}

void Timeline::AddSeat(std::uint64_t frame, bool seated, std::uint32_t line) {
  // A seat has no store: its flag rides in first.
  Add({frame, line, seated ? 1u : 0u, 0, EventKind::kSeat});
}

void Timeline::AddOrientation(std::uint64_t frame, const Orientation& orientation,
                              std::uint32_t line) {
  const std::uint32_t first = Position(orientations_.size());
  orientations_.push_back(orientation);
  Add({frame, line, first, 1, EventKind::kOrientation});
}

std::span<std::uint32_t> Timeline::AddInVehicleAnswers(std::uint64_t frame, std::size_t count,
                                                       std::uint32_t line) {
  const std::uint32_t first = Position(answers_.size());
  // The new answers start as zeros for the caller to fill. The returned span is valid only until
  // answers_ grows again, so it must be filled before the next answers are added.
  answers_.resize(answers_.size() + count);
  Add({frame, line, first, Position(answers_.size()) - first, EventKind::kInVehicleAnswers});
  return std::span(answers_).subspan(first);
}

void Timeline::AddIniBytes(std::uint64_t frame, std::string_view bytes, std::uint32_t line) {
  const std::uint32_t first = Position(bytes_.size());
  bytes_.append(bytes);
  Add({frame, line, first, Position(bytes_.size()) - first, EventKind::kIniBytes});
}

void Timeline::AddIniNone(std::uint64_t frame, std::uint32_t line) {
  Add({frame, line, 0, 0, EventKind::kIniNone});
}

void Timeline::AddLifecycle(std::uint64_t frame, Lifecycle step, std::uint32_t line) {
  // The step itself rides in first; lifecycle() casts it back.
  Add({frame, line, static_cast<std::uint32_t>(step), 0, EventKind::kLifecycle});
}

void Timeline::AddStatement(std::uint64_t frame, Statement statement, std::uint32_t line) {
  const std::uint32_t first = Position(bytes_.size());
  bytes_.push_back(static_cast<char>(statement.what));
  // The float's raw bytes follow the What byte. With a 4-byte float, speed 1.5 and message "hi"
  // take 1 + 4 + 2 = 7 bytes. The message is copied, so the caller's text need not outlive the
  // call.
  bytes_.append(reinterpret_cast<const char*>(&statement.speed), sizeof statement.speed);
  bytes_.append(statement.message);
  Add({frame, line, first, Position(bytes_.size()) - first, EventKind::kStatement});
}

std::string_view StatementWord(Statement::What what) {
  switch (what) {
    case Statement::What::kFlying:
      return "flying";
    case Statement::What::kNotFlying:
      return "not-flying";
    case Statement::What::kMessage:
      return "message";
    case Statement::What::kNoMessage:
      return "no-message";
    case Statement::What::kSpeed:
      return "speed";
  }
  // A value outside the enumerators gives "".
  return "";
}

std::string_view LifecycleWord(Lifecycle step) {
  switch (step) {
// Each row of the table expands to a case returning its scenario word.
#define AIRDRIFT_LIFECYCLE_STEP(Enumerator, scenarioWord, traceWord, told) \
  case Lifecycle::Enumerator:                                              \
    return scenarioWord;
#include "sim/lifecycle_steps.def"
  }
  return "";
}

void Timeline::Reserve(std::size_t events, std::size_t answers) {
  events_.reserve(events);
  // Room for a keyboard call per event, since any event may be one.
  keyboards_.reserve(events);
  answers_.reserve(answers);
}

void Timeline::Add(ScenarioEvent event) {
  events_.push_back(event);
  const std::size_t n = events_.size();
  // Earlier events are already in order, so only the last pair needs checking. Adding frames 5, 7
  // and then 6 triggers a sort into 5, 6, 7.
  if (!orderSuspended_ && n > 1 && events_[n - 2].frame > event.frame) SortByFrame();
}

void Timeline::SortByFrame() {
  const auto earlier = [](const ScenarioEvent& a, const ScenarioEvent& b) {
    return a.frame < b.frame;
  };
  // A file written in frame order, as most are, needs no sort's scratch copy of its events.
  if (!std::is_sorted(events_.begin(), events_.end(), earlier)) {
    // Stable, so events of one frame keep the order they were added in.
    std::stable_sort(events_.begin(), events_.end(), earlier);
  }
  // Sorting also ends a suspension, so later adds keep the order themselves.
  orderSuspended_ = false;
}

const KeyboardCall& Timeline::keyboard(const ScenarioEvent& event) const {
  // The event's kind is not checked: the caller must pass a keyboard event.
  return keyboards_[event.first];
}

const Orientation& Timeline::orientation(const ScenarioEvent& event) const {
  return orientations_[event.first];
}

std::span<const std::uint32_t> Timeline::answers(const ScenarioEvent& event) const {
  return std::span(answers_).subspan(event.first, event.count);
}

std::string_view Timeline::bytes(const ScenarioEvent& event) const {
  return std::string_view(bytes_).substr(event.first, event.count);
}

Statement Timeline::statement(const ScenarioEvent& event) const {
  const std::string_view kept = bytes(event);
  // The message is a view into bytes_ past the What byte and the float. It lasts only while that
  // store is not appended to.
  Statement statement{static_cast<Statement::What>(kept.front()), kept.substr(1 + sizeof(float))};
  // The float sits at an odd offset, so it is copied out rather than read through a pointer.
  std::memcpy(&statement.speed, kept.data() + 1, sizeof statement.speed);
  return statement;
}

}  // namespace airdrift::sim
