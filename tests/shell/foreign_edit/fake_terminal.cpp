// A bare X client that stands for another program, a terminal among them, by its window class:
//   fake_terminal CLASS SELECTION CLIPBOARD [PASTE_DELAY_MS]
// Its window has the keyboard focus; it holds the primary selection (SELECTION, "\n" for a line
// break) and the clipboard (CLIPBOARD). It prints one line for each event, "\n" and "\r" written
// as \n and \r:
//   ready WINDOW              once its window shows
//   key KEYCODE STATE         each key pressed in its window
//   pasted TEXT               after Shift+Insert (in an "xterm" the primary selection), Ctrl+V
//                             or Ctrl+Shift+V (the clipboard), waiting PASTE_DELAY_MS first
// and answers "get PRIMARY" or "get CLIPBOARD" on its standard input with "PRIMARY TEXT" or
// "CLIPBOARD TEXT" (TEXT "-" when nobody holds it).
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_connection_t* c;
xcb_window_t window;
xcb_atom_t clipboardAtom, utf8Atom, targetsAtom, propertyAtom;
std::string selectionText, clipboardText;

xcb_atom_t Atom(const char* name) {
  auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) out += ch == '\n' ? std::string("\\n") : ch == '\r' ? std::string("\\r") : std::string(1, ch);
  return out;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The first key code of `keysym` in the server's keyboard mapping.
xcb_keycode_t KeyCode(uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto* map = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  xcb_keycode_t found = 0;
  for (int i = 0; i < count * map->keysyms_per_keycode && !found; ++i)
    if (syms[i] == keysym) found = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
  std::free(map);
  return found;
}

// Asks the owner of `selection` for its text and waits for it (answering requests meanwhile);
// "-" when nobody holds it.
std::string Fetch(xcb_atom_t selection);

void Answer(const xcb_selection_request_event_t& request) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = request.property ? request.property : request.target;
  const std::string& text = request.selection == XCB_ATOM_PRIMARY ? selectionText : clipboardText;
  if (request.target == targetsAtom) {
    const xcb_atom_t targets[] = {targetsAtom, utf8Atom, XCB_ATOM_STRING};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, XCB_ATOM_ATOM, 32, 3, targets);
  } else if (request.target == utf8Atom || request.target == XCB_ATOM_STRING) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, request.target, 8,
                        uint32_t(text.size()), text.data());
  } else {
    notify.property = XCB_NONE;
  }
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(c);
}

std::string Fetch(xcb_atom_t selection) {
  xcb_convert_selection(c, window, selection, utf8Atom, propertyAtom, XCB_CURRENT_TIME);
  xcb_flush(c);
  for (;;) {
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (!event) return "-";
    const int type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) {
      Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
    } else if (type == XCB_SELECTION_NOTIFY) {
      auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
      std::string text = "-";
      if (notify->property != XCB_NONE) {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, propertyAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24), nullptr);
        if (reply) text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                               size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
      }
      std::free(event);
      return text;
    }
    std::free(event);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string windowClass = argv[1];
  for (const char* p = argv[2]; *p; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      selectionText += '\n';
      ++p;
    } else {
      selectionText += *p;
    }
  }
  clipboardText = argv[3];
  const int pasteDelay = argc > 4 ? std::atoi(argv[4]) : 0;

  c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  window = xcb_generate_id(c);
  const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 300, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
  const std::string classValue = windowClass + '\0' + windowClass + '\0';
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      uint32_t(classValue.size()), classValue.data());
  const std::string title = "fake " + windowClass;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      uint32_t(title.size()), title.data());
  xcb_map_window(c, window);
  clipboardAtom = Atom("CLIPBOARD");
  utf8Atom = Atom("UTF8_STRING");
  targetsAtom = Atom("TARGETS");
  propertyAtom = Atom("FAKE_TERMINAL_PASTE");
  xcb_set_selection_owner(c, window, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
  xcb_set_selection_owner(c, window, clipboardAtom, XCB_CURRENT_TIME);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  const xcb_keycode_t insert = KeyCode(0xff63), v = KeyCode('v');
  Say("ready " + std::to_string(window));

  std::string input;
  for (;;) {
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const int type = event->response_type & 0x7f;
      if (type == XCB_SELECTION_REQUEST) {
        Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
      } else if (type == XCB_KEY_PRESS) {
        const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        Say("key " + std::to_string(key->detail) + " " + std::to_string(key->state));
        const bool shift = key->state & XCB_MOD_MASK_SHIFT, ctrl = key->state & XCB_MOD_MASK_CONTROL;
        // Shift+Insert pastes the primary selection in an xterm and the clipboard elsewhere.
        const bool shiftInsert = key->detail == insert && shift && !ctrl;
        const bool fromSelection = shiftInsert && windowClass == "xterm";
        if (shiftInsert || (key->detail == v && ctrl)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(pasteDelay));
          Say("pasted " + Escaped(Fetch(fromSelection ? xcb_atom_t(XCB_ATOM_PRIMARY) : clipboardAtom)));
        }
      }
      std::free(event);
    }
    if (xcb_connection_has_error(c)) return 1;
    if (poll(fds, 2, -1) < 0) return 1;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) return 0;
      input.append(buffer, size_t(n));
      for (size_t end; (end = input.find('\n')) != std::string::npos;) {
        const std::string line = input.substr(0, end);
        input.erase(0, end + 1);
        if (line == "get PRIMARY") Say("PRIMARY " + Escaped(Fetch(XCB_ATOM_PRIMARY)));
        if (line == "get CLIPBOARD") Say("CLIPBOARD " + Escaped(Fetch(clipboardAtom)));
      }
    }
  }
}
