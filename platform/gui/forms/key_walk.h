// The keyboard walk of a window, for the test scripts: Tab pressed in its focused control until
// the focus comes round, each page of its page controls turned by arrows on the tab bar and
// walked again, then Esc pressed; the keys go to the focused widget as the user's do.
#pragma once

#include <string>
#include <vector>

class TCustomForm;

struct TKeyWalk {
  std::vector<std::string> Chain;   // the controls Tab reached, in order ("Form.Name")
  std::vector<std::string> Missed;  // controls a user could operate that Tab never reached
  std::string Stuck;                // the control Tab stayed in or left the window from, "" when none
  bool StaysUp = false;             // Esc left the window up
};

// Walks `form` (shown) by keys; Esc at the end closes it or, a modal one, ends its loop (a
// window that frees itself as it closes is gone when this returns).
TKeyWalk WalkByKeys(TCustomForm& form);
