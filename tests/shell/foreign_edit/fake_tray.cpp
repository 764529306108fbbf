// A bare X client that stands for a desktop's tray (the freedesktop system tray protocol): it
// takes the tray selection of screen 0, announces itself and prints "ready WINDOW", then
// "docked WINDOW" for each icon window that asks to be docked.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Interns `name`, creating the atom if the server lacks it; a failed reply yields XCB_ATOM_NONE,
// and the reply is freed either way.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// Flushes after each line so a process reading through a pipe sees every line at once instead of
// when the buffer fills.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  // The tray selection is named for screen 0 only; the opcode atom tells dock requests apart from
  // other client messages.
  const xcb_atom_t selection = Atom(c, "_NET_SYSTEM_TRAY_S0"), opcode = Atom(c, "_NET_SYSTEM_TRAY_OPCODE");
  const xcb_atom_t manager = Atom(c, "MANAGER"), visual = Atom(c, "_NET_SYSTEM_TRAY_VISUAL");
  // Offers the root visual to icons as the visual they should use.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, visual, XCB_ATOM_VISUALID, 32, 1, &screen->root_visual);
  xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
  // The MANAGER announcement carries the time, the selection atom and the owning window in
  // data32[0..2], and goes to the root with the structure-notify mask so that clients watching the
  // root see it.
  xcb_client_message_event_t announce{};
  announce.response_type = XCB_CLIENT_MESSAGE;
  announce.format = 32;
  announce.window = screen->root;
  announce.type = manager;
  announce.data.data32[0] = XCB_CURRENT_TIME;
  announce.data.data32[1] = selection;
  announce.data.data32[2] = window;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
  xcb_flush(c);
  Say("ready " + std::to_string(window));
  // The loop ends only when the connection fails and no event comes back; the program then exits
  // with 0.
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      // data32[2] of a dock request holds the icon window that is printed.
      if (message->type == opcode && message->data.data32[1] == 0)  // SYSTEM_TRAY_REQUEST_DOCK
        Say("docked " + std::to_string(message->data.data32[2]));
    }
    std::free(event);
  }
  return 0;
}
