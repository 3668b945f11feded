#pragma once
// Touches, taps and keys.
//
// Without focus every touch phase is hit-tested at its own point and offered top-down to the
// objects with touch listeners; the first that answers true consumes it. What nobody consumes
// goes to the global "touch" listeners. setFocus() sends every later phase of that touch to
// one object only, wherever the finger is. Taps are worked out apart from touches: a touch
// that ends near where it began makes a tap, offered top-down to tap listeners after the
// touch's "ended" phase, whoever consumed the touch.
//
// A scroll view takes over a touch that an object inside it holds (the one that consumed its
// "began" phase, or that has its focus) once the finger moves past the view's takeover
// distance: that object gets "cancelled", the view gets the focus, and the touch makes no tap.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

namespace platform {

class Runtime;

enum class KeyPhase { Down, Up };
inline const char* nameOf(KeyPhase p) { return p == KeyPhase::Down ? "down" : "up"; }

struct KeyEvent {
  std::string keyName;  // "back", "escape", ...
  KeyPhase phase = KeyPhase::Down;
};
using KeyListener = std::function<bool(const KeyEvent&)>;  // true: consumed

// Text entry: typed text (UTF-8, as the keyboard or the system's input method gives it) and
// the editing keys go to one receiver at a time, the focused text field.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };
struct TextEntry {
  std::string text;             // typed text, or empty for a key
  std::optional<EditKey> key;   // an editing key
  bool shift = false;           // held with the key (extends a selection)
};
using TextReceiver = std::function<void(const TextEntry&)>;

class Input {
 public:
  explicit Input(Runtime& rt);

  // --- Delivery (the window and tests) ----------------------------------------------------
  void touch(TouchPhase phase, double x, double y, int id = 0);
  // A whole tap: began and ended at one point (and so a tap).
  void tapAt(double x, double y, int id = 0);
  // A drag in `steps` moved phases.
  void drag(double x1, double y1, double x2, double y2, int steps = 8, int id = 0);
  // Returns whether a listener consumed it. An unconsumed "back"/"escape" going down does the
  // platform's own back action: the app exits.
  bool key(const std::string& keyName, KeyPhase phase = KeyPhase::Down);
  // Back key: down, then up. Returns whether the down phase was consumed.
  bool pressBack();

  // --- Focus ------------------------------------------------------------------------------
  void setFocus(const Ref<DisplayObject>& obj, int touchId = 0);
  void clearFocus(int touchId = 0) { setFocus(nullptr, touchId); }
  Ref<DisplayObject> focus(int touchId = 0) const;

  // --- Global listeners -------------------------------------------------------------------
  int addTouchListener(TouchListener fn);  // touches nobody consumed
  // The same, removed when `owner` ends (0 and nothing added when it has ended).
  int addTouchListener(const Owner& owner, TouchListener fn);
  void removeTouchListener(int id);
  // Keys go to these in the order they were added; the first that answers true consumes.
  int addKeyListener(KeyListener fn);
  void removeKeyListener(int id);

  // --- Text entry -------------------------------------------------------------------------
  // Makes fn the receiver until owner ends, another takes its place or it is cleared; the one
  // before it gets nothing more, but its onLost runs (after the new one is in place). While
  // there is a receiver the window turns its text input on and sends Backspace to it instead
  // of going back. Returns an id for clearTextReceiver.
  int setTextReceiver(const Owner& owner, TextReceiver fn, std::function<void()> onLost = {});
  // Clears the receiver when it is still the one of that id.
  void clearTextReceiver(int id);
  bool hasTextReceiver() const;
  int textReceiverId() const { return hasTextReceiver() ? receiverId_ : 0; }
  // Delivery (the window, headless scripts, tests): false when nobody receives.
  bool typeText(const std::string& utf8);
  bool editKey(EditKey key, bool shift = false);

  // Greatest distance (content units) between the start and end of a touch that still taps,
  // and the window for counting several taps.
  double tapSlop = 10;
  Ms multiTapWindow = 350;

  void objectRemoved(DisplayObject* obj);

 private:
  struct TouchRecord {
    double xStart = 0, yStart = 0;
    Ms start = 0;
    WeakRef<DisplayObject> focus;
    bool focusSet = false;  // focus was given to an object that may since be gone
    std::vector<WeakRef<DisplayObject>> beganOn;
    WeakRef<DisplayObject> holder;  // consumed the "began" phase
    bool takeoverDecided = false;   // a scroll view took the touch, or its holder keeps it
    bool takenOver = false;
  };
  void deliverTap(double x, double y);
  // On a moved phase: lets a scroll view around the holder take the touch. True when one did.
  bool offerTakeover(TouchRecord& rec, const TouchEvent& ev);

  Runtime& rt_;
  std::map<int, TouchRecord> touches_;
  std::vector<std::pair<int, std::shared_ptr<TouchListener>>> touchListeners_;
  // Listeners bound to an owner: their registration on it, and a token the owner's ender
  // holds weakly (so an owner that outlives the input calls nothing).
  struct Bound {
    OwnerLink link;
    std::shared_ptr<int> token;
  };
  std::map<int, Bound> bound_;
  std::vector<std::pair<int, std::shared_ptr<KeyListener>>> keyListeners_;
  bool deliverEntry(const TextEntry& entry);
  std::optional<Owner> receiverOwner_;
  std::shared_ptr<TextReceiver> receiver_;
  std::function<void()> receiverLost_;
  int receiverId_ = 0;
  int nextId_ = 1;
  Ms lastTapTime_ = -1000000;
  double lastTapX_ = 0, lastTapY_ = 0;
  int tapCount_ = 0;
};

}  // namespace platform
