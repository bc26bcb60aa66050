/* Plays the user's part at the X server where WebDriver cannot reach: native dialogs and the
 * window manager's close request. Used by the desktop end-to-end tests under Xvfb.
 *
 *   x11-input close TITLE          asks the window titled TITLE to close (WM_DELETE_WINDOW)
 *   x11-input dialog KEY...        waits for a dialog (a window transient for another), focuses
 *                                  it and presses the keys: X key names such as Escape, Return
 *                                  or ctrl+l, or text:SOME TEXT to type
 *   x11-input variant TITLE        prints the theme variant GTK asks the window manager to draw
 *                                  the window titled TITLE in ("dark", or nothing for the default)
 *
 * Exits 0 when done, 1 when no such window showed within 30 s, 2 on bad usage. */

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*WindowTest)(Display*, Window, const char*);

static int hasTitle(Display* display, Window window, const char* title) {
  char* name = NULL;
  int matches = XFetchName(display, window, &name) && name != NULL && strcmp(name, title) == 0;
  if (name != NULL) XFree(name);
  return matches;
}

static int isVisibleDialog(Display* display, Window window, const char* unused) {
  (void)unused;
  Window parent = None;
  XWindowAttributes attributes;
  return XGetTransientForHint(display, window, &parent) && parent != None &&
         XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

static Window findWindow(Display* display, Window root, WindowTest test, const char* argument) {
  Window unusedRoot, unusedParent, *children = NULL;
  unsigned count = 0;
  Window found = None;
  if (!XQueryTree(display, root, &unusedRoot, &unusedParent, &children, &count)) return None;
  for (unsigned i = count; i-- > 0 && found == None;) {
    if (test(display, children[i], argument))
      found = children[i];
    else
      found = findWindow(display, children[i], test, argument);
  }
  if (children != NULL) XFree(children);
  return found;
}

static Window awaitWindow(Display* display, WindowTest test, const char* argument) {
  for (int attempt = 0; attempt < 600; attempt++) {
    Window window = findWindow(display, DefaultRootWindow(display), test, argument);
    if (window != None) return window;
    usleep(50 * 1000);
  }
  return None;
}

/* Presses the key that gives symbol, with Shift where the symbol needs it and with Control when
 * asked. */
static void press(Display* display, KeySym symbol, int withControl) {
  KeyCode code = XKeysymToKeycode(display, symbol);
  if (code == 0) return;
  KeyCode modifiers[2] = {0, 0};
  if (XkbKeycodeToKeysym(display, code, 0, 0) != symbol)
    modifiers[0] = XKeysymToKeycode(display, XK_Shift_L);
  if (withControl) modifiers[1] = XKeysymToKeycode(display, XK_Control_L);
  for (int i = 0; i < 2; i++)
    if (modifiers[i]) XTestFakeKeyEvent(display, modifiers[i], True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  for (int i = 0; i < 2; i++)
    if (modifiers[i]) XTestFakeKeyEvent(display, modifiers[i], False, CurrentTime);
  XSync(display, False);
  usleep(20 * 1000);
}

static int closeWindow(Display* display, const char* title) {
  Window window = awaitWindow(display, hasTitle, title);
  if (window == None) return 1;
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

static int typeIntoDialog(Display* display, int count, char** keys) {
  Window dialog = awaitWindow(display, isVisibleDialog, NULL);
  if (dialog == None) return 1;
  /* The dialog builds its widgets while it maps; give it a moment before typing. */
  usleep(500 * 1000);
  XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
  XSync(display, False);
  usleep(200 * 1000);
  for (int i = 0; i < count; i++) {
    if (strncmp(keys[i], "text:", 5) == 0) {
      /* Latin-1 characters are their own key symbols. */
      for (const unsigned char* c = (const unsigned char*)keys[i] + 5; *c != '\0'; c++)
        press(display, *c, 0);
    } else if (strncmp(keys[i], "ctrl+", 5) == 0) {
      press(display, XStringToKeysym(keys[i] + 5), 1);
    } else {
      press(display, XStringToKeysym(keys[i]), 0);
    }
  }
  return 0;
}

static int printThemeVariant(Display* display, const char* title) {
  Window window = awaitWindow(display, hasTitle, title);
  if (window == None) return 1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = NULL;
  XGetWindowProperty(display, window, XInternAtom(display, "_GTK_THEME_VARIANT", False), 0, 64,
                     False, AnyPropertyType, &type, &format, &count, &remaining, &value);
  if (value != NULL && format == 8) printf("%.*s", (int)count, (const char*)value);
  printf("\n");
  if (value != NULL) XFree(value);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s close TITLE | dialog KEY... | variant TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "x11-input: cannot open the display\n");
    return 2;
  }
  int status = 2;
  if (strcmp(argv[1], "close") == 0)
    status = closeWindow(display, argv[2]);
  else if (strcmp(argv[1], "dialog") == 0)
    status = typeIntoDialog(display, argc - 2, argv + 2);
  else if (strcmp(argv[1], "variant") == 0)
    status = printThemeVariant(display, argv[2]);
  XCloseDisplay(display);
  return status;
}
